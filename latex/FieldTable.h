#ifndef LATEX_FIELDTABLE_H
#define LATEX_FIELDTABLE_H

#include <cstddef>

#include "latex/PriceForm.h"

// The fields of each record kind, one row per field, in the order the
// record holds them: the plant table's columns, the arguments of \Food and
// of \Book. Everything the program knows about a field is its row: the
// tree finds the field's element by its name and reports the message when
// it is missing; the writer chooses the field's macro from its form and
// sets its letters in its font; the plant table measures its cells in that
// font and heads its column with the label; the preamble defines the macro
// from its body.
//
// The table lives with the LaTeX writer, which every column but the first
// two is about; the tree, which stands above the writer, reads it from
// here, so that the writer never has to know the tree.
class FieldTable {
public:
    // How the value becomes a macro argument.
    enum class Form {
        // "\NAME{value}".
        text,
        // "\ZONE{value}", which sets the number as a roman numeral; a zone
        // that is no such number goes to "\ZONEtext{value}".
        zone,
        // "\PRICE{value}", which adds the euro sign, for a bare amount; a
        // price that names its own currency goes to "\PRICEtext{value}".
        price,
        // The date's own node splits the text into day, month and year:
        // "\DATE{day}{month}{year}".
        date,
    };

    // The font the field's macro sets its value in.
    enum class Font { upright, italic, bold, emphasised, fraktur };

    struct Row {
        // The field's element, looked up among the record's children by
        // exactly this name, and the name of its macro.
        const char* element;
        // Written to standard output when the record has no such element.
        const char* missing_message;
        Form form;
        // The body of the macro's one-argument \newcommand; null where the
        // preamble defines the macro itself.
        const char* macro;
        Font font;
        // The column's label in the plant table's header; null in a list.
        const char* header;
        // In a list, what the record's macro prints right after the value,
        // up to the next blank ("{#1}, {#4}, Price: {#2}." after a food's
        // name: ","), with which the value's last word is measured; for a
        // bare amount, after what \PRICE adds itself.
        const char* glued_after;
    };

    // One definition for every kind's price.
    static constexpr const char* kPriceMacro = PriceForm::kAmountMacro;

    // The plant table's columns. The labels are the catalog's own,
    // "Availabity" included.
    static constexpr Row kPlant[] = {
        {"COMMON", "Parser Error 1", Form::text, "#1", Font::upright, "Common", ""},
        {"BOTANICAL", "Parser Error 2", Form::text, "{\\textit{#1}}", Font::italic, "Botanic", ""},
        {"ZONE", "Parser Error 3", Form::zone, "\\textbf{\\expandafter{\\romannumeral #1\\relax}}", Font::bold, "Zone", ""},
        {"LIGHT", "Parser Error 4", Form::text, "{\\emph{#1}}", Font::emphasised, "Light", ""},
        {"PRICE", "Parser Error 5", Form::price, kPriceMacro, Font::upright, "Price", ""},
        {"AVAILABILITY", "Parser Error 6", Form::text, "{#1}", Font::upright, "Availabity", ""},
    };

    // The arguments of \Food.
    static constexpr Row kFood[] = {
        {"NAME", "Parser Error 7", Form::text, "\\textbf{#1}", Font::bold, nullptr, ","},
        {"PRICE", "Parser Error 8", Form::price, kPriceMacro, Font::upright, nullptr, "."},
        {"DESCRIPTION", "Parser Error 9", Form::text, "\\textit{#1}", Font::italic, nullptr, ""},
        {"CALORIES", "Parser Error 10", Form::text, "{#1}kcal", Font::upright, nullptr, "kcal,"},
    };

    // The arguments of \Book. The date shares the price's message: no
    // message says 15.
    static constexpr Row kBook[] = {
        {"AUTHOR", "Parser Error 11", Form::text, "{#1}", Font::upright, nullptr, ","},
        {"TITLE", "Parser Error 12", Form::text, "{#1}", Font::upright, nullptr, "."},
        {"GENER", "Parser Error 13", Form::text, "{\\usefont{U}{euf}{m}{n}#1}", Font::fraktur, nullptr, "."},
        {"PRICE", "Parser Error 14", Form::price, kPriceMacro, Font::upright, nullptr, "."},
        {"DATE", "Parser Error 14", Form::date, nullptr, Font::upright, nullptr, "."},
    };

    static constexpr std::size_t kPlantFields = sizeof kPlant / sizeof kPlant[0];
};

#endif
