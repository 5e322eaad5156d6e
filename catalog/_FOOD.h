#ifndef CATALOG_FOOD_H
#define CATALOG_FOOD_H

#include "catalog/Xnode.h"

// A food record: its fields, in the order of FieldTable::kFood (the
// arguments of "\Food") whatever their order in the file; a missing field
// is a null entry, so the macro still gets each value in its own argument.
class _FOOD : public Xnode {
public:
    // Builds the fields of `food`, writing the row's message to standard
    // output for each missing one.
    explicit _FOOD(rapidxml::xml_node<char>* food);
    ~_FOOD() override = default;

protected:
    const FieldTable::Row* FieldRows() const override;
};

#endif
