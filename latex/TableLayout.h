#ifndef LATEX_TABLELAYOUT_H
#define LATEX_TABLELAYOUT_H

#include <cstddef>
#include <ostream>
#include <string_view>

#include "latex/FieldTable.h"
#include "latex/TextWidth.h"

// Sizes the columns of the plant table so that the table fits the width of
// the text block, and writes every width into the table's column line, so
// that longtable has nothing to learn between runs and the first pdflatex
// run gives the finished page. Each cell's width is estimated from its
// characters with the widths that the preamble's fonts give them; when the
// widest cells would make the table wider than the line, the columns with
// long values wrap, their widths following the widest value of each column.
class TableLayout {
public:
    // The value columns: the rows of FieldTable::kPlant, in that order.
    static constexpr std::size_t kColumns = FieldTable::kPlantFields;
    // Each cell's estimate leaves this much room, in points, for what it
    // cannot see: the italic correction of a bold glyph, rounding, ligatures
    // of three characters.
    static constexpr double kCellSlack = 1.5;

    TableLayout();

    // Counts one row: the value of each column's field, in column order; a
    // null entry stands for a missing field.
    void AddRow(const std::string_view* const cells[kColumns]);

    // Settles the widths, opens the longtable with them and writes the
    // header row, which longtable repeats at the top of every page: the
    // number column as wide as its widest row number or its label, each
    // value column ">{\raggedleft\arraybackslash}p{W}", at least as wide as
    // its label.
    void WriteHead(std::ostream& out);

    // The settled widths in points: the number column's text, then each
    // value column's.
    struct Widths {
        double number = 0;
        double values[kColumns] = {};
    };
    Widths ColumnWidths() const;

    // How wide a word may be in the cells of the column of `field`, a row
    // of FieldTable::kPlant, before it must be broken inside: the column's
    // width where the column's longest word does not fit it, otherwise
    // unlimited (infinity), as it is for a field that is no column.
    double WordRoom(const FieldTable::Row& field) const;

    // The font of the glyph widths that the values of `field` are measured
    // with: \emph in upright text is italic; for Fraktur there are no
    // widths, and the bold font's err towards room to spare.
    static TextWidth::Font MeasuredFont(const FieldTable::Row& field);

    // How wide the preamble typesets `text` in a cell of `column`, in
    // points, with a little slack for what the estimate cannot see.
    static TextWidth::Extent Measure(std::size_t column, std::string_view text);

private:
    unsigned long rows = 0;
    double label[kColumns];  // the header labels' widths, each one word
    TextWidth::Extent widest[kColumns];
    Widths widths;
};

#endif
