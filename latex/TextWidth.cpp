#include "latex/TextWidth.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "latex/GlyphWidths.h"
#include "latex/PrintedForm.h"
#include "latex/TypesetCharacters.h"
#include "loader/XmlSpace.h"

namespace {

using Font = TextWidth::Font;

constexpr double kUnknownGlyph = 11.2;

// The printable ASCII characters' widths in thousandths of a point, by font
// and byte, for the common case of plain text; 0 elsewhere.
struct AsciiWidths {
    std::uint16_t thousandths[3][128];
    std::uint16_t widest;
};

constexpr AsciiWidths MakeAsciiWidths()
{
    AsciiWidths widths {};
    for (const GlyphWidth& glyph : kGlyphWidths) {
        if (glyph.code < 128) {
            widths.thousandths[0][glyph.code] = glyph.upright;
            widths.thousandths[1][glyph.code] = glyph.italic;
            widths.thousandths[2][glyph.code] = glyph.bold;
            for (std::uint16_t width : {glyph.upright, glyph.italic, glyph.bold})
                widths.widest = std::max(widths.widest, width);
        }
    }
    return widths;
}

constexpr AsciiWidths kAsciiWidths = MakeAsciiWidths();

double PlainWidth(std::string_view text, Font font)
{
    double width = 0;
    for (char c : text)
        width += TextWidth::Glyph(static_cast<unsigned char>(c), font);
    return width;
}

bool IsScriptLetter(char32_t code) { return InRanges(code, kCyrillicLetters) || InRanges(code, kGreekLetters); }

// How wide the character at text[i] prints, as the wider of its forms
// (`whole`) and as a letter where it is a Cyrillic or Greek one (`letter`);
// advances i past it.
struct CharacterWidths {
    double whole;
    double letter;
};

CharacterWidths CharacterWidth(std::string_view text, std::size_t& i, Font font)
{
    const PrintedForm form(text, i);
    if (!form.IsPlaceholder()) {
        const double glyph = TextWidth::Glyph(form.Code(), font);
        return {glyph, glyph};
    }
    const double placeholder = PlainWidth(form.Text(), font);
    if (!IsScriptLetter(form.Code()))
        return {placeholder, placeholder};
    const double letter = TextWidth::Glyph(form.Code(), font);
    return {std::max(letter, placeholder), letter};
}

}  // namespace

std::uint32_t TextWidth::AsciiThousandths(char c, Font font)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 128 ? kAsciiWidths.thousandths[static_cast<int>(font)][byte] : 0;
}

std::uint32_t TextWidth::Thousandths(char32_t code, Font font)
{
    if (code < 128 && kAsciiWidths.thousandths[static_cast<int>(font)][code] != 0)
        return kAsciiWidths.thousandths[static_cast<int>(font)][code];
    return static_cast<std::uint32_t>(Glyph(code, font) * 1000 + 0.5);
}

double TextWidth::Glyph(char32_t code, Font font)
{
    const GlyphWidth* begin = std::begin(kGlyphWidths);
    const GlyphWidth* end = std::end(kGlyphWidths);
    const GlyphWidth* found
        = std::lower_bound(begin, end, code, [](const GlyphWidth& g, char32_t c) { return g.code < c; });
    if (found == end || found->code != code)
        return kUnknownGlyph;
    const std::uint16_t thousandths
        = font == Font::upright ? found->upright : font == Font::italic ? found->italic : found->bold;
    return thousandths / 1000.0;
}

double TextWidth::WidestAsciiGlyph() { return kAsciiWidths.widest / 1000.0; }

TextWidth::Extent TextWidth::Measure(std::string_view text, Font font)
{
    const std::uint16_t* ascii = kAsciiWidths.thousandths[static_cast<int>(font)];
    const double space = ascii[static_cast<unsigned char>(' ')] / 1000.0;
    Extent extent;
    double word = 0;
    double pending_space = 0;  // a space counts only when a word follows it
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsXmlSpace(text[i])) {
            while (i < text.size() && IsXmlSpace(text[i]))
                ++i;
            if (extent.whole > 0)
                pending_space = space;
            extent.longest_word = std::max(extent.longest_word, word);
            word = 0;
            continue;
        }
        // Plain ASCII a whole run at a time; anything else, a control
        // character included, one character at a time.
        unsigned long run = 0;
        while (i < text.size()) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 128 || byte == ' ' || ascii[byte] == 0)
                break;
            run += ascii[byte];
            ++i;
        }
        const CharacterWidths glyphs = run > 0 ? CharacterWidths {run / 1000.0, run / 1000.0} : CharacterWidth(text, i, font);
        extent.whole += pending_space + glyphs.whole;
        pending_space = 0;
        word += glyphs.letter;
    }
    extent.longest_word = std::max(extent.longest_word, word);
    return extent;
}
