#ifndef LATEX_FIELDMACRO_H
#define LATEX_FIELDMACRO_H

#include <ostream>
#include <string_view>

// Writes a field of a record as the use of its preamble macro: the field's
// element name with a backslash, its value escaped in braces,
// "\COMMON{Mint}". The converter, not pdflatex, decides what the macros
// cannot: a zone or a month that is no number for a roman numeral goes to
// the macro that prints it as written, and the genre is set in Fraktur.
class FieldMacro {
public:
    static void Write(std::ostream& out, std::string_view name, std::string_view value);

    // The purchase date: "\DATE{day}{month}{year}", or "\DATEtext{...}"
    // when the month is not a whole number from 1 to 12.
    static void WriteDate(std::ostream& out, std::string_view day, std::string_view month, std::string_view year);
};

#endif
