#ifndef LATEX_WORDBREAKS_H
#define LATEX_WORDBREAKS_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "latex/PrintedUnits.h"

// The second step of writing catalog text: where the printed units may
// break the line inside a word. Whitespace always may. Besides:
// - a run of placeholders may break between any two of them;
// - Chinese and Japanese characters may break between any two, freely,
//   but never before closing punctuation nor after opening punctuation,
//   which holds for every break below too;
// - a word wider than the room it has would run over the next column or off
//   the paper, so from where it is found too wide it may break between any
//   two characters: freely after a hyphen, a slash, an underscore or a full
//   stop, at a cost elsewhere. TeX's memory holds only so many break points
//   in one paragraph: past a budget, such a word breaks only where a line
//   would end.
// A word is measured only once a cheap bound on what it prints exceeds the
// room, so that the common short word costs next to nothing.
class WordBreaks {
public:
    enum class Cost : unsigned char {
        // At a cost, so that TeX breaks there only where the line needs it.
        paid,
        // Free, after a hyphen, a slash, an underscore or a full stop.
        free,
        // Where a line would end in a very long word; the line before is
        // filled out.
        line_end,
    };
    // A break before units[unit], or inside an ascii run before its byte
    // `offset`.
    struct Break {
        std::size_t unit;
        std::size_t offset;
        Cost cost;
    };

    // The units [first, end) of a run of Cyrillic, Greek or Vietnamese
    // letters in a word too wide for its room: a break, at a cost, before
    // each of them. One span stands for them all, so that a long run of
    // letters takes no memory per letter.
    struct LetterSpan {
        std::size_t first;
        std::size_t end;
    };

    // Chooses the breaks of `units`, where words wider than `room` points
    // break inside, replacing those chosen before; they are in the order of
    // the units, and so are the spans. No break stands before a unit of a
    // span.
    void Choose(const PrintedUnits& units, double room = std::numeric_limits<double>::infinity());
    const std::vector<Break>& Breaks() const { return breaks; }
    const std::vector<LetterSpan>& LetterSpans() const { return letter_spans; }

    // Whether no line may break before units[k], k > 0: it is closing
    // punctuation or units[k - 1] opening, both glyphs. A value of nothing
    // but such punctuation must still break somewhere, or it would run off
    // the page: past three in a row, it may break between any two.
    static bool HeldTogether(const PrintedUnits& units, std::size_t k);

    // Whether a word of `bytes` plain ASCII characters may be too wide for
    // `room`, so that it must be measured.
    static bool MayBeTooWide(std::size_t bytes, double room);

private:
    // The steps for the units [first, end): a word runs on across the
    // values of the sequence and the macro's text between them, up to a
    // blank.
    void ChooseWords(std::size_t first, std::size_t end);
    // The units that are one piece for the bound: a script run is.
    std::size_t PieceEnd(std::size_t k, std::size_t end) const;
    // Where the word that runs through units[k] ends.
    std::size_t WordEnd(std::size_t k, std::size_t end) const;
    // The width of units[first, end) as one word, its letters as letters.
    double MeasureWord(std::size_t first, std::size_t end) const;
    // A break between every two characters of units[first, end), from
    // byte `first_offset` of units[first] on, while the budget lasts, then
    // only about a room apart.
    void BreakEverywhere(std::size_t first, std::size_t first_offset, std::size_t end);

    void Add(std::size_t unit, std::size_t offset, Cost cost);

    double room = 0;
    const PrintedUnits* units = nullptr;
    std::vector<Break> breaks;
    std::vector<LetterSpan> letter_spans;
    std::size_t budget = 0;
};

#endif
