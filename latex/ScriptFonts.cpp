/*
 * Builds the fallback chain's Lua table text from kFallback, one font per line; a missing bold or
 * italic face takes the regular file, and a missing bold italic takes the resolved bold one.
 */
#include "latex/ScriptFonts.h"

std::string ScriptFonts::LuaTable()
{
    std::string table;
    for (const Font& font : kFallback) {
        const char* bold = font.bold ? font.bold : font.regular;
        const char* italic = font.italic ? font.italic : font.regular;
        const char* bold_italic = font.bold_italic ? font.bold_italic : bold;
        table.append("{'").append(font.family).append("', '").append(font.regular).append("', '").append(bold);
        table.append("', '").append(italic).append("', '").append(bold_italic).append("', '").append(font.script);
        table.append("'},\n");
    }
    return table;
}
