#include "latex/RomanNumeral.h"

#include "text/XmlSpace.h"

unsigned RomanNumeral::WholeNumber(std::string_view text, unsigned largest)
{
    const std::string_view digits = TrimXmlSpace(text);
    if (digits.empty())
        return 0;
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<unsigned>(c - '0');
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
    // Digits print as themselves: a number is one run of them, with
    // whitespace runs around it at the most.
    std::size_t first = units.ValueStart(value);
    std::size_t end = units.ValueEnd(first, value);
    while (end > first && units[end - 1].glue)
        --end;
    if (first < end && units[first].kind == PrintedUnits::Kind::space)
        ++first;
    if (end > first && units[end - 1].kind == PrintedUnits::Kind::space)
        --end;
    if (end != first + 1 || units[first].kind != PrintedUnits::Kind::ascii)
        return 0;
    return WholeNumber(units[first].source, largest);
}
