#include "latex/RomanNumeral.h"

#include <utf8proc.h>

#include "text/Utf8.h"
#include "text/XmlSpace.h"

namespace {

bool IsDigit(char32_t code)
{
    return utf8proc_category(static_cast<utf8proc_int32_t>(code)) == UTF8PROC_CATEGORY_ND;
}

// The value of the decimal digit `code` of any script: Unicode places the
// digits of each in runs of ten from zero up, and neighbouring runs (the
// mathematical digits) each begin with a zero too.
unsigned DigitValue(char32_t code)
{
    char32_t first = code;
    while (first > 0 && IsDigit(first - 1))
        --first;
    return static_cast<unsigned>((code - first) % 10);
}

}  // namespace

unsigned RomanNumeral::WholeNumber(std::string_view text, unsigned largest)
{
    const std::string_view digits = TrimXmlSpace(text);
    if (digits.empty())
        return 0;
    unsigned value = 0;
    for (std::size_t i = 0; i < digits.size();) {
        unsigned digit;
        if (digits[i] >= '0' && digits[i] <= '9') {
            digit = static_cast<unsigned>(digits[i] - '0');
            ++i;
        } else {
            char32_t code;
            const std::size_t size = Utf8::Decode(digits, i, code);
            if (size == 0 || code < 0x80 || !IsDigit(code))
                return 0;
            digit = DigitValue(code);
            i += size;
        }
        value = value * 10 + digit;
        // Stops before the value can overflow, however many digits follow.
        if (value > largest)
            return 0;
    }
    return value;
}

std::string RomanNumeral::Lower(unsigned n)
{
    static const struct {
        unsigned value;
        const char* letters;
    } kSteps[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    std::string numeral;
    for (const auto& step : kSteps) {
        for (; n >= step.value; n -= step.value)
            numeral += step.letters;
    }
    return numeral;
}

std::string RomanNumeral::Upper(unsigned n)
{
    std::string numeral = Lower(n);
    for (char& c : numeral)
        c = static_cast<char>(c - 'a' + 'A');
    return numeral;
}

unsigned RomanNumeral::WholeNumber(const PrintedUnits& units, std::uint32_t value, unsigned largest)
{
    // A number is one run of digits, with whitespace runs around it at the
    // most: ASCII digits are one unit, those of other scripts one each.
    std::size_t first = units.ValueStart(value);
    std::size_t end = units.ValueEnd(first, value);
    while (end > first && units[end - 1].glue)
        --end;
    if (first < end && units[first].kind == PrintedUnits::Kind::space)
        ++first;
    if (end > first && units[end - 1].kind == PrintedUnits::Kind::space)
        --end;
    if (end <= first)
        return 0;
    // The units follow each other in the value's text.
    const std::string_view text = units[first].source;
    const std::string_view last = units[end - 1].source;
    for (std::size_t k = first; k < end; ++k)
        if (units[k].kind == PrintedUnits::Kind::space)
            return 0;
    return WholeNumber(std::string_view(text.data(), static_cast<std::size_t>(last.data() + last.size() - text.data())),
        largest);
}
