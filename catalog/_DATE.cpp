#include "catalog/_DATE.h"

#include <algorithm>
#include <iostream>

#include "catalog/CatalogDiagnostics.h"
#include "latex/FieldMacro.h"

namespace {

// Appends text[p..] up to the next hyphen or the end to `part`; returns the
// position where it stopped.
std::size_t TakePart(const char* text, std::size_t size, std::size_t p, std::string& part)
{
    std::size_t end = p;
    while (end < size && text[end] != '-')
        ++end;
    part.append(text + p, end - p);
    return end;
}

}  // namespace

_DATE::_DATE(rapidxml::xml_node<char>* date) : Xnode(date)
{
    const char* text = date->value();
    const std::size_t size = date->value_size();

    int hyphens = 2;
    std::size_t p = TakePart(text, size, 0, year);
    if (p == size) {
        std::cout << "date error 1";
        hyphens = 0;
    }
    ++p;  // past the hyphen, or past the end
    if (p < size)
        p = TakePart(text, size, p, day);
    if (p == size) {
        std::cout << "date error 2";
        hyphens = 1;
    }
    ++p;
    if (p < size)
        p = TakePart(text, size, p, month);
    // From a third hyphen on, the text is no part of the date.
    const std::string_view left_out(text + std::min(p, size), size - std::min(p, size));
    CatalogDiagnostics::DateNotYearDayMonth(date, hyphens, year, day, month, left_out);
}

void _DATE::Render(std::ostream& out, int /*mode*/, const TableLayout* table, ValueBuffers& buffers)
{
    static const FieldTable::Row* const kDateRow = [] {
        const FieldTable::Row* date = nullptr;
        for (const FieldTable::Row& row : FieldTable::kBook)
            if (row.form == FieldTable::Form::date)
                date = &row;
        return date;
    }();
    RenderField(out, *kDateRow, table, buffers);
}

void _DATE::RenderField(
    std::ostream& out, const FieldTable::Row& row, const TableLayout* /*table*/, ValueBuffers& buffers)
{
    FieldMacro::WriteDate(out, row, day, month, year, buffers);
}
