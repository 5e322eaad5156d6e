#ifndef LATEX_MEASUREDINPUTS_H
#define LATEX_MEASUREDINPUTS_H

#include <cstdint>
#include <string>
#include <string_view>

// What scripts/measure-fonts.sh typesets to measure the document's fonts:
// the preamble (without the fields' macros, which it never uses), and the
// command the escaper writes for each character that LaTeX would read as
// markup. The glyph tables it writes carry the hash of this text, so a
// change to either makes the tests fail until the tables are measured
// again.
class MeasuredInputs {
public:
    // The preamble without the fields' macros, then a line "% escapes",
    // then one line per escaped character: the character, a blank and the
    // command written for it.
    static std::string Text();

    // What the CJK fonts are measured with: the head of a document that
    // sets runs as wynik.tex does (the preamble's CJK block), then a line
    // "% families" and the families' names, one a line, then a line
    // "% characters" and the ranges of characters a run may hold, one a
    // line as two hexadecimal numbers.
    static std::string CjkText();

    // What the LuaTeX fonts are measured from: one line per font of
    // LuaFonts, its name, the file of its upright style and that of its
    // bold, separated by "|".
    static std::string LuaText();

    // 64-bit FNV-1a of `bytes`, as the script computes it.
    static std::uint64_t Hash(std::string_view bytes);
};

#endif
