#include "latex/FieldMacro.h"

#include <array>

#include "latex/LatexText.h"
#include "latex/Preamble.h"
#include "latex/PrintedForm.h"
#include "latex/RomanNumeral.h"
#include "latex/TableLayout.h"
#include "latex/UnicodeClasses.h"
#include "loader/XmlSpace.h"

namespace {

// How wide a word of a food or book may be before it must break: the list's
// line, in the 9 pt measure of the glyph tables.
constexpr double kListWordRoom = (Preamble::kLineWidth - Preamble::kListIndent) / Preamble::kListToTableSize;

// The ASCII part of the table of letters and currency signs, for prices
// written in ASCII, which are looked up a byte at a time.
constexpr std::array<bool, 128> AsciiLettersAndCurrencySigns()
{
    std::array<bool, 128> ascii {};
    for (const CharacterRange& range : kLettersAndCurrencySigns)
        for (char32_t code = range.first; code <= range.last && code < 128; ++code)
            ascii[code] = true;
    return ascii;
}

constexpr std::array<bool, 128> kAsciiLettersAndCurrencySigns = AsciiLettersAndCurrencySigns();

// In a plant row, the room its column gives; elsewhere, the list's line.
double WordRoom(std::ostream& out, std::string_view name)
{
    const TableLayout* table = TableLayout::Attached(out);
    return table ? table->WordRoom(name) : kListWordRoom;
}

}  // namespace

void FieldMacro::Write(std::ostream& out, std::string_view name, std::string_view value)
{
    if (name == "ZONE" && RomanNumeral::WholeNumber(value, RomanNumeral::kLargestZone) == 0) {
        // \ZONE turns its number into a roman numeral; a zone that is no
        // such number is printed as written.
        WriteBytes(out, "\\ZONEtext{");
    } else if (name == "PRICE" && !IsBareAmount(value)) {
        // \PRICE adds the euro sign, which would name a second currency.
        WriteBytes(out, "\\PRICEtext{");
    } else {
        WriteBytes(out, "\\");
        WriteBytes(out, name.data(), name.size());
        WriteBytes(out, "{");
    }
    WriteLatexText(out, value, name == "GENER" ? LetterStyle::fraktur : LetterStyle::text, WordRoom(out, name));
    WriteBytes(out, "}");
}

bool FieldMacro::IsBareAmount(std::string_view price)
{
    bool blank = true;
    std::size_t i = 0;
    while (i < price.size()) {
        const auto byte = static_cast<unsigned char>(price[i]);
        if (byte < 0x80) {
            if (kAsciiLettersAndCurrencySigns[byte])
                return false;
            blank = blank && IsXmlSpace(static_cast<char>(byte));
            ++i;
            continue;
        }
        blank = false;
        char32_t code;
        // A byte that is not UTF-8 names nothing; its placeholder's letters
        // are the converter's, not the catalog's.
        if (PrintedForm::DecodeUtf8(price, i, code) && InRanges(code, kLettersAndCurrencySigns))
            return false;
    }
    return !blank;
}

void FieldMacro::WriteDate(std::ostream& out, std::string_view day, std::string_view month, std::string_view year)
{
    // \DATE turns the month into a roman numeral; a month that is no such
    // number is printed as written.
    if (RomanNumeral::WholeNumber(month, RomanNumeral::kLargestMonth) != 0)
        WriteBytes(out, "\\DATE{");
    else
        WriteBytes(out, "\\DATEtext{");
    // The macro sets the three parts with a full stop between each two, one
    // word where they hold no blank.
    thread_local PrintedUnits units;
    thread_local WordBreaks breaks;
    units.Clear();
    units.AddValue(day);
    units.AddGlue(".");
    units.AddValue(month);
    units.AddGlue(".");
    units.AddValue(year);
    breaks.Choose(units, kListWordRoom);
    WritePrintedUnits(out, units, breaks, 0, LetterStyle::text);
    WriteBytes(out, "}{");
    WritePrintedUnits(out, units, breaks, 1, LetterStyle::text);
    WriteBytes(out, "}{");
    WritePrintedUnits(out, units, breaks, 2, LetterStyle::text);
    WriteBytes(out, "}");
}
