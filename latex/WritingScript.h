#ifndef LATEX_WRITINGSCRIPT_H
#define LATEX_WRITINGSCRIPT_H

// The script of a letter that the document writes in two forms, the letters
// and their placeholders: Cyrillic, Greek and Vietnamese, which pdfTeX sets
// in their own font encodings, and the scripts beyond pdfTeX's fonts that a
// LuaTeX run sets (LuaScript). Consecutive letters of one script form a run.
enum class WritingScript : unsigned char {
    none,
    cyrillic,
    greek,
    vietnamese,
    hangul,
    arabic,
    hebrew,
    syriac,
    thaana,
    thai,
    lao,
    khmer,
    myanmar,
    devanagari,
    bengali,
    gurmukhi,
    gujarati,
    oriya,
    tamil,
    telugu,
    kannada,
    malayalam,
    sinhala,
    tibetan,
    georgian,
    armenian,
    ethiopic,
    cjk,
    // Every other character a LuaTeX font covers: symbols, emoji, letters
    // of the Latin and other alphabets beyond pdfTeX's fonts.
    other,
};

#endif
