/*
 * Looks up glyph widths, italic corrections and pair kerning from kGlyphWidths and kGlyphPairs. A
 * compile-time table copies entries below 128 into arrays indexed by font and byte, so ASCII
 * queries are direct reads. Other code points are found by binary search over kGlyphWidths. Widths
 * are stored in thousandths of a point, and Glyph and WidestAsciiGlyph return points.
 */
#include "latex/TextWidth.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "latex/GlyphWidths.h"

namespace {

using Font = TextWidth::Font;

// Returned by Glyph, in points, for any code point absent from kGlyphWidths.
constexpr double kUnknownGlyph = 11.2;

// The printable ASCII characters' widths in thousandths of a point, by font
// and byte, for the common case of plain text, 0 elsewhere; their italic
// corrections; and the kerning of each pair, by font, first and second byte.
struct AsciiWidths {
    // The first index is static_cast<int>(Font): 0 upright, 1 italic, 2 bold, matching the order
    // MakeAsciiWidths fills them in.
    std::uint16_t thousandths[3][128];
    std::uint16_t widest;
    std::uint16_t italic_correction[128];
    std::int16_t kern[3][128][128];
};

constexpr AsciiWidths MakeAsciiWidths()
{
    // Value-initialised, so any byte or pair the glyph tables lack reads as 0 width and 0 kern.
    AsciiWidths widths {};
    for (const GlyphWidth& glyph : kGlyphWidths) {
        if (glyph.code < 128) {
            widths.thousandths[0][glyph.code] = glyph.upright;
            widths.thousandths[1][glyph.code] = glyph.italic;
            widths.thousandths[2][glyph.code] = glyph.bold;
            widths.italic_correction[glyph.code] = glyph.italic_correction;
            // widest is the maximum over all three fonts, not just one.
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

}  // namespace

std::uint32_t TextWidth::AsciiThousandths(char c, Font font)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 128 ? kAsciiWidths.thousandths[static_cast<int>(font)][byte] : 0;
}

// An ASCII entry of 0 is treated as absent and falls through to the search. The result in points
// is rounded to the nearest thousandth: 5.0005 gives 5000.5 + 0.5, truncated to 5001.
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
    // lower_bound requires kGlyphWidths sorted by ascending code.
    const GlyphWidth* found
        = std::lower_bound(begin, end, code, [](const GlyphWidth& g, char32_t c) { return g.code < c; });
    if (found == end || found->code != code)
        return kUnknownGlyph;
    // Any font other than upright or italic reads the bold width.
    const std::uint16_t thousandths
        = font == Font::upright ? found->upright : font == Font::italic ? found->italic : found->bold;
    return thousandths / 1000.0;
}

// A byte of 128 or more adds nothing and leaves `last` unchanged, so kerning pairs the ASCII
// characters on either side of it. A `last` of 0 means no kern. For "AV" with `previous` 0 the run
// is A's width plus V's width plus kern[A][V], which may be negative.
std::int64_t TextWidth::AsciiRun(const char* bytes, std::size_t size, char previous, Font font, std::uint32_t& widest)
{
    const std::uint16_t* glyphs = kAsciiWidths.thousandths[static_cast<int>(font)];
    const std::int16_t(*kern)[128] = kAsciiWidths.kern[static_cast<int>(font)];
    std::int64_t run = 0;
    auto last = static_cast<unsigned char>(previous);
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 128)
            continue;
        run += glyphs[byte] + (last != 0 && last < 128 ? kern[last][byte] : 0);
        widest = std::max<std::uint32_t>(widest, glyphs[byte]);
        last = byte;
    }
    return run;
}

std::uint32_t TextWidth::ItalicCorrection(char32_t code)
{
    if (code < 128)
        return kAsciiWidths.italic_correction[code];
    const GlyphWidth* end = std::end(kGlyphWidths);
    const GlyphWidth* found
        = std::lower_bound(std::begin(kGlyphWidths), end, code, [](const GlyphWidth& g, char32_t c) { return g.code < c; });
    // A character not in the table has no correction.
    return found == end || found->code != code ? 0 : found->italic_correction;
}

double TextWidth::WidestAsciiGlyph() { return kAsciiWidths.widest / 1000.0; }
