/*
 * Builds a plant's fields in FieldTable::kPlant order, which is also the table's column order.
 */
#include "catalog/_PLANT.h"

_PLANT::_PLANT(rapidxml::xml_node<char>* plant) : Xnode(plant) { AddFields(FieldTable::kPlant); }

const FieldTable::Row* _PLANT::FieldRows() const { return FieldTable::kPlant; }
