#include "latex/Preamble.h"

#include "latex/CjkFonts.h"
#include "latex/FieldTable.h"
#include "latex/LatexText.h"
#include "latex/ScriptFonts.h"

namespace {

// A \newcommand for each field's macro, in the order of the plants', the
// foods' and the books' fields; a macro that several kinds share (PRICE)
// is defined where it first appears.
std::string FieldMacros()
{
    std::string lines;
    auto define = [&lines](const auto& rows) {
        for (const FieldTable::Row& row : rows) {
            if (!row.macro)
                continue;
            const std::string command = std::string("\\newcommand{\\") + row.element + "}";
            if (lines.find(command) != std::string::npos)
                continue;
            lines += command + "[1]{" + row.macro + "}\n";
        }
    };
    define(FieldTable::kPlant);
    define(FieldTable::kFood);
    define(FieldTable::kBook);
    return lines;
}

// The record macros. A food's or a book's line prints each field that has
// a value, with its label, and the punctuation between those it prints: a
// missing field is an empty argument, an empty one its macro with an empty
// argument ("\GENER{}", "\DATEtext{}{}{}"), told apart by taking the macro
// off. A full stop after a value is left out where the value ends a
// sentence of its own, which the converter marks with \HASSTOP at its end:
// each field's value resets the mark before it prints. A date prints the
// parts it has, a full stop between each two.
constexpr const char* kRecordMacros
    = "\\makeatletter\n"
      "\\long\\def\\IFblank#1{\\if\\relax\\detokenize{#1}\\relax\\expandafter\\@firstoftwo\\else"
      "\\expandafter\\@secondoftwo\\fi}\n"
      "\\long\\def\\IFfield#1{\\IFblank{#1}{\\@secondoftwo}{\\IF@value#1}}\n"
      "\\long\\def\\IF@value#1#2{\\IFblank{#2}{\\@secondoftwo}{\\@firstoftwo}}\n"
      "\\long\\def\\IFdate#1{\\IFblank{#1}{\\@secondoftwo}{\\IF@date#1}}\n"
      "\\long\\def\\IF@date#1#2#3#4{\\IFblank{#2#3#4}{\\@secondoftwo}{\\@firstoftwo}}\n"
      "\\def\\STOP{\\LIST@stop}\\def\\LIST@stop{.}\\newcommand{\\HASSTOP}{\\global\\let\\LIST@stop\\@empty}\n"
      // \LIST@put\IFfield{field}{label}{after}: the field with its label,
      // after what the field before it left to print before the next.
      "\\newif\\ifLIST@any\n"
      "\\long\\def\\LIST@put#1#2#3#4{#1{#2}{\\ifLIST@any\\LIST@after\\space\\fi\\gdef\\LIST@stop{.}#3{#2}\\LIST@anytrue"
      "\\def\\LIST@after{#4}}{}}\n"
      "\\newcommand{\\Food}[4]{\\LIST@anyfalse\\LIST@put\\IFfield{#1}{}{,}\\LIST@put\\IFfield{#4}{}{,}"
      "\\LIST@put\\IFfield{#2}{Price: }{}\\ifLIST@any\\STOP\\fi"
      "\\IFfield{#3}{\\begin{center}{#3}\\end{center}}{}}\n"
      "\\newcommand{\\Book}[5]{$\\mkern-25mu$\\LIST@anyfalse\\LIST@put\\IFfield{#1}{}{\\IFfield{#2}{,}{\\STOP}}"
      "\\LIST@put\\IFfield{#2}{}{\\STOP}\\LIST@put\\IFfield{#3}{Thematic category: }{\\STOP}"
      "\\LIST@put\\IFdate{#5}{Purchased on: }{\\STOP}\\LIST@put\\IFfield{#4}{Price: }{}\\ifLIST@any\\STOP\\fi}\n"
      "\\long\\def\\DATE@parts#1#2#3{\\let\\DATE@stop\\@empty\\DATE@part{#1}\\DATE@part{#2}\\DATE@part{#3}}\n"
      "\\long\\def\\DATE@part#1{\\IFblank{#1}{}{\\DATE@stop{#1}\\def\\DATE@stop{.}}}\n"
      "\\newcommand{\\DATE}[3]{\\DATE@parts{#1}{{\\uppercase\\expandafter{\\romannumeral #2\\relax}}}{#3}}\n"
      // A month that is no number the roman numerals can show is printed
      // as written.
      "\\newcommand{\\DATEtext}[3]{\\DATE@parts{#1}{#2}{#3}}\n"
      "\\makeatother\n";

// LuaTeX's fonts: Latin Modern's OpenType files of the 10 pt design at
// every size, whose widths are those of the Computer Modern fonts the
// converter measured (fontspec's "Latin Modern Roman" picks a design per
// size, 2.8 % wider at 9 pt), shaped by HarfBuzz, without TeX's ligatures
// (which an empty group does not break in LuaTeX: the escapes that keep
// "''", ",," or "!`" apart for pdfTeX would not) and without "fi", "fl"
// and their kin (HarfBuzz names a glyph's text once per font: where a
// value holds the character "ﬁ", every "fi" would read back as it; the
// converter measures the letters apart anyway), with a fallback chain for
// every character they lack (ScriptFonts), one chain for each of the upright,
// bold, italic and bold italic faces; babel's basic bidirectional algorithm,
// which sets right-to-left runs right to left and orders words across
// blanks; Polish hyphenation. With SOURCE_DATE_EPOCH set, the PDF's trailer
// ID is made from it and the document, so that the same document gives the
// same bytes in any directory.
std::string LuaTeXFonts()
{
    return "\\ifPDFTeX\\else\n"
           "\\usepackage{fontspec}\n"
           "\\directlua{CatalogFonts = {\n"
        + ScriptFonts::LuaTable()
        + "}\n"
          "for face = 1, 4 do\n"
          "  local chain = {}\n"
          "  for i, font in ipairs(CatalogFonts) do\n"
          "    chain[i] = 'file:' .. font[face + 1] .. ':mode=harf;' .. (font[6] == '' and '' or 'script=' .. font[6] .. ';')\n"
          "  end\n"
          "  luaotfload.add_fallback('catalog' .. face, chain)\n"
          "end}\n"
          "\\setmainfont{lmroman10-regular.otf}[Renderer=HarfBuzz, Ligatures={TeXOff, CommonOff}, BoldFont=lmroman10-bold.otf, "
          "ItalicFont=lmroman10-italic.otf, BoldItalicFont=lmroman10-bolditalic.otf, "
          "SlantedFont=lmromanslant10-regular.otf, BoldSlantedFont=lmromanslant10-bold.otf, "
          "SmallCapsFont=lmromancaps10-regular.otf,\n"
          "  UprightFeatures={RawFeature={fallback=catalog1}}, BoldFeatures={RawFeature={fallback=catalog2}}, "
          "ItalicFeatures={RawFeature={fallback=catalog3}}, BoldItalicFeatures={RawFeature={fallback=catalog4}},\n"
          "  SlantedFeatures={RawFeature={fallback=catalog3}}, BoldSlantedFeatures={RawFeature={fallback=catalog4}}, "
          "SmallCapsFeatures={RawFeature={fallback=catalog1}}]\n"
          "\\setmonofont{lmmono10-regular.otf}[Renderer=HarfBuzz, RawFeature={fallback=catalog1}]\n"
          "\\usepackage[bidi=basic]{babel} \\babelprovide[import, main]{polish}\n"
          // The section heads' "--" is the en dash.
          "\\makeatletter\\renewcommand\\section{\\@startsection{section}{1}{\\z@}{-3.5ex \\@plus -1ex \\@minus -.2ex}"
          "{2.3ex \\@plus.2ex}{\\normalfont\\Large\\bfseries\\addfontfeatures{Ligatures=TeX}}}\\makeatother\n"
          "\\directlua{local epoch = os.getenv('SOURCE_DATE_EPOCH')\n"
          "if epoch then\n"
          "  local document = io.open(status.filename, 'rb')\n"
          "  local text = document and document:read('*a') or ''\n"
          "  if document then document:close() end\n"
          "  local id = md5.sumhexa(epoch .. text)\n"
          "  pdf.settrailerid('[<' .. id .. '> <' .. id .. '>]')\n"
          "end}\n"
          "\\fi\n";
}

// LuaTeX's forms of the runs that pdfTeX sets in fonts of their own or as
// placeholders: it prints their letters through the main font and its
// fallbacks, Chinese and Japanese in Noto Serif CJK's simplified Chinese,
// traditional Chinese and Japanese faces, medium and upright in every field
// as under pdfTeX, in luaotfload's node mode, which names each glyph's text
// by the character it was set for (HarfBuzz's by the first one: "金" would
// read back as the compatibility ideograph U+F90A); a character that pdfTeX builds or names wrongly as itself,
// since the OpenType fonts name each glyph's text; and the euro sign as
// Latin Modern's, which reads back as "€" where eurosym's reads as "e".
std::string LuaTeXRuns()
{
    std::string families;
    for (CjkFonts::Family family : CjkFonts::kFamilies) {
        // The collection's faces: 0 Japanese, 2 simplified, 3 traditional
        // Chinese.
        const char* index = family == CjkFonts::Family::gbsn ? "2" : family == CjkFonts::Family::bsmi ? "3" : "0";
        families.append("\\newfontfamily{\\Cjk@").append(CjkFonts::Name(family)).append("}{NotoSerifCJK-Regular.ttc}");
        families.append("[FontIndex=").append(index).append("]\n");
    }
    return "\\newcommand{\\Cyr}[2]{#1}\\newcommand{\\Grk}[2]{#1}\\newcommand{\\Viet}[2]{#1}\\newcommand{\\AT}[2]{#2}\n"
           "\\renewcommand{\\euro}{\\char\"20AC\\relax}\n"
           "\\makeatletter\n"
        + families
        + "\\newcommand{\\Cjk}[3]{{\\fontseries{m}\\fontshape{n}\\selectfont\\csname Cjk@#1\\endcsname #2}}\n"
          "\\makeatother\n";
}

std::string MakeText(const std::string& field_macros, const std::string& cjk_runs, bool with_luatex)
{
    const std::string margin = std::to_string(Preamble::kMarginMillimetres);
    const std::string separation = std::to_string(Preamble::kColumnSeparation);
    return "\\documentclass{article}\n"
           "\\usepackage{eurosym} \\usepackage{amsmath,amsthm,amssymb} \\usepackage{longtable,array} "
           "\\usepackage[a4paper,margin="
        + margin
        + "mm]{geometry}\n"
          // The whole document is set in the T1 encoding, whose fonts hold
          // the accented Latin letters whole: they read back from the PDF as
          // the letters they are, and words holding them still hyphenate.
          "\\usepackage[T1]{polski} \\usepackage[utf8]{inputenc}\n"
          // One document for pdflatex and lualatex: what differs between
          // them, the preamble chooses by testing the engine.
          "\\usepackage{iftex}\n"
        + (with_luatex ? LuaTeXFonts() : "") + field_macros
        + // The plant table's columns are sized for this type size and
          // these gaps.
          "\\AddToHook{env/longtable/begin}{\\small}\n"
          "\\setlength{\\tabcolsep}{"
        + separation
        + "pt}\n"
          // A zone that is no number the roman numerals can show is
          // printed as written.
          "\\newcommand{\\ZONEtext}[1]{\\textbf{#1}}\n"
          // Where a word is too wide for its column or line, the converter
          // lets it break between any two characters: freely after a
          // hyphen, a slash, an underscore or a full stop, at a cost
          // elsewhere. The little stretch lets a justified line still fill.
          "\\newskip\\BRKskip \\BRKskip=0pt plus 1pt\n"
          "\\newcommand{\\BRK}{\\penalty300\\hskip\\BRKskip}\n"
          "\\newcommand{\\BRKz}{\\penalty0\\hskip\\BRKskip}\n"
          // Between the grapheme clusters of a long word that LuaTeX shapes
          // (Thai, Lao, Khmer, Myanmar), a place to break at the cost of
          // \\BRK that leaves the word one run: an empty discretionary,
          // where a penalty or glue would end the shaping. pdfTeX never
          // sees one (it prints the placeholders).
          "\\ifPDFTeX\\newcommand{\\BRKc}{\\BRK}\\else\\newcommand{\\BRKc}{\\discretionary penalty300 {}{}{}}\\fi\n"
          // Where a paragraph of the lists holds too few places to break
          // for its lines to fill (a run of placeholders, a word broken
          // only between its characters, a word TeX cannot hyphenate after
          // a straight quote from the text companion font or in the genre's
          // Fraktur), TeX may leave lines short rather than let one run
          // past the edge.
          "\\setlength{\\emergencystretch}{0.5\\linewidth}\n"
          // A word too long for TeX's memory to hold a break after every
          // character breaks only where lines would end, each line filled
          // out by a blank that cancels out where it does not break.
          "\\newskip\\BRKfilskip \\BRKfilskip=0pt plus 1fil\n"
          "\\newcommand{\\BRKfil}{\\hskip\\BRKfilskip\\penalty0\\hskip-\\BRKfilskip}\n"
          // A price that names its own currency is printed as written.
          "\\newcommand{\\PRICEtext}[1]{{#1}}\n"
          // A bare amount's currency, the euro sign unless a definition
          // given before the document names another
          // ("\\def\\CatalogCurrency{£}\\input{wynik}").
          "\\providecommand{\\CatalogCurrency}{\\euro}\n"
          // A run of letters that pdflatex's fonts lack, written in both
          // forms, \\Script{letters}{placeholders}: LuaTeX prints the
          // letters through its fonts, pdfTeX the placeholders.
          "\\ifPDFTeX\\newcommand{\\Script}[2]{#2}\\else\\newcommand{\\Script}[2]{#1}\\fi\n"
          // What follows up to its \\fi is pdfTeX's alone: LuaTeX reads
          // UTF-8 itself, finds every glyph's text in its OpenType fonts, and
          // has its own \\Cyr, \\Grk, \\Viet, \\Cjk and \\AT (LuaTeXRuns).
          "\\ifPDFTeX\n"
          // \PRICE's euro sign is the glyph "e" of eurosym's fonts: it is
          // read as the euro sign when the PDF's text is searched or copied.
          "\\input{glyphtounicode}\\pdfgentounicode=1\n"
          "\\pdfglyphtounicode{tfm:feymr10/e}{20AC}\\pdfglyphtounicode{tfm:feybr10/e}{20AC}"
          "\\pdfglyphtounicode{tfm:feymo10/e}{20AC}\\pdfglyphtounicode{tfm:feybo10/e}{20AC}\n"
          // The genre's Fraktur font has no hyphen: a word it hyphenates at a
          // line end ends in its minus sign, which reads as a hyphen, the
          // only use the document makes of it.
          "\\pdfglyphtounicode{tfm:eufm10/minus}{002D}\\pdfglyphtounicode{tfm:eufm7/minus}{002D}"
          "\\pdfglyphtounicode{tfm:eufm5/minus}{002D}\n"
          // polski makes the bytes D3 and F3 letters, for Latin-2 input;
          // in UTF-8 they lead characters (U+04C0 to U+04FF among them),
          // which inputenc must read whole.
          "\\catcode\"D3=13 \\catcode\"F3=13\n"
        + cjk_runs +
          // A run of Cyrillic or Greek letters is written in both forms,
          // \Cyr{letters}{placeholders}: set in its own font encoding where
          // TeX has it (texlive-lang-cyrillic, texlive-lang-greek), as the
          // placeholders where it has not. The Cyrillic fonts and the text
          // companion font of a value's euro sign are declared at their
          // 10 pt design for every size, which cm-super-minimal has as
          // Type 1, so that nothing is made as a bitmap.
          "\\makeatletter\n"
          "\\IfFileExists{t2aenc.def}{\\input{t2aenc.def}\\newcommand{\\Cyr}[2]{{\\fontencoding{T2A}\\selectfont ##1}}%\n"
          "  \\DeclareFontFamily{T2A}{cmr}{}%\n"
          "  \\def\\@tempa##1##2##3{\\DeclareFontShape{T2A}{cmr}{##1}{##2}{<->##31000}{}}%\n"
          "  \\@tempa{m}{n}{larm}\\@tempa{m}{sl}{lasl}\\@tempa{m}{it}{lati}\\@tempa{m}{sc}{lacc}\\@tempa{bx}{n}{labx}%\n"
          "  \\@tempa{b}{n}{larb}\\@tempa{bx}{it}{labi}\\@tempa{bx}{sl}{labl}\\@tempa{bx}{sc}{laxc}\\@tempa{m}{ui}{laui}}%\n"
          " {\\newcommand{\\Cyr}[2]{##2}}\n"
          "\\IfFileExists{lgrenc.def}{\\input{lgrenc.def}\\newcommand{\\Grk}[2]{{\\fontencoding{LGR}\\selectfont ##1}}}"
          "{\\newcommand{\\Grk}[2]{##2}}\n"
          "\\DeclareFontFamily{TS1}{cmr}{\\hyphenchar\\font\\m@ne}\n"
          "\\def\\@tempa#1#2#3{\\DeclareFontShape{TS1}{cmr}{#1}{#2}{<->#31000}{}}\n"
          "\\@tempa{m}{n}{tcrm}\\@tempa{m}{sl}{tcsl}\\@tempa{m}{it}{tcti}\\@tempa{bx}{n}{tcbx}\\@tempa{b}{n}{tcrb}"
          "\\@tempa{bx}{it}{tcbi}\\@tempa{bx}{sl}{tcbl}\\@tempa{m}{ui}{tcui}\n"
          // The T1 fonts, like the text companion fonts, are declared at
          // their 10 pt design for every size.
          "\\DeclareFontFamily{T1}{cmr}{}\n"
          "\\def\\@tempa#1#2#3{\\DeclareFontShape{T1}{cmr}{#1}{#2}{<->#31000}{}}\n"
          "\\@tempa{m}{n}{ecrm}\\@tempa{m}{sl}{ecsl}\\@tempa{m}{it}{ecti}\\@tempa{m}{sc}{eccc}\\@tempa{bx}{n}{ecbx}"
          "\\@tempa{b}{n}{ecrb}\\@tempa{bx}{it}{ecbi}\\@tempa{bx}{sl}{ecbl}\\@tempa{bx}{sc}{ecxc}\\@tempa{m}{ui}{ecui}\n"
          "\\DeclareFontFamily{T1}{cmtt}{\\hyphenchar\\font\\m@ne}\\DeclareFontShape{T1}{cmtt}{m}{n}{<->ectt1000}{}\n"
          // Characters that catalogs paste and that UTF-8 input leaves
          // undefined: the minus sign, the primes, the check mark, the
          // guarani sign; and Unicode's spaces as blanks of their widths,
          // those that forbid a break (figure space, narrow no-break space)
          // with \\nobreak, the zero-width space as a place to break only,
          // the word joiner as a place not to.
          "\\DeclareUnicodeCharacter{2212}{\\textminus}\\DeclareUnicodeCharacter{2032}{\\ensuremath{{}^{\\prime}}}"
          "\\DeclareUnicodeCharacter{2033}{\\ensuremath{{}^{\\prime\\prime}}}\\DeclareUnicodeCharacter{2713}{\\checkmark}"
          "\\DeclareUnicodeCharacter{20B2}{\\textguarani}\n"
          "\\def\\@tempa#1#2{\\DeclareUnicodeCharacter{#1}{\\hskip#2\\relax}}\n"
          "\\@tempa{2000}{.5em}\\@tempa{2001}{1em}\\@tempa{2002}{.5em}\\@tempa{2003}{1em}\\@tempa{2004}{.3333em}"
          "\\@tempa{2005}{.25em}\\@tempa{2006}{.1667em}\\@tempa{2008}{\\fontcharwd\\font`.}\\@tempa{2009}{.1667em}"
          "\\@tempa{200A}{.0833em}\\@tempa{205F}{.2222em}\\@tempa{200B}{0pt}\n"
          "\\DeclareUnicodeCharacter{2007}{\\nobreak\\hskip\\fontcharwd\\font`0\\relax}"
          "\\DeclareUnicodeCharacter{202F}{\\nobreak\\hskip.1667em\\relax}\\DeclareUnicodeCharacter{2060}{\\nobreak}\n"
          // A run of Vietnamese letters that the T1 fonts lack is written in
          // both forms too, \Viet{letters}{placeholders}: set in the T5
          // encoding where TeX has it (texlive-lang-other), as the
          // placeholders where it has not. Its fonts are declared at their
          // 10 pt design for every size, the only one with every shape as
          // Type 1.
          "\\IfFileExists{t5enc.def}{\\input{t5enc.def}\\newcommand{\\Viet}[2]{{\\fontencoding{T5}\\selectfont ##1}}%\n"
          "  \\DeclareFontFamily{T5}{cmr}{}%\n"
          "  \\def\\@tempa##1##2##3{\\DeclareFontShape{T5}{cmr}{##1}{##2}{<->##310}{}}%\n"
          "  \\@tempa{m}{n}{vnr}\\@tempa{m}{sl}{vnsl}\\@tempa{m}{it}{vnti}\\@tempa{m}{sc}{vncsc}\\@tempa{bx}{n}{vnbx}%\n"
          "  \\@tempa{b}{n}{vnb}\\@tempa{bx}{it}{vnbxti}\\@tempa{bx}{sl}{vnbxsl}}%\n"
          " {\\newcommand{\\Viet}[2]{##2}}\n"
          "\\fi\n"
          // Symbols that catalogs paste, from the fonts the document has
          // anyway: relations, operators and arrows from the math fonts,
          // squares from the AMS symbols, stars, card suits, the filled
          // circle and diamond from the dingbats (the math fonts' suits are
          // hollow), the diameter sign from wasy; the degree Fahrenheit and
          // the vulgar fractions built from their parts.
          "\\newcommand{\\SYMding}[1]{{\\usefont{U}{pzd}{m}{n}\\char#1}}\n"
          "\\newcommand{\\SYMfrac}[2]{\\textsuperscript{#1}\\textfractionsolidus\\textsubscript{#2}}\n"
          "\\ifPDFTeX\n"
          "\\def\\@tempa#1#2{\\DeclareUnicodeCharacter{#1}{\\ensuremath{#2}}}\n"
          "\\@tempa{2264}{\\leq}\\@tempa{2265}{\\geq}\\@tempa{2260}{\\neq}\\@tempa{2248}{\\approx}\\@tempa{221E}{\\infty}"
          "\\@tempa{221A}{\\surd}\\@tempa{2213}{\\mp}\\@tempa{2261}{\\equiv}\\@tempa{223C}{\\sim}\\@tempa{2208}{\\in}"
          "\\@tempa{2209}{\\notin}\\@tempa{2205}{\\emptyset}\\@tempa{2206}{\\Delta}\\@tempa{2211}{\\sum}"
          "\\@tempa{21D2}{\\Rightarrow}\\@tempa{21D4}{\\Leftrightarrow}\\@tempa{25A0}{\\blacksquare}\\@tempa{25A1}{\\square}\n"
          "\\def\\@tempa#1#2{\\DeclareUnicodeCharacter{#1}{\\SYMding{#2}}}\n"
          "\\@tempa{2605}{72}\\@tempa{2606}{73}\\@tempa{2663}{168}\\@tempa{2666}{169}\\@tempa{2665}{170}\\@tempa{2660}{171}"
          "\\@tempa{25CF}{108}\\@tempa{25C6}{117}\n"
          "\\DeclareUnicodeCharacter{2300}{{\\usefont{U}{wasy}{m}{n}\\char31}}\\DeclareUnicodeCharacter{2109}{\\textdegree F}\n"
          "\\def\\@tempa#1#2#3{\\DeclareUnicodeCharacter{#1}{\\SYMfrac{#2}{#3}}}\n"
          "\\@tempa{2150}{1}{7}\\@tempa{2151}{1}{9}\\@tempa{2152}{1}{10}\\@tempa{2153}{1}{3}\\@tempa{2154}{2}{3}"
          "\\@tempa{2155}{1}{5}\\@tempa{2156}{2}{5}\\@tempa{2157}{3}{5}\\@tempa{2158}{4}{5}\\@tempa{2159}{1}{6}"
          "\\@tempa{215A}{5}{6}\\@tempa{215B}{1}{8}\\@tempa{215C}{3}{8}\\@tempa{215D}{5}{8}\\@tempa{215E}{7}{8}\n"
          "\\makeatother\n"
          // A letter that its font builds from an accent and a letter (a
          // Greek capital with a breathing mark, a letter with a comma
          // below, "ō"), a glyph named after another character, or one that
          // a ligature would join with the next ("‘‘"), reads as the
          // character it is. A PDF reader places the span's text from its
          // first glyph to its last, so the span starts and ends with T1's
          // empty, zero-width glyph on the baseline: an accent drawn first
          // or last would set the text off its line. The character is boxed,
          // so that no line ends inside the span (after a hyphen's glyph),
          // which would read its text on the next line.
          "\\newcommand{\\ATmark}{{\\fontencoding{T1}\\selectfont\\char23}}\n"
          // The span keeps the space factor of what it prints, so that a
          // full stop after it is left out as after the character itself.
          "\\newcount\\ATsf\n"
          "\\newcommand{\\AT}[2]{\\leavevmode\\pdfliteral page{/Span<</ActualText<FEFF#1>>>BDC}\\ATmark"
          "\\hbox{#2\\global\\ATsf=\\spacefactor}\\ATmark\\pdfliteral page{EMC}\\spacefactor=\\ATsf}\n"
          "\\else\n"
        + (with_luatex ? LuaTeXRuns() : "") + "\\fi\n";
}

}  // namespace

