#ifndef LATEX_LUAFONTS_H
#define LATEX_LUAFONTS_H

#include <string_view>

// The fonts that a LuaTeX run of the document sets text in, the main font
// first and then the ones it falls back on, each with the files of its
// upright and bold styles as Debian installs them: Latin Modern at its 10 pt
// design (the widths the converter measured), Noto for the scripts pdfTeX's
// fonts lack, and Symbola for symbols and emoji, which it sets as outlines.
// scripts/measure-lua-fonts.sh reads the characters they cover and their
// widths from these files (latex/LuaGlyphs.h).
class LuaFonts {
public:
    struct Font {
        std::string_view name;
        std::string_view regular;
        std::string_view bold;
    };
    static constexpr Font kFonts[] = {
        {"Latin Modern Roman", "lmroman10-regular.otf", "lmroman10-bold.otf"},
        {"Noto Serif", "NotoSerif-Regular.ttf", "NotoSerif-Bold.ttf"},
        {"Noto Naskh Arabic", "NotoNaskhArabic-Regular.ttf", "NotoNaskhArabic-Bold.ttf"},
        {"Noto Serif Hebrew", "NotoSerifHebrew-Regular.ttf", "NotoSerifHebrew-Bold.ttf"},
        {"Noto Serif Thai", "NotoSerifThai-Regular.ttf", "NotoSerifThai-Bold.ttf"},
        {"Noto Serif Lao", "NotoSerifLao-Regular.ttf", "NotoSerifLao-Bold.ttf"},
        {"Noto Serif Khmer", "NotoSerifKhmer-Regular.ttf", "NotoSerifKhmer-Bold.ttf"},
        {"Noto Serif Myanmar", "NotoSerifMyanmar-Regular.ttf", "NotoSerifMyanmar-Bold.ttf"},
        {"Noto Serif Devanagari", "NotoSerifDevanagari-Regular.ttf", "NotoSerifDevanagari-Bold.ttf"},
        {"Noto Serif Bengali", "NotoSerifBengali-Regular.ttf", "NotoSerifBengali-Bold.ttf"},
        {"Noto Serif Gujarati", "NotoSerifGujarati-Regular.ttf", "NotoSerifGujarati-Bold.ttf"},
        {"Noto Serif Gurmukhi", "NotoSerifGurmukhi-Regular.ttf", "NotoSerifGurmukhi-Bold.ttf"},
        {"Noto Serif Tamil", "NotoSerifTamil-Regular.ttf", "NotoSerifTamil-Bold.ttf"},
        {"Noto Serif Telugu", "NotoSerifTelugu-Regular.ttf", "NotoSerifTelugu-Bold.ttf"},
        {"Noto Serif Kannada", "NotoSerifKannada-Regular.ttf", "NotoSerifKannada-Bold.ttf"},
        {"Noto Serif Malayalam", "NotoSerifMalayalam-Regular.ttf", "NotoSerifMalayalam-Bold.ttf"},
        {"Noto Serif Sinhala", "NotoSerifSinhala-Regular.ttf", "NotoSerifSinhala-Bold.ttf"},
        {"Noto Serif Georgian", "NotoSerifGeorgian-Regular.ttf", "NotoSerifGeorgian-Bold.ttf"},
        {"Noto Serif Armenian", "NotoSerifArmenian-Regular.ttf", "NotoSerifArmenian-Bold.ttf"},
        {"Noto Serif Ethiopic", "NotoSerifEthiopic-Regular.ttf", "NotoSerifEthiopic-Bold.ttf"},
        {"Noto Serif CJK KR", "NotoSerifCJK-Regular.ttc", "NotoSerifCJK-Bold.ttc"},
        {"Symbola", "Symbola_hint.ttf", "Symbola_hint.ttf"},
    };
};

#endif
