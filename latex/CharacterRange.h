#ifndef LATEX_CHARACTERRANGE_H
#define LATEX_CHARACTERRANGE_H

#include <algorithm>
#include <iterator>

// An inclusive range of code points, as the generated tables list them.
struct CharacterRange {
    char32_t first, last;
};

// Whether `code` lies in one of `ranges`, which are sorted and disjoint.
template <std::size_t N>
bool InRanges(char32_t code, const CharacterRange (&ranges)[N])
{
    const CharacterRange* end = std::end(ranges);
    const CharacterRange* range
        = std::lower_bound(std::begin(ranges), end, code, [](const CharacterRange& r, char32_t c) { return r.last < c; });
    return range != end && range->first <= code;
}

#endif
