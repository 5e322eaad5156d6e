#ifndef LATEX_SCRIPTFONTS_H
#define LATEX_SCRIPTFONTS_H

#include <string>

// The OpenType fonts that print, under LuaLaTeX, every character that the
// Latin Modern text fonts lack: the fallback chain of the main font, in the
// order LuaTeX tries them. Debian ships them (fonts-noto-core,
// fonts-noto-cjk, fonts-symbola); the preamble writes the list out, one
// font a line, which is also where scripts read it from.
class ScriptFonts {
public:
    struct Font {
        // The family's name, as fc-list shows it.
        const char* family;
        // The files of its upright and bold faces, and of its italic and bold
        // italic ones where it has them: a font without them sets italic
        // fields upright, which is better than a font shape LaTeX lacks.
        // A collection's face is "file(index)".
        const char* regular;
        const char* bold;
        const char* italic;
        const char* bold_italic;
        // The ISO 15924 script HarfBuzz shapes its runs as (Arabic joins,
        // Indic conjuncts form only with their script's rules), or empty
        // for a font that HarfBuzz may guess the script for.
        const char* script;
    };

    static constexpr Font kFallback[] = {
        // Cyrillic, Greek, Vietnamese, the dong sign and other Latin letters
        // Latin Modern lacks.
        {"Noto Serif", "NotoSerif-Regular.ttf", "NotoSerif-Bold.ttf", "NotoSerif-Italic.ttf",
            "NotoSerif-BoldItalic.ttf", ""},
        {"Noto Naskh Arabic", "NotoNaskhArabic-Regular.ttf", "NotoNaskhArabic-Bold.ttf", nullptr, nullptr, "arab"},
        {"Noto Serif Hebrew", "NotoSerifHebrew-Regular.ttf", "NotoSerifHebrew-Bold.ttf", nullptr, nullptr, "hebr"},
        {"Noto Serif Thai", "NotoSerifThai-Regular.ttf", "NotoSerifThai-Bold.ttf", nullptr, nullptr, "thai"},
        {"Noto Serif Lao", "NotoSerifLao-Regular.ttf", "NotoSerifLao-Bold.ttf", nullptr, nullptr, "laoo"},
        {"Noto Serif Khmer", "NotoSerifKhmer-Regular.ttf", "NotoSerifKhmer-Bold.ttf", nullptr, nullptr, "khmr"},
        {"Noto Serif Myanmar", "NotoSerifMyanmar-Regular.ttf", "NotoSerifMyanmar-Bold.ttf", nullptr, nullptr, "mymr"},
        {"Noto Serif Devanagari", "NotoSerifDevanagari-Regular.ttf", "NotoSerifDevanagari-Bold.ttf", nullptr, nullptr,
            "deva"},
        {"Noto Serif Bengali", "NotoSerifBengali-Regular.ttf", "NotoSerifBengali-Bold.ttf", nullptr, nullptr, "beng"},
        {"Noto Serif Gujarati", "NotoSerifGujarati-Regular.ttf", "NotoSerifGujarati-Bold.ttf", nullptr, nullptr,
            "gujr"},
        {"Noto Serif Gurmukhi", "NotoSerifGurmukhi-Regular.ttf", "NotoSerifGurmukhi-Bold.ttf", nullptr, nullptr,
            "guru"},
        {"Noto Serif Tamil", "NotoSerifTamil-Regular.ttf", "NotoSerifTamil-Bold.ttf", nullptr, nullptr, "taml"},
        {"Noto Serif Telugu", "NotoSerifTelugu-Regular.ttf", "NotoSerifTelugu-Bold.ttf", nullptr, nullptr, "telu"},
        {"Noto Serif Kannada", "NotoSerifKannada-Regular.ttf", "NotoSerifKannada-Bold.ttf", nullptr, nullptr, "knda"},
        {"Noto Serif Malayalam", "NotoSerifMalayalam-Regular.ttf", "NotoSerifMalayalam-Bold.ttf", nullptr, nullptr,
            "mlym"},
        {"Noto Serif Sinhala", "NotoSerifSinhala-Regular.ttf", "NotoSerifSinhala-Bold.ttf", nullptr, nullptr, "sinh"},
        {"Noto Serif Georgian", "NotoSerifGeorgian-Regular.ttf", "NotoSerifGeorgian-Bold.ttf", nullptr, nullptr,
            "geor"},
        {"Noto Serif Armenian", "NotoSerifArmenian-Regular.ttf", "NotoSerifArmenian-Bold.ttf", nullptr, nullptr,
            "armn"},
        {"Noto Serif Ethiopic", "NotoSerifEthiopic-Regular.ttf", "NotoSerifEthiopic-Bold.ttf", nullptr, nullptr,
            "ethi"},
        // Hangul, and the Han characters a value's \Cjk run does not hold.
        {"Noto Serif CJK KR", "NotoSerifCJK-Regular.ttc(1)", "NotoSerifCJK-Bold.ttc(1)", nullptr, nullptr, ""},
        // Emoji and symbols, in one colour: Noto Color Emoji's bitmaps print
        // nothing in this LuaTeX.
        {"Symbola", "Symbola_hint.ttf", nullptr, nullptr, nullptr, ""},
    };

    // The Lua table of the fallback chain as the preamble writes it: one
    // font a line, "{'family', 'regular', 'bold', 'italic', 'bold italic',
    // 'script'},", a face a font lacks given as the nearest it has.
    static std::string LuaTable();
};

#endif
