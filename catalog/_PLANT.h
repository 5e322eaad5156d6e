#ifndef CATALOG_PLANT_H
#define CATALOG_PLANT_H

#include "catalog/Xnode.h"

// A plant record: its fields, in the order of FieldTable::kPlant (the plant
// table's columns) whatever their order in the file; a missing field is a
// null entry, so its table cell stays in its column.
class _PLANT : public Xnode {
public:
    // Builds the fields of `plant`, writing the row's message to standard
    // output for each missing one.
    explicit _PLANT(rapidxml::xml_node<char>* plant);

protected:
    const FieldTable::Row* FieldRows() const override;
};

#endif
