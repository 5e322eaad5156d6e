#ifndef LATEX_TEXTWIDTH_H
#define LATEX_TEXTWIDTH_H

#include <cstdint>
#include <string_view>

// Estimates how wide the document sets text, from the widths that pdflatex
// reports for each glyph of the plant table's 9 pt fonts (GlyphWidths.h).
// Every character is measured in the form the escaper prints it
// (PrintedForm): a placeholder as the text it is.
class TextWidth {
public:
    enum class Font { upright, italic, bold };

    // The width of the whole text, whitespace runs counting as one space
    // and leading and trailing ones as none, and of its widest word, in
    // points, kerned; in the italic font with the italic correction of its
    // last glyph, which \textit adds at the end.
    //
    // A Cyrillic or Greek letter is written in two forms, the letter and
    // its placeholder, of which the document prints one: the whole text is
    // measured with the wider, which a column must hold; its words with the
    // letters, since the placeholders may break between any two anyway.
    //
    // `widest_unit` is the widest of what can never break: a character, or
    // a placeholder, which a column must hold whatever its words.
    struct Extent {
        double whole = 0;
        double longest_word = 0;
        double widest_unit = 0;
    };
    static Extent Measure(std::string_view text, Font font);

    // The width of one character's glyph; a character the tables do not
    // know counts as wide as the widest glyph, so that estimates err
    // towards room to spare.
    static double Glyph(char32_t code, Font font);
    // The same in thousandths of a point, and for a printable ASCII
    // character (escaped as the document prints it; 0 for any other byte)
    // without a search.
    static std::uint32_t Thousandths(char32_t code, Font font);
    static std::uint32_t AsciiThousandths(char c, Font font);
    // How much closer (negative) or further apart the font sets two
    // printable ASCII characters that print as themselves than each alone,
    // in thousandths of a point: kerning and ligatures.
    static std::int32_t Kern(char first, char second, Font font);
    // What \textit adds after the glyph of `code` where it ends the text, in
    // thousandths of a point.
    static std::uint32_t ItalicCorrection(char32_t code);

    // No printable ASCII character, escaped as the document prints it, is
    // set wider than this in any of the fonts.
    static double WidestAsciiGlyph();
};

#endif
