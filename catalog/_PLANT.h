#ifndef CATALOG__PLANT_H
#define CATALOG__PLANT_H

#include "catalog/Xnode.h"

// A plant record: six leaf fields, COMMON, BOTANICAL, ZONE, LIGHT, PRICE and
// AVAILABILITY, in that order whatever their order in the file; a missing
// field is a null entry, so its table cell stays in its column.
class _PLANT : public Xnode {
public:
    // Builds the fields of `plant`, writing "Parser Error 1" to "Parser
    // Error 6" to standard output for each missing one.
    explicit _PLANT(rapidxml::xml_node<char>* plant);
};

#endif
