#include "latex/TextWidth.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "latex/CanonicalComposition.h"
#include "latex/GlyphWidths.h"
#include "latex/PrintedForm.h"
#include "latex/TypesetCharacters.h"
#include "loader/XmlSpace.h"

namespace {

using Font = TextWidth::Font;

constexpr double kUnknownGlyph = 11.2;

// The printable ASCII characters' widths in thousandths of a point, by font
// and byte, for the common case of plain text, 0 elsewhere; their italic
// corrections; and the kerning of each pair, by font, first and second byte.
struct AsciiWidths {
    std::uint16_t thousandths[3][128];
    std::uint16_t widest;
    std::uint16_t italic_correction[128];
    std::int16_t kern[3][128][128];
};

constexpr AsciiWidths MakeAsciiWidths()
{
    AsciiWidths widths {};
    for (const GlyphWidth& glyph : kGlyphWidths) {
        if (glyph.code < 128) {
            widths.thousandths[0][glyph.code] = glyph.upright;
            widths.thousandths[1][glyph.code] = glyph.italic;
            widths.thousandths[2][glyph.code] = glyph.bold;
            widths.italic_correction[glyph.code] = glyph.italic_correction;
            for (std::uint16_t width : {glyph.upright, glyph.italic, glyph.bold})
                widths.widest = std::max(widths.widest, width);
        }
    }
    for (const GlyphPair& pair : kGlyphPairs) {
        const auto first = static_cast<unsigned char>(pair.first);
        const auto second = static_cast<unsigned char>(pair.second);
        widths.kern[0][first][second] = pair.upright;
        widths.kern[1][first][second] = pair.italic;
        widths.kern[2][first][second] = pair.bold;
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
    char32_t code;
    bool placeholder;
};

CharacterWidths CharacterWidth(std::string_view text, std::size_t& i, Font font)
{
    const PrintedForm form(text, i);
    if (!form.IsPlaceholder()) {
        const double glyph = TextWidth::Glyph(form.Code(), font);
        return {glyph, glyph, form.Code(), false};
    }
    const double placeholder = PlainWidth(form.Text(), font);
    if (!IsScriptLetter(form.Code()))
        return {placeholder, placeholder, form.Code(), true};
    const double letter = TextWidth::Glyph(form.Code(), font);
    return {std::max(letter, placeholder), letter, form.Code(), true};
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

std::int32_t TextWidth::Kern(char first, char second, Font font)
{
    const auto a = static_cast<unsigned char>(first);
    const auto b = static_cast<unsigned char>(second);
    return a < 128 && b < 128 ? kAsciiWidths.kern[static_cast<int>(font)][a][b] : 0;
}

std::uint32_t TextWidth::ItalicCorrection(char32_t code)
{
    if (code < 128)
        return kAsciiWidths.italic_correction[code];
    const GlyphWidth* end = std::end(kGlyphWidths);
    const GlyphWidth* found
        = std::lower_bound(std::begin(kGlyphWidths), end, code, [](const GlyphWidth& g, char32_t c) { return g.code < c; });
    return found == end || found->code != code ? 0 : found->italic_correction;
}

double TextWidth::WidestAsciiGlyph() { return kAsciiWidths.widest / 1000.0; }

TextWidth::Extent TextWidth::Measure(std::string_view text, Font font)
{
    const std::uint16_t* ascii = kAsciiWidths.thousandths[static_cast<int>(font)];
    const double space = ascii[static_cast<unsigned char>(' ')] / 1000.0;
    Extent extent;
    double word = 0;
    double pending_space = 0;  // a space counts only when a word follows it
    const std::int16_t(*kern)[128] = kAsciiWidths.kern[static_cast<int>(font)];
    std::uint32_t last_correction = 0;  // of the last glyph, while no blank follows it
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsXmlSpace(text[i])) {
            while (i < text.size() && IsXmlSpace(text[i]))
                ++i;
            if (extent.whole > 0)
                pending_space = space;
            extent.longest_word = std::max(extent.longest_word, word);
            word = 0;
            last_correction = 0;
            continue;
        }
        // Plain ASCII a whole run at a time; anything else, a control
        // character included, one character at a time.
        long run = 0;
        std::uint16_t widest_glyph = 0;
        const std::size_t run_start = i;
        while (i < text.size()) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // A character that combining marks follow is composed with
            // them, one character beyond ASCII.
            if (byte >= 128 || byte == ' ' || ascii[byte] == 0 || CanonicalComposition::MarkAt(text, i + 1))
                break;
            run += ascii[byte] + (i > run_start ? kern[static_cast<unsigned char>(text[i - 1])][byte] : 0);
            widest_glyph = std::max(widest_glyph, ascii[byte]);
            ++i;
        }
        const bool ascii_run = i > run_start;
        const CharacterWidths glyphs = ascii_run ? CharacterWidths {run / 1000.0, run / 1000.0, 0, false} : CharacterWidth(text, i, font);
        // \textit adds the italic correction of the glyph that ends its
        // text; a placeholder ends in "]".
        last_correction = ascii_run ? kAsciiWidths.italic_correction[static_cast<unsigned char>(text[i - 1])]
                                        : TextWidth::ItalicCorrection(glyphs.placeholder ? U']' : glyphs.code);
        // A run of ASCII may break between any two characters; any other
        // character is one unit, a script letter as the wider of its forms.
        extent.widest_unit = std::max(extent.widest_unit, ascii_run ? widest_glyph / 1000.0 : glyphs.whole);
        extent.whole += pending_space + glyphs.whole;
        pending_space = 0;
        word += glyphs.letter;
    }
    // Where the text ends in a glyph, the italic font adds its correction
    // once, after the last word.
    if (font == Font::italic) {
        extent.whole += last_correction / 1000.0;
        word += last_correction / 1000.0;
    }
    extent.longest_word = std::max(extent.longest_word, word);
    return extent;
}
