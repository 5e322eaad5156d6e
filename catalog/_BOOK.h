#ifndef CATALOG_BOOK_H
#define CATALOG_BOOK_H

#include "catalog/Xnode.h"

// A book record: its fields, the purchase date among them, in the order of
// FieldTable::kBook (the arguments of "\Book") whatever their order in the
// file; a missing field is a null entry, so the macro still gets each value
// in its own argument.
class _BOOK : public Xnode {
public:
    // Builds the fields and the date of `book`, writing the row's message to
    // standard output for each missing one.
    explicit _BOOK(rapidxml::xml_node<char>* book);
    ~_BOOK() override = default;

protected:
    const FieldTable::Row* FieldRows() const override;
};

#endif
