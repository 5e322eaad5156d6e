#ifndef LATEX_CHARACTERRANGE_H
#define LATEX_CHARACTERRANGE_H

#include <algorithm>
#include <iterator>

// An inclusive range of code points, as the generated tables list them.
struct CharacterRange {
    char32_t first, last;
};

// The one of `ranges` (sorted and disjoint, each with a `first` and a `last`
// code point) that holds `code`, or null.
template <class Range, std::size_t N>
const Range* RangeOf(char32_t code, const Range (&ranges)[N])
{
    const Range* end = std::end(ranges);
    const Range* range = std::lower_bound(std::begin(ranges), end, code, [](const Range& r, char32_t c) { return r.last < c; });
    return range != end && range->first <= code ? range : nullptr;
}

// Whether `code` lies in one of `ranges`, which are sorted and disjoint.
template <std::size_t N>
bool InRanges(char32_t code, const CharacterRange (&ranges)[N])
{
    return RangeOf(code, ranges) != nullptr;
}

#endif
