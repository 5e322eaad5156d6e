#include "latex/CanonicalComposition.h"

#include <algorithm>

#include <utf8proc.h>

#include "text/Utf8.h"

namespace {

// No character in Unicode composes from more marks than this.
constexpr std::size_t kMostMarks = 4;

bool IsMark(char32_t code)
{
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

// The combining mark that starts at text[i], and where the one after it
// starts; false where none does.
bool DecodeMark(std::string_view text, std::size_t& i, char32_t& mark)
{
    if (i >= text.size() || static_cast<unsigned char>(text[i]) < CanonicalComposition::kLowestMarkLead)
        return false;
    const std::size_t size = Utf8::Decode(text, i, mark);
    if (size == 0 || !IsMark(mark))
        return false;
    i += size;
    return true;
}

}  // namespace

bool CanonicalComposition::DecodesToMark(std::string_view text, std::size_t i)
{
    char32_t mark;
    return DecodeMark(text, i, mark);
}

bool CanonicalComposition::Compose(std::string_view text, std::size_t& i, char32_t& code)
{
    std::size_t next = i;
    char32_t mark;
    if (!DecodeMark(text, next, mark))
        return false;
    // Only a starter composes with the marks after it.
    if (utf8proc_get_property(static_cast<utf8proc_int32_t>(code))->combining_class != 0)
        return false;
    utf8proc_int32_t sequence[kMostMarks + 1] = {static_cast<utf8proc_int32_t>(code)};
    std::size_t ends[kMostMarks + 1] = {i};
    std::size_t length = 1;
    do {
        sequence[length] = static_cast<utf8proc_int32_t>(mark);
        ends[length] = next;
        ++length;
    } while (length <= kMostMarks && DecodeMark(text, next, mark));
    // Composition only, without the decomposition that full normalisation
    // starts with: that would rewrite characters that stand alone too.
    for (; length > 1; --length) {
        utf8proc_int32_t composed[kMostMarks + 1];
        std::copy(sequence, sequence + length, composed);
        if (utf8proc_normalize_utf32(composed, static_cast<utf8proc_ssize_t>(length), UTF8PROC_COMPOSE) == 1) {
            code = static_cast<char32_t>(composed[0]);
            i = ends[length - 1];
            return true;
        }
    }
    return false;
}
