#include "latex/FieldMacro.h"

#include "latex/LatexText.h"
#include "latex/RomanNumeral.h"

void FieldMacro::Write(std::ostream& out, std::string_view name, std::string_view value)
{
    if (name == "ZONE" && RomanNumeral::WholeNumber(value, RomanNumeral::kLargestZone) == 0) {
        // \ZONE turns its number into a roman numeral; a zone that is no
        // such number is printed as written.
        WriteBytes(out, "\\ZONEtext{");
    } else {
        WriteBytes(out, "\\");
        WriteBytes(out, name.data(), name.size());
        WriteBytes(out, "{");
    }
    WriteLatexText(out, value, name == "GENER" ? LetterStyle::fraktur : LetterStyle::text);
    WriteBytes(out, "}");
}

void FieldMacro::WriteDate(std::ostream& out, std::string_view day, std::string_view month, std::string_view year)
{
    // \DATE turns the month into a roman numeral; a month that is no such
    // number is printed as written.
    if (RomanNumeral::WholeNumber(month, RomanNumeral::kLargestMonth) != 0)
        WriteBytes(out, "\\DATE{");
    else
        WriteBytes(out, "\\DATEtext{");
    WriteLatexText(out, day);
    WriteBytes(out, "}{");
    WriteLatexText(out, month);
    WriteBytes(out, "}{");
    WriteLatexText(out, year);
    WriteBytes(out, "}");
}
