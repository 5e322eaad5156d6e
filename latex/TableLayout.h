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

    // Whether the table is to be counted again, row by row with CountRow,
    // before its head is written: where it holds a price that names its
    // currency and is wider than its widest word, so that keeping such
    // prices whole gives other columns other widths than letting them
    // break between their words would.
    bool WeighsWholePrices() const;

    // Counts one row again, as AddRow does, for the lines its cells take
    // under either choice; keeps only the two sums.
    void CountRow(const std::string_view* const cells[kColumns]);

    // Settles the widths, opens the longtable with them and writes the
    // header row, which longtable repeats at the top of every page: the
    // number column as wide as its widest row number or its label, each
    // value column ">{\raggedleft\arraybackslash}p{W}", at least as wide as
    // its label.
    void WriteHead(std::ostream& out);

    // The settled widths in points: the number column's text, then each
    // value column's. Prices that name their currency are kept whole unless
    // the rows counted with CountRow take more lines so than with such
    // prices breaking between their words, the amount and its currency
    // together.
    struct Widths {
        double number = 0;
        double values[kColumns] = {};
    };
    Widths ColumnWidths() const;

    // The estimated lines of the rows counted with CountRow: with prices
    // kept whole, and with them breaking between their words.
    unsigned long LinesKeptWhole() const { return lines_whole; }
    unsigned long LinesBroken() const { return lines_broken; }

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

    // Measure, and in `broken_word` the longest word where a price that
    // names its currency breaks between its words.
    UnitWidths::Extent Measure(std::size_t column, std::string_view text, double& broken_word);

    // The widths with each column's longest word from `longest_word`.
    Widths Settle(const double (&longest_word)[kColumns]) const;

    // How many lines a cell of `column` holding `text` takes at `width`,
    // its words set one after another, a price that names its currency as
    // one word where `whole`, its amount and currency as one otherwise.
    unsigned long CellLines(std::size_t column, std::string_view text, double width, bool whole);

    bool KeepsPricesWhole() const { return !(lines_broken < lines_whole); }

    ValueBuffers* buffers;
    unsigned long rows = 0;
    double label[kColumns];  // the header labels' widths, each one word
    double number_label;  // the number column's
    double after_amount;  // what \PRICE prints after a bare amount
    UnitWidths::Extent widest[kColumns];
    double broken_word[kColumns];  // widest[].longest_word where prices break
    unsigned long lines_whole = 0;
    unsigned long lines_broken = 0;
    Widths widths;
};

#endif
