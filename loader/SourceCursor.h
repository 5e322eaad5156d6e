#ifndef LOADER_SOURCECURSOR_H
#define LOADER_SOURCECURSOR_H

#include <cstddef>
#include <string_view>

// Finds the line and column of places in a text, as editors count them:
// both from 1, a line ending at a line feed, at a carriage return and line
// feed, or at a carriage return alone; a column counts characters, a UTF-8
// sequence as one and every byte that is not part of one as one too.
//
// Problems are reported in document order, so the cursor moves forward from
// one place to the next and never counts from the start again. A step back
// (a note about an earlier part of the record just reported on) goes
// forward again from the place before the last one; only a step back past
// that counts from the start of the target's line.
class SourceCursor {
public:
    struct Place {
        std::size_t line;
        std::size_t column;
    };

    // Starts over at the beginning of `text`, which must outlive the use.
    void Reset(std::string_view text);

    // The line and column of the byte at `offset` (the end of the text at
    // most), moving the cursor there.
    Place MoveTo(std::size_t offset);

    // The line that holds `offset`, without its line end.
    std::string_view LineAt(std::size_t offset) const;

private:
    // Whether a line ends with the byte at `i`.
    bool EndsLine(std::size_t i) const;
    // The start of the line that holds `offset`.
    std::size_t LineStart(std::size_t offset) const;

    std::string_view text;
    std::size_t offset = 0;
    Place place {1, 1};
    // Where the cursor stood before its last step forward.
    std::size_t previous_offset = 0;
    Place previous_place {1, 1};
};

#endif
