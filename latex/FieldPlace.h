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

    // A list's line, measured in the bold font, the widest.
    static constexpr double kListWordRoom
        = (Preamble::kLineWidth - Preamble::kListIndent) / Preamble::kListToTableSize;
    static FieldPlace List() { return {kListWordRoom, TextWidth::Font::bold, true}; }
};

#endif
