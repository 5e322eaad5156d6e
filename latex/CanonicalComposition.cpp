#include "latex/CanonicalComposition.h"

#include <algorithm>

#include <utf8proc.h>

#include "text/Utf8.h"

namespace {

// No character in Unicode composes from more marks than this.
constexpr std::size_t kMostMarks = 4;
// Room for a starter and that many marks decomposed: no character
// decomposes canonically into more than four.
constexpr utf8proc_ssize_t kLongestDecomposition = 4 * (kMostMarks + 1);
// Composition as NFC has it, which leaves the characters excluded from
// composition decomposed.
constexpr utf8proc_option_t kComposeOptions = static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE);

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

// Whether normalisation leaves `code` as it is: false for a singleton,
// which decomposes into another character (U+212B into "Å", U+0340 into
// U+0300), and for a character excluded from composition.
bool StandsAsItself(char32_t code)
{
    utf8proc_int32_t sequence[kLongestDecomposition];
    const utf8proc_ssize_t size = utf8proc_decompose_char(
        static_cast<utf8proc_int32_t>(code), sequence, kLongestDecomposition, UTF8PROC_DECOMPOSE, nullptr);
    if (size <= 0 || size > kLongestDecomposition)
        return false;
    return size == 1 ? sequence[0] == static_cast<utf8proc_int32_t>(code)
                     : utf8proc_normalize_utf32(sequence, size, kComposeOptions) == 1
            && sequence[0] == static_cast<utf8proc_int32_t>(code);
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
    // Only a starter composes with the marks after it, and only one that
    // normalisation leaves as it is: a singleton (U+212B, which would be
    // "Å") stays what it is, marks and all.
    if (utf8proc_get_property(static_cast<utf8proc_int32_t>(code))->combining_class != 0 || !StandsAsItself(code))
        return false;
    // The starter and its marks in UTF-8, and where the sequence ends after
    // each mark, in the text and in `bytes`. A mark that normalisation would
    // rewrite ends the run.
    char bytes[4 * (kMostMarks + 1)];
    std::size_t ends[kMostMarks + 1] = {i};
    std::size_t sizes[kMostMarks + 1] = {Utf8::Encode(code, bytes)};
    std::size_t length = 1;
    std::size_t mark_start = i;
    do {
        if (!StandsAsItself(mark))
            break;
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(mark_start), text.begin() + static_cast<std::ptrdiff_t>(next),
            bytes + sizes[length - 1]);
        sizes[length] = sizes[length - 1] + (next - mark_start);
        ends[length] = next;
        ++length;
        mark_start = next;
    } while (length <= kMostMarks && DecodeMark(text, next, mark));
    // Canonical composition: the starter and the marks decomposed, the marks
    // put in the order of their combining classes, and composed again, so
    // that a precomposed letter takes a mark as its base letter would ("ê"
    // and U+0323 are "ệ", as are "e", U+0323 and U+0302 in either order).
    for (; length > 1; --length) {
        utf8proc_int32_t sequence[kLongestDecomposition];
        const utf8proc_ssize_t decomposed = utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(bytes),
            static_cast<utf8proc_ssize_t>(sizes[length - 1]), sequence, kLongestDecomposition, UTF8PROC_DECOMPOSE);
        if (decomposed <= 0 || decomposed > kLongestDecomposition)
            continue;
        if (utf8proc_normalize_utf32(sequence, decomposed, kComposeOptions) == 1) {
            code = static_cast<char32_t>(sequence[0]);
            i = ends[length - 1];
            return true;
        }
    }
    return false;
}
