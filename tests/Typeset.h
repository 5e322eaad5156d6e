#ifndef TESTS_TYPESET_H
#define TESTS_TYPESET_H

#include <string>
#include <vector>

#include "ScratchRun.h"

// One run of a TeX engine over a document in a scratch directory, as users
// run it ("pdflatex wynik.tex", "lualatex wynik.tex": one run, in errorstop
// mode with no input, so that the first error stops it), and what it made.

enum class Engine { pdflatex, lualatex };

const char* EngineName(Engine engine);

// What `engine` lacks here to typeset wynik.tex, for a test's skip message,
// or empty: the engine itself, pdftotext and pdffonts; for LuaLaTeX also
// Latin Modern's OpenType files and every font of the fallback chain
// (ScriptFonts).
std::string MissingForTypesetting(Engine engine);

struct Typeset {
    int status = -1;
    std::string log;  // the engine's log
    std::string text;  // pdftotext -enc UTF-8
    std::string raw;  // pdftotext -raw -enc UTF-8: in the order of the page's content
    std::string fonts;  // pdffonts
};

// Typesets `name`.tex in `run`'s directory with `engine`, passing `before`
// as TeX code ahead of the file ("\def\CatalogCurrency{£}") where it is not
// empty, and reads the PDF back.
Typeset TypesetDocument(ScratchRun& run, Engine engine, const std::string& name = "wynik", const std::string& before = "");

// The run ended with status 0; its log holds no overfull box wider than 1 pt
// and no "Missing character"; the PDF has no Type 3 font.
void ExpectSoundTypesetting(const Typeset& typeset);

// The converter's own preamble (Preamble::Text) around `body`: a whole
// document as wynik.tex is, whose body is written by hand.
std::string DocumentAround(const std::string& body);

// Text as read back for comparing: Unicode's compatibility composition
// (NFKC: Arabic's presentation forms as its letters), without the marks
// and embeddings that set the direction of a run, and, with `squeezed`,
// without whitespace.
std::string ReadBackForm(const std::string& text, bool squeezed = true);

// The times `part` occurs in `text`, not overlapping.
int CountOf(const std::string& text, const std::string& part);

// The widths that the log of a run holds as lines "W name width", in
// points: what a document's \typeout wrote of the boxes it measured.
double LoggedWidth(const std::string& log, const std::string& name);

#endif
