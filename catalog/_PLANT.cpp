#include "catalog/_PLANT.h"

namespace {

// In the order of the table's columns.
constexpr Xnode::RecordField kFields[] = {
    {"COMMON", "Parser Error 1"},
    {"BOTANICAL", "Parser Error 2"},
    {"ZONE", "Parser Error 3"},
    {"LIGHT", "Parser Error 4"},
    {"PRICE", "Parser Error 5"},
    {"AVAILABILITY", "Parser Error 6"},
};

}  // namespace

_PLANT::_PLANT(rapidxml::xml_node<char>* plant) : Xnode(plant) { AddFields(kFields); }