const std::string& Preamble::Text()
{
    static const std::string text = MakeText(FieldMacros() + kRecordMacros, Preamble::CjkRuns(), true);
    return text;
}

std::string Preamble::TextWithoutFieldMacros() { return MakeText("", CjkRuns(), false); }

std::string Preamble::CjkRuns()
{
    std::string families;
    for (CjkFonts::Family family : CjkFonts::kFamilies)
        families.append("\\@tempa{").append(CjkFonts::Name(family)).append("}");
    // A run of Chinese or Japanese characters is written in both forms,
    // \Cjk{family}{characters}{placeholders}: set in the CJK package's
    // family where TeX has the package and the family's fonts, as the
    // placeholders where it has not. TeX cannot see a font's metrics or
    // outlines through \IfFileExists, only the family's description.
    // The families have no bold or italic of their own (the package's
    // bold is the face printed thrice over, which reads back garbled):
    // runs are set medium and upright in every field. Where a line may
    // break the converter says, so the package's own glue between
    // characters is dropped. The package redefines eleven of the text
    // companion font's symbols as formulas (the fractions, the
    // superscripts, ¬ ± µ × ÷), whose glyphs read back from the PDF as
    // other characters ("½" as "12", "²" as "2"): the kernel's definitions
    // are kept across its loading, and the symbols print as without it.
    return "\\makeatletter\n"
           "\\def\\Cjk@symbols#1{#1\\textonequarter#1\\textonehalf#1\\textthreequarters#1\\textonesuperior"
           "#1\\texttwosuperior#1\\textthreesuperior#1\\textlnot#1\\textpm#1\\textmu#1\\texttimes#1\\textdiv}\n"
           "\\def\\Cjk@keep#1{\\expandafter\\let\\csname Cjk@kept\\string#1\\endcsname#1}"
           "\\def\\Cjk@restore#1{\\expandafter\\let\\expandafter#1\\csname Cjk@kept\\string#1\\endcsname}\n"
           "\\IfFileExists{CJKutf8.sty}{\\Cjk@symbols\\Cjk@keep\\usepackage{CJKutf8}\\Cjk@symbols\\Cjk@restore"
           "\\def\\@tempa##1{\\IfFileExists{c70##1.fd}{\\@namedef{Cjk@##1}{}}{}}"
        + families
        + "}{}\n"
          "\\newcommand{\\Cjk}[3]{\\@ifundefined{Cjk@#1}{#3}{{\\fontseries{m}\\fontshape{n}\\selectfont"
          "\\begin{CJK}{UTF8}{#1}\\let\\CJKglue\\@empty#2\\end{CJK}}}}\n"
          "\\makeatother\n";
}

void Preamble::Write(std::ostream& out)
{
    const std::string& text = Text();
    WriteBytes(out, text.data(), text.size());
}
