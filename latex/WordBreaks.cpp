#include "latex/WordBreaks.h"

#include "latex/CharacterRange.h"
#include "latex/TextWidth.h"
#include "latex/UnitWidths.h"
#include "text/Utf8.h"

namespace {

using Kind = PrintedUnits::Kind;

// How many characters a byte that is not printable ASCII prints as at the
// most: a control character prints as eight, "[U+0001]".
constexpr double kPlaceholderPerByte = 8;

// TeX holds a paragraph's break points in its main memory, with every copy
// of the macro arguments that carry them: one value gets this many at most
// between single characters, enough for every word a line or a column can
// show, and only where lines would end once they are spent.
constexpr std::size_t kBreakBudget = 16384;

// Where lines would end, a break is placed once this much of the room is
// filled, leaving the rest to errors of the estimate and a last character.
constexpr double kFilledRoom = 0.8;

// Chinese and Japanese text may break between any two characters, but no
// line may start with closing punctuation, an iteration mark, a small kana
// or the prolonged sound mark, nor end with opening punctuation. Sorted.
constexpr CharacterRange kNoBreakBefore[] = {
    {0x3001, 0x3003}, {0x3005, 0x3006}, {0x3009, 0x3009}, {0x300B, 0x300B}, {0x300D, 0x300D}, {0x300F, 0x300F},
    {0x3011, 0x3011}, {0x3015, 0x3015}, {0x3017, 0x3017}, {0x3019, 0x3019}, {0x301B, 0x301B}, {0x301E, 0x301F},
    {0x3041, 0x3041}, {0x3043, 0x3043}, {0x3045, 0x3045}, {0x3047, 0x3047}, {0x3049, 0x3049}, {0x3063, 0x3063},
    {0x3083, 0x3083}, {0x3085, 0x3085}, {0x3087, 0x3087}, {0x308E, 0x308E}, {0x3095, 0x3096}, {0x309D, 0x309E},
    {0x30A1, 0x30A1}, {0x30A3, 0x30A3}, {0x30A5, 0x30A5}, {0x30A7, 0x30A7}, {0x30A9, 0x30A9}, {0x30C3, 0x30C3},
    {0x30E3, 0x30E3}, {0x30E5, 0x30E5}, {0x30E7, 0x30E7}, {0x30EE, 0x30EE}, {0x30F5, 0x30F6}, {0x30FB, 0x30FE},
    {0x31F0, 0x31FF}, {0xFF01, 0xFF01}, {0xFF09, 0xFF09}, {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0E}, {0xFF1A, 0xFF1B},
    {0xFF1F, 0xFF1F}, {0xFF3D, 0xFF3D}, {0xFF5D, 0xFF5D}, {0xFF60, 0xFF61}, {0xFF63, 0xFF65}, {0xFF67, 0xFF70},
    {0xFF9E, 0xFF9F},
};
constexpr CharacterRange kNoBreakAfter[] = {
    {0x3008, 0x3008}, {0x300A, 0x300A}, {0x300C, 0x300C}, {0x300E, 0x300E}, {0x3010, 0x3010}, {0x3014, 0x3014},
    {0x3016, 0x3016}, {0x3018, 0x3018}, {0x301A, 0x301A}, {0x301D, 0x301D}, {0xFF08, 0xFF08}, {0xFF3B, 0xFF3B},
    {0xFF5B, 0xFF5B}, {0xFF5F, 0xFF5F}, {0xFF62, 0xFF62},
};

bool Clings(char32_t code) { return InRanges(code, kNoBreakBefore) || InRanges(code, kNoBreakAfter); }

// Whether the rules alone hold u[k] to u[k - 1]: closing punctuation, or
// after opening punctuation.
bool Clinging(const PrintedUnits& u, std::size_t k)
{
    return InRanges(u[k].code, kNoBreakBefore) || InRanges(u[k - 1].code, kNoBreakAfter);
}

}  // namespace

