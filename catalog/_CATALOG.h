#ifndef CATALOG_CATALOG_H
#define CATALOG_CATALOG_H

#include "catalog/TYPE.h"
#include "catalog/Xnode.h"

// The catalog root. Its constructor builds the whole tree: it sorts the
// records among the root element's children into three section groups,
// created on demand, and reports every other child.
class _CATALOG : public Xnode {
public:
    // Builds the tree below `catalog`, writing the diagnostics of every
    // record and of every child that is no record to standard output.
    explicit _CATALOG(rapidxml::xml_node<char>* catalog);
    ~_CATALOG() override;

    // Writes one section per existing group: plants, foods, books, in that
    // order whatever the order of the records in the file. `mode` is unused.
    void Scrivane(std::ostream& out, int mode) override;

    // Indexed by group slot (TYPE::kPlantSlot ...).
    TYPE* groups[TYPE::kSlots];

private:
    // Sorts the children of `catalog` into the groups.
    void AddChildren(rapidxml::xml_node<char>* catalog);
};

#endif
