#ifndef LATEX_LATEXTEXT_H
#define LATEX_LATEXTEXT_H

#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

#include "latex/PrintedUnits.h"
#include "latex/PutArea.h"
#include "latex/ValueBuffers.h"
#include "latex/WordBreaks.h"

// Writes catalog text so that pdflatex prints it literally and never stops
// on it:
// - each LaTeX special character becomes a command that prints it;
// - a whitespace run holding two or more line breaks becomes a single line
//   feed (a blank line would end the paragraph, which breaks a macro
//   argument), and a run longer than a kilobyte becomes the one space or
//   line feed that TeX would make of it;
// - a character that the document's fonts cannot show, a control character
//   and a byte that is not part of valid UTF-8 become a visible placeholder
//   (see PrintedForm);
// - no value puts much more than 4 KiB on one output line: a long value is
//   broken with "%" and a line end, which add no space, between two
//   characters that are not whitespace, or with a line end after a
//   whitespace run.
// All other bytes, UTF-8 included, are written unchanged.
// - a run of placeholders may break between any two of them, and a word
//   wider than `word_room` points (as the bold 9 pt font would set it) may
//   break between any two of its characters, through the preamble's \BRK
//   and \BRKz, so that nothing runs over the next column or off the paper.
// It runs the three steps: the value is decoded into printed units, the
// breaks are chosen over them, and the units are written.
// Words are measured in `font`; `glued_after` is what the macro prints
// right after the value, with which its last word is measured.
// `buffers` holds the units and breaks from value to value.
void WriteLatexText(std::ostream& out, ValueBuffers& buffers, std::string_view text,
    LetterStyle style = LetterStyle::text, double word_room = std::numeric_limits<double>::infinity(),
    TextWidth::Font font = TextWidth::Font::bold, std::string_view glued_after = {});

// The last step alone: writes the units of value `value` of `units`, with
// the breaks chosen for them, in `style` (which it was decoded in). Where
// `tie_blanks`, the whitespace runs between its words are written as
// unbreakable blanks ("~").
void WritePrintedUnits(std::ostream& out, const PrintedUnits& units, const WordBreaks& breaks, std::uint32_t value,
    LetterStyle style, bool tie_blanks = false);
// The same, the whitespace between the first and the last word of
// units[tie_first, tie_end) alone written as unbreakable blanks.
void WritePrintedUnits(std::ostream& out, const PrintedUnits& units, const WordBreaks& breaks, std::uint32_t value,
    LetterStyle style, std::size_t tie_first, std::size_t tie_end);

// Writes `size` bytes unchanged straight into the stream's buffer, without
// the per-call setup of formatted output; a short write sets badbit, as the
// stream's own operations would. Inline: most writes are a few bytes, which
// go into the buffer without a call.
inline void WriteBytes(std::ostream& out, const char* bytes, std::size_t size)
{
    if (PutArea::Put(*out.rdbuf(), bytes, size) != size)
        out.setstate(std::ios::badbit);
}

// Writes a string literal, without its terminating NUL, as WriteBytes does.
template <std::size_t N>
void WriteBytes(std::ostream& out, const char (&literal)[N])
{
    WriteBytes(out, literal, N - 1);
}

#endif
