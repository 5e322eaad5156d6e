#ifndef LATEX_PREAMBLE_H
#define LATEX_PREAMBLE_H

#include <ostream>
#include <string>
#include <string_view>

// The preamble of wynik.tex: the document class, the packages, the page, and
// one \newcommand for each field and record macro. The page geometry it sets
// is kept here too, for the plant table's layout, which must fit it.
class Preamble {
public:
    // A4 paper with equal margins on every side.
    static constexpr int kMarginMillimetres = 15;
    // The width of the text block that this gives, in TeX points, as
    // pdflatex reports \linewidth: 210 mm less two margins.
    static constexpr double kLineWidth = 512.15079;
    // \tabcolsep, in points: the room between a table column's text and its
    // edge, on either side.
    static constexpr int kColumnSeparation = 4;
    // \arrayrulewidth, LaTeX's default, in points: the rule after the
    // plant table's number column.
    static constexpr double kRuleWidth = 0.4;
    // \leftmargini, LaTeX's default at 10 pt, in points: the indent of the
    // food and book lists.
    static constexpr double kListIndent = 25;
    // The lists are set at 10 pt, the plant table at 9 pt (\small), the
    // size of the glyph widths measured for the layout.
    static constexpr double kListToTableSize = 10.0 / 9.0;

    // The whole preamble, one line after another, each ended by a line feed.
    static const std::string& Text();

    // The preamble without the fields' macros (FieldTable), which set no
    // glyph of their own: what the glyph tables are measured with, so that
    // adding or changing a field does not call for measuring them again.
    // The CJK runs' block (CjkRuns) is part of it: the CJK package that it
    // loads redefines text symbols, which must be measured as the document
    // sets them. Its own fonts are measured apart. LuaTeX's fonts and runs,
    // which pdflatex skips, are left out too: the tables are pdflatex's, and
    // changing how LuaLaTeX sets the document does not call for measuring
    // them again.
    static std::string TextWithoutFieldMacros();

    // The preamble's block that defines \Cjk, which prints a run of Chinese
    // or Japanese characters: what the CJK fonts are measured with.
    static std::string CjkRuns();

    static void Write(std::ostream& out);
};

#endif
