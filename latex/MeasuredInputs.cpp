/*
 * Builds the texts that the glyph tables' hashes are computed from, each from its own source: Text
 * from the preamble and PrintedForm's escapes, CjkText from a standalone CJK head and CjkFonts'
 * tables, and LuaText from LuaFonts alone. Because each text reads only its own sources, changing
 * one of them changes only that text's hash.
 */
#include "latex/MeasuredInputs.h"

#include <cstdio>

#include "latex/CjkFonts.h"
#include "latex/LuaFonts.h"
#include "latex/Preamble.h"
#include "latex/PrintedForm.h"

std::string MeasuredInputs::Text()
{
    std::string text = Preamble::TextWithoutFieldMacros() + "% escapes\n";
    for (const PrintedForm::Replacement& replacement : PrintedForm::kReplacements) {
        text += replacement.byte;
        text += ' ';
        text += replacement.text;
        text += '\n';
    }
    return text;
}

std::string MeasuredInputs::CjkText()
{
    // The CJK fonts set no Latin glyph: the rest of the preamble is left
    // out, so that changing it does not call for measuring them again.
    std::string text = "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n"
                       "\\input{glyphtounicode}\\pdfgentounicode=1\n"
        + Preamble::CjkRuns() + "% families\n";
    for (CjkFonts::Family family : CjkFonts::kFamilies)
        text.append(CjkFonts::Name(family)).append("\n");
    text += "% characters\n";
    for (const CharacterRange& range : CjkFonts::kRunCharacters) {
        char line[32];
        // %04X pads to at least four digits, so a range such as 0x4E00 to 0x9FFF gives "4E00
        // 9FFF", and a code above 0xFFFF takes five or six digits, which still fits the 32-byte
        // line.
        std::snprintf(line, sizeof line, "%04X %04X\n", static_cast<unsigned>(range.first),
            static_cast<unsigned>(range.last));
        text += line;
    }
    return text;
}

std::string MeasuredInputs::LuaText()
{
    std::string text;
    for (const LuaFonts::Font& font : LuaFonts::kFonts)
        text.append(font.name).append("|").append(font.regular).append("|").append(font.bold).append("\n");
    return text;
}

std::uint64_t MeasuredInputs::Hash(std::string_view bytes)
{
    // The 64-bit FNV offset basis: an empty input hashes to exactly this value.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (char byte : bytes) {
        // The byte is widened as unsigned so that UTF-8 bytes of 0x80 and above are XORed in as
        // 128 to 255 rather than sign-extended; XORing before multiplying by the FNV prime is what
        // makes this FNV-1a rather than FNV-1.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3u;
    }
    return hash;
}
