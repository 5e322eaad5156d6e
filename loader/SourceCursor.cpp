#include "loader/SourceCursor.h"

void SourceCursor::Reset(std::string_view whole)
{
    text = whole;
    offset = 0;
    place = {1, 1};
    previous_offset = 0;
    previous_place = place;
}

std::size_t SourceCursor::CharacterBytes(std::string_view text, std::size_t offset)
{
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(offset);
    std::size_t length;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range, narrower after some leads
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 1;
    }
    if (byte(offset + 1) < low || byte(offset + 1) > high)
        return 1;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(offset + i) < 0x80 || byte(offset + i) > 0xBF)
            return 1;
    return length;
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
        offset += static_cast<unsigned char>(text[offset]) < 0x80 ? 1 : CharacterBytes(text, offset);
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
