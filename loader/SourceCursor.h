#ifndef LOADER_SOURCECURSOR_H
#define LOADER_SOURCECURSOR_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "loader/SavedText.h"

// Finds the line and column of places in a catalog's saved text, as editors
// count them: both from 1, a line ending at a line feed, at a carriage
// return and line feed, or at a carriage return alone; a column counts
// characters, a UTF-8 sequence as one and every byte that is not part of
// one as one too. Where the text was decoded, a placeholder that stands for
// one character of the file ("[0x81]") counts as that one character.
//
// Problems are reported in document order, so the cursor moves forward from
// one place to the next and never counts from the start again. On its way
// it leaves a mark every few kilobytes; a step back (a note about an
// earlier part of the record just reported on) goes forward again from the
// last mark before the target, so it costs a few kilobytes at most, however
// long the line.
class SourceCursor {
public:
    struct Place {
        std::size_t line;
        std::size_t column;
    };

    // Placeholders that the decoding wrote side by side: `count` of them of
    // `width` bytes each from offset `at`.
    struct PlaceholderRun {
        std::size_t at;
        std::size_t count;
        std::size_t width;
    };

    // Starts over at the beginning of `text`, whose placeholders, in order,
    // are `placeholders` (null for none); both must outlive the use.
    void Reset(SavedText* text, const std::vector<PlaceholderRun>* placeholders = nullptr);

    // The line and column of the byte at `offset` (the end of the text at
    // most), moving the cursor there.
    Place MoveTo(std::size_t offset);

    // Where the line of the cursor's place starts.
    std::size_t LineStart() const { return at.line_start; }

    // How many bytes the cursor has stepped over since its reset, forward
    // and again after stepping back.
    std::size_t BytesWalked() const { return walked; }

    // How many bytes apart the marks are at least.
    static constexpr std::size_t kMarkBytes = 4096;

private:
    struct Mark {
        std::size_t offset;
        Place place;
        std::size_t line_start;
        std::size_t next_run;  // the first placeholder run not passed
    };

    SavedText* text = nullptr;
    const std::vector<PlaceholderRun>* runs = nullptr;
    Mark at {0, {1, 1}, 0, 0};
    std::vector<Mark> marks;
    std::size_t walked = 0;
};

#endif
