#ifndef CATALOG__FOOD_H
#define CATALOG__FOOD_H

#include "catalog/Xnode.h"

// A food record: four leaf fields, NAME, PRICE, DESCRIPTION and CALORIES, in
// that order whatever their order in the file; a missing field is a null
// entry, so the "\Food" macro still gets each value in its own argument.
class _FOOD : public Xnode {
public:
    // Builds the fields of `food`, writing "Parser Error 7" to "Parser
    // Error 10" to standard output for each missing one.
    explicit _FOOD(rapidxml::xml_node<char>* food);
    ~_FOOD() override = default;
};

#endif
