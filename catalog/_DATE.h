#ifndef CATALOG_DATE_H
#define CATALOG_DATE_H

#include <string>

#include "catalog/Xnode.h"

// The purchase date of a book. The DATE text holds year, day and month
// separated by hyphens; it is written as "\DATE{day}{month}{year}".
class _DATE : public Xnode {
public:
    // Splits the value of `date` at its first two hyphens (anything from a
    // third hyphen on is dropped). Writes "date error 1" to standard output
    // when the text holds no hyphen, "date error 2" when it holds one.
    explicit _DATE(rapidxml::xml_node<char>* date);
    ~_DATE() override = default;

    // Writes "\DATE{day}{month}{year}", each part escaped for LaTeX, or
    // "\DATEtext{day}{month}{year}" when the month is not a whole number
    // from 1 to 12, through the book's date row; `mode` and `table` are
    // unused.
    void Render(std::ostream& out, int mode, const TableLayout* table, ValueBuffers& buffers) override;
    // The same through `row`; `table` is unused.
    void RenderField(
        std::ostream& out, const FieldTable::Row& row, const TableLayout* table, ValueBuffers& buffers) override;

    std::string day;
    std::string month;
    std::string year;
};

#endif
