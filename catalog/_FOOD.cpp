#include "catalog/_FOOD.h"

_FOOD::_FOOD(rapidxml::xml_node<char>* food) : Xnode(food)
{
    children.reserve(4);
    AddLeafField("NAME", "Parser Error 7");
    AddLeafField("PRICE", "Parser Error 8");
    AddLeafField("DESCRIPTION", "Parser Error 9");
    AddLeafField("CALORIES", "Parser Error 10");
}
