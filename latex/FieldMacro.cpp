#include "latex/FieldMacro.h"

#include <string>

#include "latex/LatexText.h"
#include "latex/PriceForm.h"
#include "latex/RomanNumeral.h"
#include "latex/UnitWidths.h"

namespace {

// The number of a zone or month as TeX's \romannumeral reads it: the digits
// alone, without zeros in front or blanks around.
void WriteNumber(std::ostream& out, unsigned number)
{
    const std::string digits = std::to_string(number);
    WriteBytes(out, digits.data(), digits.size());
}

void WriteMacroStart(std::ostream& out, std::string_view macro)
{
    WriteBytes(out, "\\");
    WriteBytes(out, macro.data(), macro.size());
    WriteBytes(out, "{");
}

}  // namespace

void FieldMacro::Write(
    std::ostream& out, const FieldTable::Row& row, std::string_view value, const FieldPlace& place, ValueBuffers& buffers)
{
    const LetterStyle style = row.font == FieldTable::Font::fraktur ? LetterStyle::fraktur : LetterStyle::text;
    const std::string_view glued_after = place.in_list ? row.glued_after : "";
    if (row.form == FieldTable::Form::text) {
        WriteMacroStart(out, row.element);
        WriteLatexText(out, buffers, value, style, place.word_room, place.font, glued_after);
        WriteBytes(out, "}");
        return;
    }
    PrintedUnits& units = buffers.units;
    units.Clear(place.font);
    units.AddValue(value, style);
    std::string_view macro = row.element;
    bool tie_blanks = false;
    // \PRICE's euro sign is measured with the amount's last word.
    std::string_view after_amount;
    if (row.form == FieldTable::Form::zone) {
        // \ZONE turns its number into a roman numeral, which never breaks:
        // it gets the number itself. A zone that is no such number is
        // printed as written.
        if (const unsigned zone = RomanNumeral::WholeNumber(units, 0, RomanNumeral::kLargestZone); zone != 0) {
            WriteMacroStart(out, macro);
            WriteNumber(out, zone);
            WriteBytes(out, "}");
            return;
        }
        macro = "ZONEtext";
    } else if (row.form == FieldTable::Form::price) {
        const std::size_t value_end = units.Size();
        if (PriceForm::IsBareAmount(units, 0, value_end)) {
            if (place.in_list)
                after_amount = PriceForm::kAfterAmount;
        } else {
            // \PRICE adds the euro sign, which would name a second currency.
            // A price that names its own keeps its amount and its currency
            // on one line where it fits its place whole.
            macro = "PRICEtext";
            tie_blanks = !(UnitWidths::Measure(units, 0, value_end).whole > place.word_room);
        }
    }
    WriteMacroStart(out, macro);
    // Plain words that no room is too narrow for go out as they are, as
    // the steps would write them.
    std::size_t longest_word;
    if (!tie_blanks && PrintedUnits::IsPlainText(value, style, longest_word)
        && !WordBreaks::MayBeTooWide(longest_word + after_amount.size() + glued_after.size(), place.word_room)) {
        WriteBytes(out, value.data(), value.size());
    } else {
        units.AddGlue(after_amount);
        units.AddGlue(glued_after);
        buffers.breaks.Choose(units, place.word_room);
        WritePrintedUnits(out, units, buffers.breaks, 0, style, tie_blanks);
    }
    WriteBytes(out, "}");
}

void FieldMacro::WriteDate(std::ostream& out, const FieldTable::Row& row, std::string_view day,
    std::string_view month, std::string_view year, ValueBuffers& buffers)
{
    // The macro sets the three parts with a full stop between each two, one
    // word where they hold no blank, and the book's macro a full stop after
    // them: the word is measured whole. \DATE turns the month into an upper
    // case roman numeral, which never breaks: it gets the number itself. A
    // month that is no such number is printed as written.
    const FieldPlace place = FieldPlace::List();
    PrintedUnits& units = buffers.units;
    units.Clear(place.font);
    units.AddValue(day);
    const std::size_t month_start = units.Size();
    units.AddGlue(".");
    units.AddValue(month);
    const unsigned number = RomanNumeral::WholeNumber(units, 1, RomanNumeral::kLargestMonth);
    // The units point into it.
    const std::string numeral = number != 0 ? "." + RomanNumeral::Upper(number) + "." : std::string();
    if (number != 0) {
        // The macro prints the month as its numeral, between full stops.
        units.RemoveLastValue(month_start);
        units.AddGlue(numeral);
    } else {
        units.AddGlue(".");
    }
    units.AddValue(year);
    units.AddGlue(row.glued_after);
    buffers.breaks.Choose(units, place.word_room);
    WriteMacroStart(out, number != 0 ? "DATE" : "DATEtext");
    WritePrintedUnits(out, units, buffers.breaks, 0, LetterStyle::text);
    WriteBytes(out, "}{");
    if (number != 0)
        WriteNumber(out, number);
    else
        WritePrintedUnits(out, units, buffers.breaks, 1, LetterStyle::text);
    WriteBytes(out, "}{");
    WritePrintedUnits(out, units, buffers.breaks, number != 0 ? 1 : 2, LetterStyle::text);
    WriteBytes(out, "}");
}
