#ifndef LATEX_ROMANNUMERAL_H
#define LATEX_ROMANNUMERAL_H

#include <cstdint>
#include <string>
#include <string_view>

#include "latex/PrintedUnits.h"

// Zones and months are typeset as roman numerals by TeX's \romannumeral,
// which accepts only a well-formed number. These decide which values are
// one, and spell the numeral the way TeX does.
class RomanNumeral {
public:
    // The largest zone and month that are typeset as numerals.
    static constexpr unsigned kLargestZone = 3999;
    static constexpr unsigned kLargestMonth = 12;

    // The number that `text` holds when it is decimal digits alone, of any
    // script ("12", "١٢", "１２"), with optional whitespace around them, from
    // 1 to `largest`; 0 for anything else.
    static unsigned WholeNumber(std::string_view text, unsigned largest);

    // `n` as a lower-case roman numeral, as \romannumeral writes it.
    static std::string Lower(unsigned n);
    // The same in capitals, as a month is printed.
    static std::string Upper(unsigned n);

    // The number that value `value` of `units` holds, as WholeNumber above
    // reads its text.
    static unsigned WholeNumber(const PrintedUnits& units, std::uint32_t value, unsigned largest);
};

#endif
