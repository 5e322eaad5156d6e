#ifndef LATEX_LUASCRIPT_H
#define LATEX_LUASCRIPT_H

#include <cstdint>

#include "latex/WritingScript.h"

// The characters beyond pdfTeX's fonts that a LuaTeX run of the document
// prints, as measured from its fonts (latex/LuaGlyphs.h): which script each
// belongs to, how wide it may be set, and where a run of them may break.
class LuaScript {
public:
    // The script of `code`, a character that pdfTeX's fonts lack, where
    // a LuaTeX font covers it; none where no font does.
    static WritingScript Of(char32_t code);

    // Whether `code` belongs to the character before it rather than to a
    // script of its own: a combining mark of every script, a joiner, a
    // non-joiner, a variation selector or a tag. It takes that character's
    // run, so that the engine shapes them together.
    static bool Attaches(char32_t code);

    // An upper bound of the width of the glyph of `code` as the plant
    // table's 9 pt fonts set it, in thousandths of a point; 0 for a
    // character no font covers.
    static std::uint32_t GlyphBound(char32_t code);

    // Where the letter form of a run too wide for its room may break.
    enum class Breaks {
        // Between grapheme clusters, at a cost, as any other letters do.
        clusters,
        // Between grapheme clusters, through a break that keeps the shaping
        // of the letters around it: the word has no blanks and no breaks of
        // its own (Thai, Lao, Khmer, Myanmar).
        clusters_shaped,
        // Nowhere: any break between the letters of the word would stop the
        // engine joining them (Arabic, the Indic scripts).
        never,
    };
    static Breaks Inside(WritingScript script);

    // Whether `script` is one that only the LuaTeX run prints as letters.
    static bool OnlyLua(WritingScript script) { return script > WritingScript::vietnamese; }
};

#endif
