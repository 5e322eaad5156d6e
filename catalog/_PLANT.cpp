#include "catalog/_PLANT.h"

_PLANT::_PLANT(rapidxml::xml_node<char>* plant) : Xnode(plant)
{
    children.reserve(6);
    AddLeafField("COMMON", "Parser Error 1");
    AddLeafField("BOTANICAL", "Parser Error 2");
    AddLeafField("ZONE", "Parser Error 3");
    AddLeafField("LIGHT", "Parser Error 4");
    AddLeafField("PRICE", "Parser Error 5");
    AddLeafField("AVAILABILITY", "Parser Error 6");
}
