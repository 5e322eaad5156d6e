#include "catalog/TYPE.h"

#include <cassert>
#include <string_view>
#include <utility>

#include "latex/TableLayout.h"
#include "latex/ValueBuffers.h"

TYPE::TYPE(std::string title) : Xnode(nullptr), title(std::move(title)) { }

void TYPE::WriteList(std::ostream& out, const char* environment, const char* item)
{
    // A record renders each of its fields as one brace group, the
    // arguments of the item's macro.
    out << "\\begin{" << environment << "}\n";
    ValueBuffers buffers;
    for (Xnode* record : children) {
        out << item;
        record->Render(out, kBraceGroups, nullptr, buffers);
        out << '\n';
    }
    out << "\\end{" << environment << "}\n";
}

void TYPE::Scrivane(std::ostream& out, int mode)
{
    switch (mode) {
    case kPlantSlot: {
        // A longtable continues over as many pages as it needs, repeating
        // its header row; its columns are sized to fit the line.
        ValueBuffers buffers;
        TableLayout layout = PlantLayout(buffers);
        layout.WriteHead(out);
        // The table numbers its rows itself; a record renders its cells,
        // each breaking its words where its column needs.
        unsigned long row = 0;
        for (Xnode* record : children) {
            out << ++row;
            record->Render(out, kTableCells, &layout, buffers);
            out << "\\\\\n";
        }
        out << "\\end{longtable}\n";
        break;
    }
    case kFoodSlot: WriteList(out, "enumerate", "\\item\\Food"); break;
    case kBookSlot: WriteList(out, "itemize", "\\item[]\\Book"); break;
    default: assert(!"a section group is rendered with its group slot"); break;
    }
}

TableLayout TYPE::PlantLayout(ValueBuffers& buffers) const
{
    TableLayout layout(buffers);
    std::string_view values[TableLayout::kColumns];
    const std::string_view* cells[TableLayout::kColumns];
    const auto each_row = [&](auto count) {
        for (const Xnode* record : children) {
            for (std::size_t column = 0; column < TableLayout::kColumns; ++column) {
                const Xnode* field = column < record->children.size() ? record->children[column] : nullptr;
                cells[column] = nullptr;
                if (field) {
                    values[column] = field->Value();
                    cells[column] = &values[column];
                }
            }
            count(cells);
        }
    };
    each_row([&](const std::string_view* const row[]) { layout.AddRow(row); });
    // Whether prices that name their currency are kept whole depends on
    // the lines the rows take either way: counted again, row by row.
    if (layout.WeighsWholePrices())
        each_row([&](const std::string_view* const row[]) { layout.CountRow(row); });
    return layout;
}
