// Prints what the font measurements typeset (MeasuredInputs::Text), for
// scripts/measure-fonts.sh.
#include <iostream>

#include "latex/MeasuredInputs.h"

int main()
{
    std::cout << MeasuredInputs::Text();
    return std::cout.good() ? 0 : 1;
}
