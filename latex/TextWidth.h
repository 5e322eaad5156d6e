#ifndef LATEX_TEXTWIDTH_H
#define LATEX_TEXTWIDTH_H

#include <cstddef>
#include <cstdint>

// The widths that pdflatex reports for each glyph of the plant table's 9 pt
// fonts (GlyphWidths.h), their kerning and italic corrections: what
// UnitWidths adds up over printed units.
class TextWidth {
public:
    enum class Font { upright, italic, bold };

    // The width of one character's glyph; a character the tables do not
    // know counts as wide as the widest glyph, so that estimates err
    // towards room to spare.
    static double Glyph(char32_t code, Font font);
    // The same in thousandths of a point, and for a printable ASCII
    // character (escaped as the document prints it; 0 for any other byte)
    // without a search.
    static std::uint32_t Thousandths(char32_t code, Font font);
    static std::uint32_t AsciiThousandths(char c, Font font);
    // The width of a run of printable ASCII characters that print as
    // themselves or are escaped, each kerned with the one before it (with
    // `previous` for the first, 0 for none), in thousandths of a point;
    // raises `widest` to its widest glyph.
    static std::int64_t AsciiRun(const char* bytes, std::size_t size, char previous, Font font, std::uint32_t& widest);
    // What \textit adds after the glyph of `code` where it ends the text, in
    // thousandths of a point.
    static std::uint32_t ItalicCorrection(char32_t code);

    // No printable ASCII character, escaped as the document prints it, is
    // set wider than this in any of the fonts.
    static double WidestAsciiGlyph();
};

#endif
