// Prints what the font measurements typeset (MeasuredInputs::Text), or with
// --cjk what the CJK fonts' do (MeasuredInputs::CjkText), for
// scripts/measure-fonts.sh.
#include <iostream>
#include <string_view>

#include "latex/MeasuredInputs.h"

int main(int argc, char** argv)
{
    const bool cjk = argc > 1 && std::string_view(argv[1]) == "--cjk";
    std::cout << (cjk ? MeasuredInputs::CjkText() : MeasuredInputs::Text());
    return std::cout.good() ? 0 : 1;
}
