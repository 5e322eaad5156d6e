#ifndef LATEX_FIELDMACRO_H
#define LATEX_FIELDMACRO_H

#include <ostream>
#include <string_view>

#include "latex/FieldTable.h"

class TableLayout;

// Writes a field of a record as the use of its preamble macro: the field's
// element name with a backslash, its value escaped in braces,
// "\COMMON{Mint}". The converter, not pdflatex, decides what the macros
// cannot: a zone or a month that is no number for a roman numeral goes to
// the macro that prints it as written, and the genre is set in Fraktur.
class FieldMacro {
public:
    // Writes `value` as the field of `row`. A price that names its own
    // currency (it holds a letter or a currency sign: "$2.44", "26,49 zł",
    // "Sold out") or is empty goes to \PRICEtext, which prints it as
    // written; only a bare amount gets \PRICE and its euro sign. Neither
    // breaks between its amount and its currency: the blanks of a price
    // that fits its place whole are written unbreakable, and \PRICE ties
    // its euro sign to the amount. `table` is
    // the plant table's layout when the field is one of its cells, which
    // gives the room for a word in the field's column; null in a list,
    // whose line gives it.
    static void Write(std::ostream& out, const FieldTable::Row& row, std::string_view value,
        const TableLayout* table);

    // Whether `price` is a bare amount: not blank, and without a letter or
    // a currency sign.
    static bool IsBareAmount(std::string_view price);

    // The purchase date: "\DATE{day}{month}{year}", or "\DATEtext{...}"
    // when the month is not a whole number from 1 to 12.
    static void WriteDate(std::ostream& out, std::string_view day, std::string_view month, std::string_view year);
};

#endif
