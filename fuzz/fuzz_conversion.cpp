// libFuzzer target over the whole conversion: the bytes become the input
// file's contents; they are checked for nesting, parsed with the loader's
// flags and, when the first node is CATALOG, built into the catalog tree and
// rendered into a string. Where the program would end the process, the
// target returns instead.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "catalog/_CATALOG.h"
#include "driver/Scrivane.h"
#include "loader/NestingLimit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Diagnostics are collected rather than printed, so they still run.
    static std::ostringstream diagnostics;
    static std::streambuf* const silenced = std::cout.rdbuf(diagnostics.rdbuf());
    (void)silenced;
    diagnostics.str(std::string());

    std::vector<char> text(data, data + size);
    text.push_back('\0');
    if (FindNestingOverflow(text.data()))
        return 0;

    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(text.data());
    } catch (const rapidxml::parse_error&) {
        return 0;
    }
    rapidxml::xml_node<char>* first = document.first_node();
    if (!first || std::strcmp(first->name(), "CATALOG") != 0)
        return 0;

    _CATALOG* catalog = new _CATALOG(first);
    std::ostringstream out;
    Scrivane::WriteDocument(out, *catalog);
    // The parsed document goes first, as in the program: no destructor of
    // the tree may read it.
    document.clear();
    delete catalog;
    return 0;
}
