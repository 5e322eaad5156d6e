#include "catalog/_BOOK.h"

#include <iostream>

#include "catalog/_DATE.h"

_BOOK::_BOOK(rapidxml::xml_node<char>* book) : Xnode(book)
{
    children.reserve(5);
    AddLeafField("AUTHOR", "Parser Error 11");
    AddLeafField("TITLE", "Parser Error 12");
    AddLeafField("GENER", "Parser Error 13");
    AddLeafField("PRICE", "Parser Error 14");

    // The date shares the price's message: no message says 15.
    children.push_back(nullptr);
    if (rapidxml::xml_node<char>* date = book->first_node("DATE"))
        children.back() = new _DATE(date);
    else
        std::cout << "Parser Error 14";
}
