#ifndef CATALOG_LATEXTEXT_H
#define CATALOG_LATEXTEXT_H

#include <cstddef>
#include <ostream>

// Writes `size` bytes of catalog text so that LaTeX prints them literally, in
// text mode, in table cells and in math mode: each LaTeX special character
// becomes a command that prints it, and a whitespace run holding two or more
// line breaks becomes a single line feed (a blank line would end the
// paragraph, which breaks a macro argument). All other bytes, UTF-8 included,
// are written unchanged.
void WriteLatexText(std::ostream& out, const char* text, std::size_t size);

// Writes `size` bytes unchanged straight into the stream's buffer, without
// the per-call setup of formatted output; a short write sets badbit, as the
// stream's own operations would.
void WriteBytes(std::ostream& out, const char* bytes, std::size_t size);

// Writes a string literal, without its terminating NUL, as WriteBytes does.
template <std::size_t N>
void WriteBytes(std::ostream& out, const char (&literal)[N])
{
    WriteBytes(out, literal, N - 1);
}

#endif
