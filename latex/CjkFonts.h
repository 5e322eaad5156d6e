#ifndef LATEX_CJKFONTS_H
#define LATEX_CJKFONTS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "latex/CharacterRange.h"

// The fonts that print Chinese and Japanese: three families of TeX's CJK
// package, a simplified and a traditional Chinese Song (Ming) face and a
// Japanese Mincho. Which characters each prints, and how wide, was measured
// (CjkGlyphs.h); here is which family sets a value.
class CjkFonts {
public:
    enum class Family : unsigned char { none, gbsn, bsmi, min };
    // The families in the order in which a value of Han characters tries
    // them.
    static constexpr Family kFamilies[] = {Family::gbsn, Family::bsmi, Family::min};

    // The characters a run may hold: Han, kana, CJK punctuation and the
    // full-width forms (the half-width Hangul among them left out). Sorted.
    static constexpr CharacterRange kRunCharacters[] = {
        {0x3000, 0x30FF},  // CJK punctuation, hiragana, katakana
        {0x31F0, 0x31FF},  // small katakana for Ainu
        {0x3400, 0x4DBF},  // Han, extension A
        {0x4E00, 0x9FFF},  // Han
        {0xF900, 0xFAFF},  // Han compatibility ideographs
        {0xFF00, 0xFF9F},  // full-width ASCII, half-width CJK punctuation and katakana
        {0xFFE0, 0xFFEF},  // full-width signs
    };
    // The kana: a value that holds one is Japanese. The marks and the
    // middle dot that Chinese uses too are left out. Sorted.
    static constexpr CharacterRange kKana[] = {
        {0x3041, 0x3096}, {0x309D, 0x309F}, {0x30A1, 0x30FA}, {0x30FD, 0x30FF}, {0x31F0, 0x31FF}, {0xFF66, 0xFF9D},
    };

    // The family's name in the CJK package ("gbsn").
    static std::string_view Name(Family family);

    static bool InRun(char32_t code) { return code >= 0x3000 && InRanges(code, kRunCharacters); }

    // The family that sets the characters of `text` from byte `from` on:
    // Mincho where a kana stands among them; otherwise the first family
    // that has every one of them that any family has. A character that
    // the chosen family lacks is taken from another (ForCharacter).
    static Family Choose(std::string_view text, std::size_t from);

    // The family that prints `code` in a value set in `chosen`: that one
    // where it has the character, else the first of the others that has
    // it, so that one kana or one traditional character in a value turns
    // no other character into a code; none where no family has it.
    static Family ForCharacter(Family chosen, char32_t code);

    // The width of `code` in `family` as the plant table's 9 pt sets it, in
    // thousandths of a point; 0 where the family does not print it.
    static std::uint32_t Thousandths(Family family, char32_t code);
};

#endif
