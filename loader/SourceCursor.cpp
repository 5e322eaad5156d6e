#include "loader/SourceCursor.h"

#include "loader/Utf8.h"

void SourceCursor::Reset(std::string_view whole)
{
    text = whole;
    offset = 0;
    place = {1, 1};
    previous_offset = 0;
    previous_place = place;
}

bool SourceCursor::EndsLine(std::size_t i) const
{
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
}

std::size_t SourceCursor::LineStart(std::size_t at) const
{
    std::size_t start = at < text.size() ? at : text.size();
    while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r')
        --start;
    return start;
}

SourceCursor::Place SourceCursor::MoveTo(std::size_t target)
{
    if (target > text.size())
        target = text.size();
    if (target >= offset) {
        previous_offset = offset;
        previous_place = place;
    } else if (target >= previous_offset) {
        // A step back to a place after the one before: a note about an
        // earlier part of the record just reported on. Forward from there.
        offset = previous_offset;
        place = previous_place;
    } else {
        // Back to the start of the target's line, taking off the line ends
        // passed on the way; then forward from there.
        const std::size_t start = LineStart(target);
        for (std::size_t i = start; i < offset; ++i)
            if (EndsLine(i))
                --place.line;
        offset = start;
        place.column = 1;
    }
    while (offset < target) {
        if (EndsLine(offset)) {
            ++place.line;
            place.column = 1;
            ++offset;
            continue;
        }
        offset += Utf8::CharacterBytes(text, offset);
        ++place.column;
    }
    return place;
}

std::string_view SourceCursor::LineAt(std::size_t at) const
{
    const std::size_t start = LineStart(at);
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    return text.substr(start, end - start);
}
