#ifndef LATEX_TABLELAYOUT_H
#define LATEX_TABLELAYOUT_H

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

// Sizes the columns of the plant table so that the table fits the width of
// the text block. Each cell's width is estimated from its characters, with
// the widths that the preamble's fonts give them; when the widest cells of a
// catalog would make the table wider than the line, the columns with long
// values become right-aligned wrapping columns whose widths follow the
// widest value of each column and fill the line.
class TableLayout {
public:
    // The six value columns, in table order.
    static constexpr std::size_t kColumns = 6;

    TableLayout();

    // Counts one row: the values of COMMON, BOTANICAL, ZONE, LIGHT, PRICE and
    // AVAILABILITY, in that order; a null entry stands for a missing field.
    void AddRow(const std::string_view* const cells[kColumns]);

    // Opens the longtable with the column specification and writes the
    // header row, which longtable repeats at the top of every page.
    void WriteHead(std::ostream& out) const;

    // The column specification: "c|rrrrrr" when the table fits the line as
    // it is, otherwise one in which the long columns are
    // ">{\raggedleft\arraybackslash}p{F\linewidth}".
    std::string ColumnSpec() const;

    // How wide the preamble typesets `text` in a cell of `column`, in
    // points: whitespace runs count as one space, leading and trailing ones
    // as none. Estimates both the whole value and its longest word.
    struct Extent {
        double whole = 0;
        double longest_word = 0;
    };
    static Extent Measure(std::size_t column, std::string_view text);

private:
    unsigned long rows = 0;
    Extent widest[kColumns];
};

#endif
