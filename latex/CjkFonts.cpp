/*
 * Answers, from the measured glyph tables, which CJK family prints a character and how wide it is;
 * a width of zero means the family lacks the glyph, and every test here asks through it. Choose
 * scans a value once: it picks Mincho at the first kana, otherwise the first family in kFamilies
 * order that has every character some family has. ForCharacter then falls back character by
 * character.
 */
#include "latex/CjkFonts.h"

#include <algorithm>
#include <iterator>

#include "latex/CjkGlyphs.h"
#include "text/Utf8.h"

namespace {

template <std::size_t N>
std::uint32_t Width(const CjkGlyphRange (&glyphs)[N], char32_t code)
{
    // RangeOf binary-searches the sorted table; a code in no range gives null and so width 0.
    const CjkGlyphRange* range = RangeOf(code, glyphs);
    return range ? range->width : 0;
}

}  // namespace

std::string_view CjkFonts::Name(Family family)
{
    switch (family) {
    case Family::gbsn: return "gbsn";
    case Family::bsmi: return "bsmi";
    case Family::min: return "min";
    case Family::none: break;
    }
    return {};
}

std::uint32_t CjkFonts::Thousandths(Family family, char32_t code)
{
    switch (family) {
    case Family::gbsn: return Width(kGbsnGlyphs, code);
    case Family::bsmi: return Width(kBsmiGlyphs, code);
    case Family::min: return Width(kMinGlyphs, code);
    case Family::none: break;
    }
    return 0;
}

CjkFonts::Family CjkFonts::Choose(std::string_view text, std::size_t from)
{
    // Whether each family still has every character seen so far.
    bool has_all[std::size(kFamilies)];
    std::fill(std::begin(has_all), std::end(has_all), true);
    for (std::size_t i = from; i < text.size();) {
        char32_t code;
        const std::size_t size = Utf8::Decode(text, i, code);
        // A byte that does not decode is stepped over alone, so malformed UTF-8 never stalls the
        // scan.
        i += size == 0 ? 1 : size;
        if (size == 0 || !InRun(code))
            continue;
        if (InRanges(code, kKana))
            return Family::min;
        bool anyone = false;
        for (std::size_t f = 0; f < std::size(kFamilies); ++f)
            anyone = Thousandths(kFamilies[f], code) != 0 || anyone;
        // A character that no family has would rule out every family, so it is ignored.
        if (!anyone)
            continue;
        for (std::size_t f = 0; f < std::size(kFamilies); ++f)
            has_all[f] = has_all[f] && Thousandths(kFamilies[f], code) != 0;
    }
    // In kFamilies order, gbsn wins where several families qualify; an empty value, or one without
    // run characters, also gets gbsn.
    for (std::size_t f = 0; f < std::size(kFamilies); ++f)
        if (has_all[f])
            return kFamilies[f];
    // Only reached when no family has them all, e.g. one character only gbsn has and another only
    // bsmi has.
    return Family::min;
}

CjkFonts::Family CjkFonts::ForCharacter(Family chosen, char32_t code)
{
    if (Thousandths(chosen, code) != 0)
        return chosen;
    for (Family family : kFamilies)
        if (Thousandths(family, code) != 0)
            return family;
    return Family::none;
}