bool WordBreaks::HeldTogether(const PrintedUnits& u, std::size_t k)
{
    // Most breaks stand between Latin letters, below either table.
    if (u[k].code < kNoBreakBefore[0].first && u[k - 1].code < kNoBreakAfter[0].first)
        return false;
    // A placeholder is no glyph but a short word of its own, several
    // characters wide: glued to its neighbours, a run of them would be too
    // wide for a column. It breaks from them as the placeholders of a run's
    // second form do.
    if (u[k].kind == Kind::placeholder || u[k - 1].kind == Kind::placeholder)
        return false;
    if (!Clinging(u, k))
        return false;
    // Past three punctuation marks held together, a run of nothing but
    // such punctuation breaks between any two.
    return k < 3 || !Clings(u[k - 1].code) || !Clings(u[k - 2].code) || !Clings(u[k - 3].code)
        || !Clinging(u, k - 1) || !Clinging(u, k - 2);
}

namespace {

// Whether a break between units a and b is one between Chinese or Japanese
// characters, or such a character and a placeholder, which costs nothing.
bool BetweenCjk(const PrintedUnits::Unit& a, const PrintedUnits::Unit& b)
{
    auto loose = [](const PrintedUnits::Unit& u) {
        return u.kind == Kind::cjk || u.kind == Kind::placeholder || u.kind == Kind::letter;
    };
    return (a.kind == Kind::cjk && loose(b)) || (loose(a) && b.kind == Kind::cjk);
}

}  // namespace

bool WordBreaks::MayBeTooWide(std::size_t bytes, double room)
{
    return static_cast<double>(bytes) * TextWidth::WidestAsciiGlyph() > room;
}

void WordBreaks::Choose(const PrintedUnits& sequence, double word_room)
{
    units = &sequence;
    room = word_room;
    breaks.clear();
    letter_spans.clear();
    ChooseWords(0, sequence.Size());
}

void WordBreaks::Add(std::size_t unit, std::size_t offset, Cost cost)
{
    // The macro writes its own text: no break goes into it.
    if ((*units)[unit].glue)
        return;
    if (offset == 0 && unit > 0 && HeldTogether(*units, unit))
        return;
    breaks.push_back({unit, offset, cost});
}

std::size_t WordBreaks::PieceEnd(std::size_t k, std::size_t end) const
{
    const PrintedUnits& u = *units;
    std::size_t next = k + 1;
    if (u[k].kind == Kind::letter) {
        while (next < end && u[next].kind == Kind::letter && u[next].script == u[k].script && !u[next].glue)
            ++next;
    }
    return next;
}

std::size_t WordBreaks::WordEnd(std::size_t k, std::size_t end) const
{
    while (k < end && (*units)[k].kind != Kind::space)
        ++k;
    return k;
}

double WordBreaks::MeasureWord(std::size_t first, std::size_t end) const
{
    return UnitWidths::Measure(*units, first, end).longest_word;
}

