#ifndef CATALOG_TYPE_H
#define CATALOG_TYPE_H

#include <string>

#include "catalog/Xnode.h"
#include "latex/TableLayout.h"

// A section group: the title of one section and the records of one kind, in
// document order. It has no element of its own.
class TYPE : public Xnode {
public:
    // The catalog root's places for the section groups, in the order the
    // sections are written. A group is rendered with its slot as the mode,
    // which tells it which kind of section to write.
    static constexpr int kPlantSlot = 0;
    static constexpr int kFoodSlot = 1;
    static constexpr int kBookSlot = 2;
    static constexpr int kSlots = 3;
    static_assert(Xnode::kOwnField >= kSlots && Xnode::kTableCells >= kSlots && Xnode::kBraceGroups >= kSlots,
        "a rendering mode must never be taken for a group slot");

    explicit TYPE(std::string title);

    // Writes the section body for the group slot given as `mode`: the plant
    // table, the food list or the book list. Any other mode is a
    // programming error.
    void Scrivane(std::ostream& out, int mode) override;

    std::string title;

private:
    // The layout that fits the plant table to the line.
    TableLayout PlantLayout(ValueBuffers& buffers) const;

    // Writes the records as a LaTeX list `environment`, each one an item
    // that starts with `item`.
    void WriteList(std::ostream& out, const char* environment, const char* item);
};

#endif
