#ifndef LATEX_FIELDMACRO_H
#define LATEX_FIELDMACRO_H

#include <ostream>
#include <string_view>

#include "latex/FieldPlace.h"
#include "latex/FieldTable.h"
#include "latex/ValueBuffers.h"

// Writes a field of a record as the use of its preamble macro: the field's
// element name with a backslash, its value escaped in braces,
// "\COMMON{Mint}". The converter, not pdflatex, decides what the macros
// cannot: a zone or a month that is no number for a roman numeral goes to
// the macro that prints it as written, and the genre is set in Fraktur.
// Each value is decoded once into `buffers`' printed units, from which
// every one of those decisions is read.
class FieldMacro {
public:
    // Writes `value` as the field of `row`, set at `place`. A price that is
    // no bare amount (PriceForm) goes to \PRICEtext, which prints it as
    // written; only a bare amount gets \PRICE and its euro sign. Neither
    // breaks between its amount and its currency: the blanks of a price
    // that fits its place whole are written unbreakable, and \PRICE ties
    // its euro sign to the amount.
    static void Write(std::ostream& out, const FieldTable::Row& row, std::string_view value, const FieldPlace& place,
        ValueBuffers& buffers);

    // The purchase date of `row`: "\DATE{day}{month}{year}", or
    // "\DATEtext{...}" when the month is not a whole number from 1 to 12.
    static void WriteDate(std::ostream& out, const FieldTable::Row& row, std::string_view day,
        std::string_view month, std::string_view year, ValueBuffers& buffers);
};

#endif