void WordBreaks::ChooseWords(std::size_t first, std::size_t end)
{
    const PrintedUnits& u = *units;
    const bool limited = room < std::numeric_limits<double>::infinity();
    const double widest_glyph = TextWidth::WidestAsciiGlyph();
    budget = kBreakBudget;
    bool after_placeholder = false;
    std::size_t word_start = first;
    double word_bound = 0;  // the widest that the current word can print so far
    bool word_fits = false;  // measured, and not too wide
    std::size_t k = first;
    while (k < end) {
        if (u[k].kind == Kind::space) {
            after_placeholder = false;
            word_start = ++k;
            word_bound = 0;
            word_fits = false;
            continue;
        }
        const std::size_t piece_end = PieceEnd(k, end);
        if (limited && !word_fits && u[k].kind == Kind::characters) {
            // Each character of the run is a piece of its own.
            const std::string_view run = u[k].source;
            std::size_t offset = 0;
            while (offset < run.size()) {
                const std::size_t size = Utf8::CharacterBytes(run, offset);
                word_bound += static_cast<double>(size) * widest_glyph * kPlaceholderPerByte;
                if (word_bound > room)
                    break;
                offset += size;
            }
            if (offset < run.size()) {
                const std::size_t word_end = WordEnd(k, end);
                word_fits = !(MeasureWord(word_start, word_end) > room);
                if (!word_fits) {
                    if (offset > 0)
                        Add(k, offset, Cost::paid);
                    else if (k > word_start)
                        Add(k, 0, PrintedUnits::BreaksFreelyAfter(u[k - 1].source.back()) ? Cost::free : Cost::paid);
                    BreakEverywhere(k, offset, word_end);
                    k = word_end;
                    continue;
                }
            }
        } else if (limited && !word_fits) {
            std::size_t bytes = 0;
            for (std::size_t p = k; p < piece_end; ++p)
                bytes += u[p].source.size();
            const bool plain = u[k].kind == Kind::ascii;
            word_bound += static_cast<double>(bytes) * (plain ? widest_glyph : widest_glyph * kPlaceholderPerByte);
            if (word_bound > room) {
                // What was written of the word fits the room; it breaks from
                // here on.
                const std::size_t word_end = WordEnd(k, end);
                word_fits = !(MeasureWord(word_start, word_end) > room);
                if (!word_fits) {
                    if (k > word_start) {
                        const std::string_view before = u[k - 1].source;
                        const bool free = PrintedUnits::BreaksFreelyAfter(before.back()) || BetweenCjk(u[k - 1], u[k]);
                        Add(k, 0, free ? Cost::free : Cost::paid);
                    }
                    BreakEverywhere(k, 0, word_end);
                    k = word_end;
                    continue;
                }
            }
        }
        const bool placeholder = u[k].kind == Kind::placeholder || u[k].kind == Kind::letter;
        if (placeholder && after_placeholder)
            Add(k, 0, Cost::paid);
        else if (k > word_start && BetweenCjk(u[k - 1], u[k]))
            Add(k, 0, Cost::free);
        // A script run's second form ends in a placeholder.
        after_placeholder = placeholder;
        k = piece_end;
    }
}

void WordBreaks::BreakEverywhere(std::size_t first, std::size_t first_offset, std::size_t end)
{
    const PrintedUnits& u = *units;
    std::uint64_t filled = 0;  // width since the last break, once the budget is spent
    // A break after the piece that starts with `lead`, before units[k] at
    // `offset`, unless that is the end of the word.
    auto after_piece = [&](char lead, std::uint64_t width, std::size_t k, std::size_t offset, bool free = false) {
        if (k == end)
            return;
        if (budget > 0) {
            --budget;
            Add(k, offset, free || PrintedUnits::BreaksFreelyAfter(lead) ? Cost::free : Cost::paid);
            return;
        }
        filled += width;
        if (filled / 1000.0 >= kFilledRoom * room) {
            Add(k, offset, Cost::line_end);
            filled = 0;
        }
    };
    for (std::size_t k = first; k < end;) {
        const PrintedUnits::Unit& unit = u[k];
        if (unit.kind == Kind::ascii) {
            const std::size_t size = unit.source.size();
            for (std::size_t offset = 0; offset < size; ++offset) {
                const char c = unit.source[offset];
                if (offset + 1 < size)
                    after_piece(c, u.AsciiWidth(c), k, offset + 1);
                else
                    after_piece(c, u.AsciiWidth(c), k + 1, 0);
            }
            ++k;
        } else if (unit.kind == Kind::characters) {
            const std::size_t size = unit.source.size();
            char32_t code;
            std::uint32_t width;
            for (std::size_t offset = k == first ? first_offset : 0; offset < size;) {
                const char lead = unit.source[offset];
                offset += u.RunCharacter(k, offset, code, width);
                if (offset < size)
                    after_piece(lead, width, k, offset);
                else
                    after_piece(lead, width, k + 1, 0);
            }
            ++k;
        } else if (unit.kind == Kind::letter) {
            // A break before each letter after the first, kept as one span:
            // no letter of the run is glue, and none is held to the one
            // before it.
            const std::size_t run_end = PieceEnd(k, end);
            std::uint64_t width = unit.widest;
            for (std::size_t letter = k + 1; letter < run_end; ++letter)
                width += u[letter].widest;
            if (run_end > k + 1)
                letter_spans.push_back({k + 1, run_end});
            after_piece(unit.source[0], width, run_end, 0, run_end < end && BetweenCjk(u[run_end - 1], u[run_end]));
            k = run_end;
        } else {
            after_piece(unit.source[0], unit.widest, k + 1, 0, k + 1 < end && BetweenCjk(unit, u[k + 1]));
            ++k;
        }
    }
}
