#include "latex/FieldMacro.h"

#include <array>

#include "latex/LatexText.h"
#include "latex/Preamble.h"
#include "latex/PrintedForm.h"
#include "latex/RomanNumeral.h"
#include "latex/TableLayout.h"
#include "latex/TextWidth.h"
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

// Writes a price that names its own currency with the blanks between its
// words as unbreakable ones ("~"), so that its amount and its currency stand
// on one line: where it fits `room` whole. A longer one keeps its blanks,
// which may break.
void WritePriceText(std::ostream& out, std::string_view value, double room)
{
    std::size_t first = 0;
    while (first < value.size() && IsXmlSpace(value[first]))
        ++first;
    std::size_t last = value.size();
    while (last > first && IsXmlSpace(value[last - 1]))
        --last;
    if (TextWidth::Measure(value, TextWidth::Font::upright).whole > room) {
        WriteLatexText(out, value, LetterStyle::text, room);
        return;
    }
    WriteLatexText(out, value.substr(0, first), LetterStyle::text, room);
    std::size_t word = first;
    while (word < last) {
        std::size_t end = word;
        while (end < last && !IsXmlSpace(value[end]))
            ++end;
        WriteLatexText(out, value.substr(word, end - word), LetterStyle::text, room);
        if (end == last)
            break;
        WriteBytes(out, "~");
        word = end;
        while (IsXmlSpace(value[word]))
            ++word;
    }
    WriteLatexText(out, value.substr(last), LetterStyle::text, room);
}

}  // namespace

void FieldMacro::Write(std::ostream& out, const FieldTable::Row& row, std::string_view value, const TableLayout* table)
{
    if (row.form == FieldTable::Form::zone && RomanNumeral::WholeNumber(value, RomanNumeral::kLargestZone) == 0) {
        // \ZONE turns its number into a roman numeral; a zone that is no
        // such number is printed as written.
        WriteBytes(out, "\\ZONEtext{");
    } else if (row.form == FieldTable::Form::price && !IsBareAmount(value)) {
        // \PRICE adds the euro sign, which would name a second currency.
        WriteBytes(out, "\\PRICEtext{");
        WritePriceText(out, value, table ? table->WordRoom(row) : kListWordRoom);
        WriteBytes(out, "}");
        return;
    } else {
        WriteBytes(out, "\\");
        const std::string_view name = row.element;
        WriteBytes(out, name.data(), name.size());
        WriteBytes(out, "{");
    }
    // In a plant row, the room its column gives; elsewhere, the list's line.
    const double word_room = table ? table->WordRoom(row) : kListWordRoom;
    WriteLatexText(out, value, row.font == FieldTable::Font::fraktur ? LetterStyle::fraktur : LetterStyle::text,
        word_room);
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
    WriteLatexText(out, day, LetterStyle::text, kListWordRoom);
    WriteBytes(out, "}{");
    WriteLatexText(out, month, LetterStyle::text, kListWordRoom);
    WriteBytes(out, "}{");
    WriteLatexText(out, year, LetterStyle::text, kListWordRoom);
    WriteBytes(out, "}");
}
