#ifndef LATEX_FIELDPLACE_H
#define LATEX_FIELDPLACE_H

#include <limits>

#include "latex/Preamble.h"
#include "latex/TextWidth.h"

// Where a field's value is set, as far as writing it needs to know: how
// wide a word may be before it must break inside, in points of the glyph
// tables' 9 pt measure; the font its words are measured in; and whether it
// stands in a list, where the record's macro prints its own text right
// after it (measured with the value's last word), or in a table cell.
struct FieldPlace {
    double word_room = std::numeric_limits<double>::infinity();
    TextWidth::Font font = TextWidth::Font::bold;
    bool in_list = true;
    // How wide a price that names its currency may be and still be written
    // whole, its blanks unbreakable: in a table column where keeping such
    // prices whole would cost the table lines, the column's width, so that
    // only those that fit it on one line stay whole.
    double whole_room = std::numeric_limits<double>::infinity();

    // A list's line, measured in the bold font, the widest. What precedes
    // a word on its line may leave it less than the line: a word that
    // could not follow the line's first third needs places to break.
    static constexpr double kListLine = (Preamble::kLineWidth - Preamble::kListIndent) / Preamble::kListToTableSize;
    static constexpr double kListWordRoom = kListLine / 3;
    static FieldPlace List()
    {
        return {kListWordRoom, TextWidth::Font::bold, true, std::numeric_limits<double>::infinity()};
    }
};

#endif
