#include "catalog/_BOOK.h"

#include "catalog/_DATE.h"

namespace {

Xnode* MakeDate(rapidxml::xml_node<char>* date) { return new _DATE(date); }

// In the order of the arguments of \Book. The date shares the price's
// message: no message says 15.
constexpr Xnode::RecordField kFields[] = {
    {"AUTHOR", "Parser Error 11"},
    {"TITLE", "Parser Error 12"},
    {"GENER", "Parser Error 13"},
    {"PRICE", "Parser Error 14"},
    {"DATE", "Parser Error 14", MakeDate},
};

}  // namespace

_BOOK::_BOOK(rapidxml::xml_node<char>* book) : Xnode(book) { AddFields(kFields); }
