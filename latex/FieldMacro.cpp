#include "latex/FieldMacro.h"

#include <array>
#include <string>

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

// The number of a zone or month as TeX's \romannumeral reads it: the digits
// alone, without zeros in front or blanks around.
void WriteNumber(std::ostream& out, unsigned number)
{
    const std::string digits = std::to_string(number);
    WriteBytes(out, digits.data(), digits.size());
}

// Writes a price that names its own currency with the blanks between its
// words as unbreakable ones ("~"), so that its amount and its currency stand
// on one line: where it fits `room` whole. A longer one keeps its blanks,
// which may break.
void WritePriceText(
    std::ostream& out, std::string_view value, double room, TextWidth::Font font, std::string_view glued_after)
{
    std::size_t first = 0;
    while (first < value.size() && IsXmlSpace(value[first]))
        ++first;
    std::size_t last = value.size();
    while (last > first && IsXmlSpace(value[last - 1]))
        --last;
    if (TextWidth::Measure(value, font).whole > room) {
        WriteLatexText(out, value, LetterStyle::text, room, font, glued_after);
        return;
    }
    WriteLatexText(out, value.substr(0, first), LetterStyle::text, room, font);
    std::size_t word = first;
    while (word < last) {
        std::size_t end = word;
        while (end < last && !IsXmlSpace(value[end]))
            ++end;
        WriteLatexText(out, value.substr(word, end - word), LetterStyle::text, room, font,
            end == last ? glued_after : std::string_view());
        if (end == last)
            break;
        WriteBytes(out, "~");
        word = end;
        while (IsXmlSpace(value[word]))
            ++word;
    }
    WriteLatexText(out, value.substr(last), LetterStyle::text, room, font);
}

}  // namespace

void FieldMacro::Write(std::ostream& out, const FieldTable::Row& row, std::string_view value, const TableLayout* table)
{
    std::string_view macro = row.element;
    if (row.form == FieldTable::Form::zone) {
        // \ZONE turns its number into a roman numeral, which never breaks:
        // it gets the number itself. A zone that is no such number is
        // printed as written.
        if (const unsigned zone = RomanNumeral::WholeNumber(value, RomanNumeral::kLargestZone); zone != 0) {
            WriteBytes(out, "\\");
            WriteBytes(out, macro.data(), macro.size());
            WriteBytes(out, "{");
            WriteNumber(out, zone);
            WriteBytes(out, "}");
            return;
        }
        macro = "ZONEtext";
    } else if (row.form == FieldTable::Form::price && !IsBareAmount(value)) {
        // \PRICE adds the euro sign, which would name a second currency.
        macro = "PRICEtext";
    }
    WriteBytes(out, "\\");
    WriteBytes(out, macro.data(), macro.size());
    WriteBytes(out, "{");
    // In a plant row, the room its column gives, measured in its font;
    // elsewhere, the list's line, in the bold font, the widest. In the
    // lists, the record's macro goes on after the value: its last word is
    // measured with what follows it up to the next blank.
    const double word_room = table ? table->WordRoom(row) : kListWordRoom;
    const TextWidth::Font font = table ? TableLayout::MeasuredFont(row) : TextWidth::Font::bold;
    const std::string_view glued_after = table ? std::string_view() : Preamble::GluedAfter(macro);
    if (macro == "PRICEtext")
        WritePriceText(out, value, word_room, font, glued_after);
    else
        WriteLatexText(out, value, row.font == FieldTable::Font::fraktur ? LetterStyle::fraktur : LetterStyle::text,
            word_room, font, glued_after);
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
    // The macro sets the three parts with a full stop between each two, one
    // word where they hold no blank, and the book's macro a full stop after
    // them: the word is measured whole. \DATE turns the month into an upper
    // case roman numeral, which never breaks: it gets the number itself. A
    // month that is no such number is printed as written.
    const unsigned number = RomanNumeral::WholeNumber(month, RomanNumeral::kLargestMonth);
    const std::string_view macro = number != 0 ? "DATE" : "DATEtext";
    thread_local PrintedUnits units;
    thread_local WordBreaks breaks;
    const std::string numeral = number != 0 ? "." + RomanNumeral::Upper(number) + "." : std::string();
    units.Clear(TextWidth::Font::bold);
    units.AddValue(day);
    if (number != 0) {
        units.AddGlue(numeral);
    } else {
        units.AddGlue(".");
        units.AddValue(month);
        units.AddGlue(".");
    }
    units.AddValue(year);
    units.AddGlue(Preamble::GluedAfter(macro));
    breaks.Choose(units, kListWordRoom);
    WriteBytes(out, "\\");
    WriteBytes(out, macro.data(), macro.size());
    WriteBytes(out, "{");
    WritePrintedUnits(out, units, breaks, 0, LetterStyle::text);
    WriteBytes(out, "}{");
    if (number != 0)
        WriteNumber(out, number);
    else
        WritePrintedUnits(out, units, breaks, 1, LetterStyle::text);
    WriteBytes(out, "}{");
    WritePrintedUnits(out, units, breaks, number != 0 ? 1 : 2, LetterStyle::text);
    WriteBytes(out, "}");
}
