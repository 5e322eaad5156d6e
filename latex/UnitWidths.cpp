#include "latex/UnitWidths.h"

#include <algorithm>

#include "latex/CanonicalComposition.h"
#include "latex/LuaScript.h"
#include "latex/TextWidth.h"
#include "latex/WordBreaks.h"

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
// forms, `letter` as a Cyrillic or Greek letter prints, `placeholder` as
// the second form of a run prints it.
struct PieceWidths {
    double whole;
    double letter;
    double placeholder;
};

PieceWidths PieceWidth(const PrintedUnits::Unit& unit, TextWidth::Font font)
{
    const double glyph = static_cast<double>(unit.width) / 1000.0;
    if (unit.kind == Kind::character)
        return {glyph, glyph, glyph};
    const double placeholder = PlaceholderWidth(unit.Printed(), font);
    if (unit.kind == Kind::placeholder)
        return {placeholder, placeholder, placeholder};
    return {std::max(glyph, placeholder), glyph, placeholder};
}

// The soft hyphen: it prints nothing, or a hyphen where a line breaks at it.
constexpr char32_t kSoftHyphen = 0xAD;

// The piece that the line breaker leaves whole around the character being
// measured, in each of the two forms that a run of Cyrillic, Greek, Chinese
// or Japanese letters is written in: the glyphs, which the rules of
// WordBreaks may hold together, and the placeholders, which break between
// any two of a run.
struct GluedPiece {
    double glyphs = 0;
    double placeholders = 0;

    // Adds a character of `glyph` and `placeholder` points, `held` to the
    // piece so far, and, where it is `in_run`, held in the glyphs only;
    // returns the wider form of the piece.
    double Add(bool held, double glyph, double placeholder, bool in_run = false)
    {
        glyphs = held ? glyphs + glyph : glyph;
        placeholders = held && !in_run ? placeholders + placeholder : placeholder;
        return std::max(glyphs, placeholders);
    }
};

// Whether no line may break before units[k], which starts a piece: the
// macro's text is never broken from the value, and clinging punctuation
// not from its neighbour.
bool HeldBefore(const PrintedUnits& units, std::size_t k, std::size_t first)
{
    if (k == first || units[k - 1].kind == Kind::space)
        return false;
    return units[k].glue || WordBreaks::HeldTogether(units, k);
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
    GluedPiece piece;
    // Adds one piece that cannot be told apart further for the whole.
    auto add = [&](double whole, double letter) {
        extent.whole += pending_space + whole;
        pending_space = 0;
        word += letter;
    };
    auto glue = [&](bool held, double glyph, double placeholder, bool in_run = false) {
        extent.widest_unit = std::max(extent.widest_unit, piece.Add(held, glyph, placeholder, in_run));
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
            // break between any two characters, so that only a unit's first
            // and last character can be glued to a neighbour, and the
            // macro's text is glued whole.
            std::int64_t run = 0;
            std::uint32_t widest_glyph = 0;
            char previous = 0;
            for (; k < end && SetAsAscii(units, k, end); ++k) {
                const std::string_view bytes
                    = units[k].kind == Kind::ascii ? units[k].source : units[k].source.substr(0, 1);
                const std::int64_t before = run;
                run += TextWidth::AsciiRun(bytes.data(), bytes.size(), previous, font, widest_glyph);
                previous = bytes.back();
                const bool held = HeldBefore(units, k, first);
                if (units[k].glue) {
                    const double text = static_cast<double>(run - before) / 1000.0;
                    glue(held, text, text);
                } else {
                    const double lead = units.AsciiWidth(bytes.front()) / 1000.0;
                    glue(held, lead, lead);
                    if (bytes.size() > 1) {
                        const double last = units.AsciiWidth(bytes.back()) / 1000.0;
                        glue(false, last, last);
                    }
                }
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
                const bool held = offset == 0 && HeldBefore(units, k, first);
                offset += units.RunCharacter(k, offset, code, glyph);
                if (code == kSoftHyphen) {
                    // Where the line breaks at it, the hyphen ends the piece
                    // before it.
                    const double hyphen = units.AsciiWidth('-') / 1000.0;
                    extent.widest_unit
                        = std::max(extent.widest_unit, std::max(piece.glyphs, piece.placeholders) + hyphen);
                }
                glue(held, glyph / 1000.0, glyph / 1000.0);
                add(glyph / 1000.0, glyph / 1000.0);
            }
            last_correction = TextWidth::ItalicCorrection(code);
            ++k;
            continue;
        }
        const PieceWidths widths = PieceWidth(unit, font);
        // A placeholder ends in "]".
        last_correction = TextWidth::ItalicCorrection(unit.kind == Kind::character ? unit.code : U']');
        const bool two_forms = unit.kind == Kind::letter || unit.kind == Kind::cjk;
        const bool in_run = two_forms && k > first && units[k - 1].kind == unit.kind
            && units[k - 1].script == unit.script && !unit.glue;
        // The letters of a word that the engine joins (Arabic, the Indic
        // scripts) never break: the whole word is one piece of glyphs, while
        // its placeholders still break between any two.
        const bool shaped_whole = in_run && LuaScript::OnlyLua(unit.script)
            && LuaScript::Inside(unit.script) == LuaScript::Breaks::never;
        glue(HeldBefore(units, k, first) || shaped_whole, two_forms ? widths.letter : widths.whole, widths.placeholder,
            in_run);
        add(widths.whole, widths.letter);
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
