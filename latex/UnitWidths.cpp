#include "latex/UnitWidths.h"

#include <algorithm>

#include "latex/CanonicalComposition.h"
#include "latex/TextWidth.h"

namespace {

using Kind = PrintedUnits::Kind;

// Whether units[k] is printable ASCII set with its neighbours' kerning: an
// ascii run, or a character such as "$" that the document escapes, unless
// a combining mark that did not compose with it follows.
bool SetAsAscii(const PrintedUnits& units, std::size_t k, std::size_t end)
{
    const PrintedUnits::Unit& unit = units[k];
    if (unit.kind == Kind::ascii)
        return true;
    if (unit.kind != Kind::character || unit.code == 0 || unit.code >= 0x80)
        return false;
    return k + 1 == end || !CanonicalComposition::MarkAt(units[k + 1].source, 0);
}

// The width of a placeholder's text, its characters one by one.
double PlaceholderWidth(std::string_view text, TextWidth::Font font)
{
    double width = 0;
    for (char c : text)
        width += TextWidth::Glyph(static_cast<unsigned char>(c), font);
    return width;
}

// The widths of one piece that is no ASCII: `whole` as the wider of its
// forms, `letter` as a Cyrillic or Greek letter prints.
struct PieceWidths {
    double whole;
    double letter;
};

PieceWidths PieceWidth(const PrintedUnits::Unit& unit, TextWidth::Font font)
{
    const double glyph = static_cast<double>(unit.width) / 1000.0;
    if (unit.kind == Kind::character)
        return {glyph, glyph};
    const double placeholder = PlaceholderWidth(unit.Printed(), font);
    if (unit.kind == Kind::placeholder)
        return {placeholder, placeholder};
    return {std::max(glyph, placeholder), glyph};
}

}  // namespace

UnitWidths::Extent UnitWidths::Measure(const PrintedUnits& units, std::size_t first, std::size_t end)
{
    const TextWidth::Font font = units.Font();
    const double space = units.AsciiWidth(' ') / 1000.0;
    Extent extent;
    double word = 0;
    double pending_space = 0;  // a space counts only when a word follows it
    std::uint32_t last_correction = 0;  // of the last glyph, while no blank follows it
    // Adds one piece that cannot be told apart further for the whole.
    auto add = [&](double whole, double letter) {
        extent.whole += pending_space + whole;
        pending_space = 0;
        word += letter;
    };
    std::size_t k = first;
    while (k < end) {
        const PrintedUnits::Unit& unit = units[k];
        if (unit.kind == Kind::space) {
            if (extent.whole > 0)
                pending_space = space;
            extent.longest_word = std::max(extent.longest_word, word);
            word = 0;
            last_correction = 0;
            ++k;
            continue;
        }
        if (SetAsAscii(units, k, end)) {
            // Printable ASCII a whole run at a time, kerned across the units
            // that the escapes and the genre's fonts split it into; it may
            // break between any two characters.
            std::int64_t run = 0;
            std::uint32_t widest_glyph = 0;
            char previous = 0;
            for (; k < end && SetAsAscii(units, k, end); ++k) {
                const std::string_view bytes
                    = units[k].kind == Kind::ascii ? units[k].source : units[k].source.substr(0, 1);
                run += TextWidth::AsciiRun(bytes.data(), bytes.size(), previous, font, widest_glyph);
                previous = bytes.back();
            }
            last_correction = TextWidth::ItalicCorrection(static_cast<unsigned char>(previous));
            extent.widest_unit = std::max(extent.widest_unit, widest_glyph / 1000.0);
            add(static_cast<double>(run) / 1000.0, static_cast<double>(run) / 1000.0);
            continue;
        }
        if (unit.kind == Kind::characters) {
            // Each character a piece, as it would be on its own.
            std::uint32_t glyph = 0;
            char32_t code = 0;
            for (std::size_t offset = 0; offset < unit.source.size();) {
                offset += units.RunCharacter(k, offset, code, glyph);
                extent.widest_unit = std::max(extent.widest_unit, glyph / 1000.0);
                add(glyph / 1000.0, glyph / 1000.0);
            }
            last_correction = TextWidth::ItalicCorrection(code);
            ++k;
            continue;
        }
        const PieceWidths piece = PieceWidth(unit, font);
        // A placeholder ends in "]".
        last_correction = TextWidth::ItalicCorrection(unit.kind == Kind::character ? unit.code : U']');
        extent.widest_unit = std::max(extent.widest_unit, piece.whole);
        add(piece.whole, piece.letter);
        ++k;
    }
    // Where the sequence ends in a glyph, the italic font adds its
    // correction once, after the last word.
    if (font == TextWidth::Font::italic && end == units.Size()) {
        extent.whole += last_correction / 1000.0;
        word += last_correction / 1000.0;
    }
    extent.longest_word = std::max(extent.longest_word, word);
    return extent;
}

UnitWidths::Extent UnitWidths::MeasurePlain(std::string_view text, TextWidth::Font font)
{
    const double space = TextWidth::AsciiThousandths(' ', font) / 1000.0;
    Extent extent;
    double pending_space = 0;
    std::uint32_t last_correction = 0;
    std::uint32_t widest_glyph = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            if (extent.whole > 0)
                pending_space = space;
            last_correction = 0;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        widest_glyph = 0;
        const double word = static_cast<double>(TextWidth::AsciiRun(text.data() + start, i - start, 0, font, widest_glyph)) / 1000.0;
        last_correction = TextWidth::ItalicCorrection(static_cast<unsigned char>(text[i - 1]));
        extent.widest_unit = std::max(extent.widest_unit, widest_glyph / 1000.0);
        extent.whole += pending_space + word;
        pending_space = 0;
        extent.longest_word = std::max(extent.longest_word,
            word + (font == TextWidth::Font::italic && i == text.size() ? last_correction / 1000.0 : 0));
    }
    if (font == TextWidth::Font::italic)
        extent.whole += last_correction / 1000.0;
    return extent;
}

double UnitWidths::LastPiece(const PrintedUnits& units, std::size_t first, std::size_t end)
{
    while (end > first && units[end - 1].kind == Kind::space)
        --end;
    if (end == first)
        return 0;
    const PrintedUnits::Unit& unit = units[end - 1];
    if (unit.kind == Kind::ascii)
        return units.AsciiWidth(unit.source.back()) / 1000.0;
    if (unit.kind == Kind::characters) {
        std::size_t offset = unit.source.size();
        while (offset > 0 && (static_cast<unsigned char>(unit.source[--offset]) & 0xC0) == 0x80) { }
        std::uint32_t glyph = 0;
        char32_t code;
        units.RunCharacter(end - 1, offset, code, glyph);
        return glyph / 1000.0;
    }
    return PieceWidth(unit, units.Font()).whole;
}
