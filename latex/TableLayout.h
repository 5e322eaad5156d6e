#ifndef LATEX_TABLELAYOUT_H
#define LATEX_TABLELAYOUT_H

#include <cstddef>
#include <ostream>
#include <string_view>

#include "latex/FieldPlace.h"
#include "latex/FieldTable.h"
#include "latex/TextWidth.h"
#include "latex/UnitWidths.h"
#include "latex/ValueBuffers.h"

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

    // Measures the cells in `buffers`' units, which must outlive it.
    explicit TableLayout(ValueBuffers& buffers);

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

    // Where the cells of the column of `field`, a row of
    // FieldTable::kPlant, are set: a word may be as wide as the column
    // before it must be broken inside where the column's longest word does
    // not fit it, otherwise as wide as it likes (infinity), as it may for a
    // field that is no column; measured in MeasuredFont.
    FieldPlace PlaceOf(const FieldTable::Row& field) const;

    // The font of the glyph widths that the values of `field` are measured
    // with: \emph in upright text is italic; for Fraktur there are no
    // widths, and the bold font's err towards room to spare.
    static TextWidth::Font MeasuredFont(const FieldTable::Row& field);

    // How wide the preamble typesets `text` in a cell of `column`, in
    // points, with a little slack for what the estimate cannot see.
    UnitWidths::Extent Measure(std::size_t column, std::string_view text);

private:
    // The width of converter text set in the upright font.
    double UprightWidth(std::string_view text);

    ValueBuffers* buffers;
    unsigned long rows = 0;
    double label[kColumns];  // the header labels' widths, each one word
    double number_label;  // the number column's
    double after_amount;  // what \PRICE prints after a bare amount
    UnitWidths::Extent widest[kColumns];
    Widths widths;
};

#endif
