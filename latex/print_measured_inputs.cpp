// Prints what the font measurements typeset (MeasuredInputs::Text), or with
// --cjk what the CJK fonts' do (MeasuredInputs::CjkText), for
// scripts/measure-fonts.sh, or with --lua the LuaTeX fonts
// (MeasuredInputs::LuaText), for scripts/measure-lua-fonts.sh.
#include <iostream>
#include <string>
#include <string_view>

#include "latex/MeasuredInputs.h"

int main(int argc, char** argv)
{
    const std::string_view option = argc > 1 ? argv[1] : "";
    const std::string inputs = option == "--cjk" ? MeasuredInputs::CjkText()
        : option == "--lua"                      ? MeasuredInputs::LuaText()
                                                 : MeasuredInputs::Text();
    std::cout << inputs;
    return std::cout.good() ? 0 : 1;
}
