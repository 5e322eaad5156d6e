/*
 * Gathers placeholder statistics in static state shared over a whole run. StartValue numbers each
 * value, and Note counts a value at most once per kind while keeping the first position and a few
 * distinct codes. Reset must run before a new run reuses the tally.
 */
#include "latex/PlaceholderTally.h"

#include <algorithm>

PlaceholderTally::Found PlaceholderTally::found[2];
std::uint64_t PlaceholderTally::value = 0;
// kNone matches no value number, so the first Note of each kind always counts, even one made
// before any StartValue.
std::uint64_t PlaceholderTally::counted[2] = {kNone, kNone};

void PlaceholderTally::StartValue() { ++value; }

void PlaceholderTally::Note(Kind kind, char32_t code, const char* where)
{
    const auto k = static_cast<std::size_t>(kind);
    Found& f = found[k];
    // With value 1, two no_font Notes raise values from 0 to 1 only once: the second finds counted
    // already equal to 1.
    if (counted[k] != value) {
        counted[k] = value;
        ++f.values;
    }
    if (!f.where)
        f.where = where;
    char32_t* const shown_end = f.shown + f.shown_count;
    // Duplicates are skipped before the capacity test, so a code that was already shown never sets
    // more; only a fourth distinct code does.
    if (std::find(f.shown, shown_end, code) != shown_end)
        return;
    if (f.shown_count < kShown)
        f.shown[f.shown_count++] = code;
    else
        f.more = true;
}

const PlaceholderTally::Found& PlaceholderTally::Of(Kind kind) { return found[static_cast<std::size_t>(kind)]; }

void PlaceholderTally::Reset()
{
    found[0] = found[1] = Found();
    value = 0;
    counted[0] = counted[1] = kNone;
}
