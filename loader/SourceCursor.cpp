#include "loader/SourceCursor.h"

#include <algorithm>

#include "text/Utf8.h"

namespace {

// The window read at a time, and the bytes it must have past a place to
// tell the character there: a UTF-8 sequence, or a carriage return and
// what follows it.
constexpr std::size_t kWindowBytes = std::size_t(1) << 16;
constexpr std::size_t kLookahead = 4;

}  // namespace

void SourceCursor::Reset(SavedText* saved, const std::vector<PlaceholderRun>* placeholders)
{
    text = saved;
    runs = placeholders && !placeholders->empty() ? placeholders : nullptr;
    at = Mark {0, {1, 1}, 0, 0};
    marks.assign(1, at);
    walked = 0;
}

SourceCursor::Place SourceCursor::MoveTo(std::size_t target)
{
    if (!text)
        return at.place;
    if (target < at.offset) {
        // Back to the last mark at or before the target.
        const auto after = std::upper_bound(marks.begin(), marks.end(), target,
            [](std::size_t offset, const Mark& mark) { return offset < mark.offset; });
        at = *(after - 1);
    }
    while (at.offset < target) {
        const std::string_view window = text->Window(at.offset, kWindowBytes);
        if (window.empty())
            break;
        // Each character needs its bytes in the window, up to the text's end.
        const bool to_end = at.offset + window.size() >= text->Size();
        const std::size_t base = at.offset;
        std::size_t i = 0;
        while (at.offset < target && (i + kLookahead <= window.size() || (to_end && i < window.size()))) {
            if (runs && at.next_run < runs->size() && (*runs)[at.next_run].at == at.offset) {
                const PlaceholderRun& run = (*runs)[at.next_run++];
                at.offset += run.count * run.width;
                at.place.column += run.count;
            } else {
                const char c = window[i];
                if (c == '\n' || (c == '\r' && (i + 1 >= window.size() || window[i + 1] != '\n'))) {
                    ++at.offset;
                    ++at.place.line;
                    at.place.column = 1;
                    at.line_start = at.offset;
                } else {
                    at.offset += static_cast<unsigned char>(c) < 0x80 ? 1 : Utf8::CharacterBytes(window, i);
                    ++at.place.column;
                }
            }
            walked += at.offset - base - i;
            i = at.offset - base;
            if (at.offset >= marks.back().offset + kMarkBytes)
                marks.push_back(at);
        }
        if (i == 0)
            break;
    }
    return at.place;
}
