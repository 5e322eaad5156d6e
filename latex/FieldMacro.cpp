#include "latex/FieldMacro.h"

#include <algorithm>
#include <string>

#include "latex/LatexText.h"
#include "latex/PriceForm.h"
#include "latex/RomanNumeral.h"
#include "latex/UnitWidths.h"
#include "text/Utf8.h"

namespace {

// The number of a zone or month as TeX's \romannumeral reads it: the digits
// alone, without zeros in front or blanks around.
void WriteNumber(std::ostream& out, unsigned number)
{
    const std::string digits = std::to_string(number);
    WriteBytes(out, digits.data(), digits.size());
}

// The marks that end a sentence, in any script.
constexpr char32_t kSentenceEnds[] = {U'!', U'.', U'?', 0x0589, 0x061F, 0x06D4, 0x0964, 0x0965, 0x1362, 0x1367, 0x2026,
    0x203C, 0x203D, 0x2047, 0x2048, 0x2049, 0x3002, 0xFE12, 0xFE52, 0xFE56, 0xFE57, 0xFF01, 0xFF0E, 0xFF1F, 0xFF61};
// Closing quotes of any kind, which may follow a sentence's mark: every
// quotation mark closes in some language (German closes with “ and «),
// and the corner brackets close Chinese and Japanese quotes.
constexpr char32_t kQuotes[] = {U'"', U'\'', 0x00AB, 0x00BB, 0x2018, 0x2019, 0x201C, 0x201D, 0x2039, 0x203A, 0x300D,
    0x300F, 0x301E, 0x301F, 0xFE42, 0xFE44, 0xFF02, 0xFF07, 0xFF63};
// Blanks that may stand between a mark and its quote (French writes
// "« Fin. »"): whitespace, the no-break space, the thin spaces.
constexpr char32_t kBlanks[] = {U' ', U'\t', U'\r', U'\n', 0x00A0, 0x2009, 0x202F};

template <std::size_t N>
bool Among(char32_t code, const char32_t (&codes)[N])
{
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// Whether `value` ends a sentence of its own: its last character, closing
// quotes and blanks aside, is a mark that ends one. A closing bracket does
// not, whatever it holds: "Works (2nd ed.)" is followed by a full stop.
bool EndsSentence(std::string_view value)
{
    std::size_t end = value.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(value[start]) & 0xC0) == 0x80)
            --start;
        char32_t code = 0;
        if (Utf8::Decode(value, start, code) != end - start)
            return false;
        if (!Among(code, kQuotes) && !Among(code, kBlanks))
            return Among(code, kSentenceEnds);
        end = start;
    }
    return false;
}

// Whether a macro of `body` prints its value last (not before "kcal").
bool PrintsValueLast(std::string_view body)
{
    const auto ends_with = [body](std::string_view end) {
        return body.size() >= end.size() && body.substr(body.size() - end.size()) == end;
    };
    return ends_with("#1") || ends_with("#1}");
}

// In a list, the record's macro sets a full stop after some fields and
// leaves it out after one whose value ends a sentence: the converter tells
// it so with \HASSTOP at the end of such a value, where that is the last
// thing the field prints and the record prints something after it.
void WriteSentenceEnd(std::ostream& out, std::string_view value)
{
    if (EndsSentence(value))
        WriteBytes(out, "\\HASSTOP");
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
        if (place.in_list && *row.glued_after != '\0' && row.macro && PrintsValueLast(row.macro))
            WriteSentenceEnd(out, value);
        WriteBytes(out, "}");
        return;
    }
    PrintedUnits& units = buffers.units;
    units.Clear(place.font);
    units.AddValue(value, style);
    std::string_view macro = row.element;
    // Where a price that names its currency breaks, its amount and its
    // currency stay together.
    PriceForm::Span tied;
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
            const double whole = UnitWidths::Measure(units, 0, value_end).whole;
            if (!(whole > place.word_room) && !(whole > place.whole_room)) {
                tied = {0, value_end};
            } else {
                tied = PriceForm::AmountWithCurrency(units, 0, value_end);
                if (UnitWidths::Measure(units, tied.first, tied.end).whole > place.word_room)
                    tied = {};
            }
        }
    }
    WriteMacroStart(out, macro);
    // Plain words that no room is too narrow for go out as they are, as
    // the steps would write them.
    std::size_t longest_word;
    if (tied.first == tied.end && PrintedUnits::IsPlainText(value, style, longest_word)
        && !WordBreaks::MayBeTooWide(longest_word + after_amount.size() + glued_after.size(), place.word_room)) {
        WriteBytes(out, value.data(), value.size());
    } else {
        units.AddGlue(after_amount);
        units.AddGlue(glued_after);
        buffers.breaks.Choose(units, place.word_room);
        WritePrintedUnits(out, units, buffers.breaks, 0, style, tied.first, tied.end);
    }
    // \PRICE prints its euro sign after the amount.
    if (place.in_list && macro == "PRICEtext")
        WriteSentenceEnd(out, value);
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
    // The last part that the macro prints, one that is not empty, ends the
    // date; a month's numeral ends no sentence.
    const bool year_last = !year.empty();
    const bool month_last = !year_last && !month.empty();
    WriteMacroStart(out, number != 0 ? "DATE" : "DATEtext");
    WritePrintedUnits(out, units, buffers.breaks, 0, LetterStyle::text);
    if (!year_last && !month_last)
        WriteSentenceEnd(out, day);
    WriteBytes(out, "}{");
    if (number != 0) {
        WriteNumber(out, number);
    } else {
        WritePrintedUnits(out, units, buffers.breaks, 1, LetterStyle::text);
        if (month_last)
            WriteSentenceEnd(out, month);
    }
    WriteBytes(out, "}{");
    WritePrintedUnits(out, units, buffers.breaks, number != 0 ? 1 : 2, LetterStyle::text);
    if (year_last)
        WriteSentenceEnd(out, year);
    WriteBytes(out, "}");
}
