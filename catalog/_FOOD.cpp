#include "catalog/_FOOD.h"

namespace {

// In the order of the arguments of \Food.
constexpr Xnode::RecordField kFields[] = {
    {"NAME", "Parser Error 7"},
    {"PRICE", "Parser Error 8"},
    {"DESCRIPTION", "Parser Error 9"},
    {"CALORIES", "Parser Error 10"},
};

}  // namespace

_FOOD::_FOOD(rapidxml::xml_node<char>* food) : Xnode(food) { AddFields(kFields); }
