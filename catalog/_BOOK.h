#ifndef CATALOG__BOOK_H
#define CATALOG__BOOK_H

#include "catalog/Xnode.h"

// A book record: leaf fields AUTHOR, TITLE, GENER (the genre) and PRICE, then
// its purchase date, in that order whatever their order in the file; a
// missing field is a null entry, so the "\Book" macro still gets each value
// in its own argument.
class _BOOK : public Xnode {
public:
    // Builds the fields and the date of `book`, writing "Parser Error 11" to
    // "Parser Error 14" to standard output for each missing field, and
    // "Parser Error 14" again for a missing DATE.
    explicit _BOOK(rapidxml::xml_node<char>* book);
    ~_BOOK() override = default;
};

#endif
