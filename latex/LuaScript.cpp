/*
 * Answers, for a character that pdfTeX's fonts lack, what the LuaTeX form of a run needs to know,
 * using two sorted range tables and utf8proc. Of and GlyphBound both look the code up in
 * kLuaGlyphs, the measured coverage, so an uncovered character gets none from one and 0 from the
 * other; only a covered character is then placed in a script block. Attaches decides from joiner
 * ranges and the Unicode category, with no table of its own. Inside maps a script to where a run
 * too wide for its room may break.
 */
#include "latex/LuaScript.h"

#include <utf8proc.h>

#include "latex/CharacterRange.h"
#include "latex/LuaGlyphs.h"

namespace {

// The blocks of the scripts that the letter form of a run shapes or breaks
// in a way of their own, or that a run keeps apart from its neighbours;
// every other covered character is `other`. Sorted.
struct ScriptBlock {
    char32_t first, last;
    WritingScript script;
};
// A script may take several rows (Arabic has five), and the rows neither overlap nor need to be
// contiguous: a covered character that falls in a gap between rows, such as U+1400, gets other.
constexpr ScriptBlock kScriptBlocks[] = {
    {0x0530, 0x058F, WritingScript::armenian},
    {0x0590, 0x05FF, WritingScript::hebrew},
    {0x0600, 0x06FF, WritingScript::arabic},
    {0x0700, 0x074F, WritingScript::syriac},
    {0x0750, 0x077F, WritingScript::arabic},
    {0x0780, 0x07BF, WritingScript::thaana},
    {0x0860, 0x08FF, WritingScript::arabic},
    {0x0900, 0x097F, WritingScript::devanagari},
    {0x0980, 0x09FF, WritingScript::bengali},
    {0x0A00, 0x0A7F, WritingScript::gurmukhi},
    {0x0A80, 0x0AFF, WritingScript::gujarati},
    {0x0B00, 0x0B7F, WritingScript::oriya},
    {0x0B80, 0x0BFF, WritingScript::tamil},
    {0x0C00, 0x0C7F, WritingScript::telugu},
    {0x0C80, 0x0CFF, WritingScript::kannada},
    {0x0D00, 0x0D7F, WritingScript::malayalam},
    {0x0D80, 0x0DFF, WritingScript::sinhala},
    {0x0E00, 0x0E7F, WritingScript::thai},
    {0x0E80, 0x0EFF, WritingScript::lao},
    {0x0F00, 0x0FFF, WritingScript::tibetan},
    {0x1000, 0x109F, WritingScript::myanmar},
    {0x10A0, 0x10FF, WritingScript::georgian},
    {0x1100, 0x11FF, WritingScript::hangul},
    {0x1200, 0x139F, WritingScript::ethiopic},
    {0x1780, 0x17FF, WritingScript::khmer},
    {0x19E0, 0x19FF, WritingScript::khmer},
    {0x1C90, 0x1CBF, WritingScript::georgian},
    {0x2D00, 0x2D2F, WritingScript::georgian},
    {0x2D80, 0x2DDF, WritingScript::ethiopic},
    {0x2E80, 0x2FDF, WritingScript::cjk},
    {0x3000, 0x303F, WritingScript::cjk},
    {0x3040, 0x30FF, WritingScript::cjk},
    {0x3130, 0x318F, WritingScript::hangul},
    {0x3190, 0x31FF, WritingScript::cjk},
    {0x3200, 0x33FF, WritingScript::cjk},
    {0x3400, 0x4DBF, WritingScript::cjk},
    {0x4E00, 0x9FFF, WritingScript::cjk},
    {0xA8E0, 0xA8FF, WritingScript::devanagari},
    {0xA960, 0xA97F, WritingScript::hangul},
    {0xA9E0, 0xA9FF, WritingScript::myanmar},
    {0xAA60, 0xAA7F, WritingScript::myanmar},
    {0xAB00, 0xAB2F, WritingScript::ethiopic},
    {0xAC00, 0xD7FF, WritingScript::hangul},
    {0xF900, 0xFAFF, WritingScript::cjk},
    {0xFB13, 0xFB17, WritingScript::armenian},
    {0xFB1D, 0xFB4F, WritingScript::hebrew},
    {0xFB50, 0xFDFF, WritingScript::arabic},
    {0xFE30, 0xFE4F, WritingScript::cjk},
    {0xFE70, 0xFEFF, WritingScript::arabic},
    {0xFF00, 0xFFEF, WritingScript::cjk},
    {0x20000, 0x3FFFF, WritingScript::cjk},
};

// The joiners and selectors that shape the characters around them and
// print nothing of their own.
constexpr CharacterRange kJoiners[] = {
    {0x200C, 0x200D},
    {0xFE00, 0xFE0F},
    {0xE0020, 0xE007F},
    {0xE0100, 0xE01EF},
};

}  // namespace

WritingScript LuaScript::Of(char32_t code)
{
    // Coverage is tested first, so a code inside a script block that no LuaTeX font covers is none
    // rather than that block's script; the block table alone never makes a character printable.
    if (!RangeOf(code, kLuaGlyphs))
        return WritingScript::none;
    const ScriptBlock* block = RangeOf(code, kScriptBlocks);
    return block ? block->script : WritingScript::other;
}

bool LuaScript::Attaches(char32_t code)
{
    // The zero-width joiner and non-joiner and the tag characters are format characters, not
    // marks, so the category test below would miss them.
    if (InRanges(code, kJoiners))
        return true;
    // Nonspacing, spacing and enclosing combining marks of any script attach, whatever block they
    // sit in.
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

std::uint32_t LuaScript::GlyphBound(char32_t code)
{
    const LuaGlyphRange* range = RangeOf(code, kLuaGlyphs);
    // Same lookup as Of's coverage test, so a code that Of reports as none gets 0 here.
    return range ? range->width : 0;
}

LuaScript::Breaks LuaScript::Inside(WritingScript script)
{
    switch (script) {
    case WritingScript::arabic:
    case WritingScript::syriac:
    case WritingScript::thaana:
    case WritingScript::devanagari:
    case WritingScript::bengali:
    case WritingScript::gurmukhi:
    case WritingScript::gujarati:
    case WritingScript::oriya:
    case WritingScript::tamil:
    case WritingScript::telugu:
    case WritingScript::kannada:
    case WritingScript::malayalam:
    case WritingScript::sinhala:
    case WritingScript::tibetan: return Breaks::never;
    case WritingScript::thai:
    case WritingScript::lao:
    case WritingScript::khmer:
    case WritingScript::myanmar: return Breaks::clusters_shaped;
    // Every script not listed above falls through to this default, including cjk, hangul, hebrew,
    // armenian, georgian, ethiopic, other and none, so a new WritingScript value breaks between
    // clusters unless a case is added for it.
    default: break;
    }
    return Breaks::clusters;
}
