/*
 * Builds a book's fields in FieldTable::kBook order and renders them by those rows.
 */
#include "catalog/_BOOK.h"

_BOOK::_BOOK(rapidxml::xml_node<char>* book) : Xnode(book) { AddFields(FieldTable::kBook); }

const FieldTable::Row* _BOOK::FieldRows() const { return FieldTable::kBook; }
