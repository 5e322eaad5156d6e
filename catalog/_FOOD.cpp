/*
 * Builds a food's fields in FieldTable::kFood order and renders them by those rows.
 */
#include "catalog/_FOOD.h"

_FOOD::_FOOD(rapidxml::xml_node<char>* food) : Xnode(food) { AddFields(FieldTable::kFood); }

const FieldTable::Row* _FOOD::FieldRows() const { return FieldTable::kFood; }
