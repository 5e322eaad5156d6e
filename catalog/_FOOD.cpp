#include "catalog/_FOOD.h"

_FOOD::_FOOD(rapidxml::xml_node<char>* food) : Xnode(food) { AddFields(FieldTable::kFood); }
