// The scripts that pdflatex's fonts lack (Korean, Arabic, Hebrew, Thai, the
// Indic scripts, Georgian, Armenian, Ethiopic, emoji), written as the
// converter writes them, \Script{letters}{placeholders}, in documents made
// of the converter's own preamble and a body written by hand: LuaLaTeX
// prints the letters, joined and shaped, right to left where they are;
// pdflatex prints the placeholders. Skipped where an engine or a font is
// missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <utf8proc.h>

#include "ScratchRun.h"
#include "Typeset.h"

namespace {

std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < text.size();) {
        utf8proc_int32_t code;
        const utf8proc_ssize_t size = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + i),
            static_cast<utf8proc_ssize_t>(text.size() - i), &code);
        if (size <= 0)
            break;
        codes.push_back(static_cast<char32_t>(code));
        i += static_cast<std::size_t>(size);
    }
    return codes;
}

// The placeholders pdflatex prints for `letters`, as the converter writes
// them: "[U+AE40]\BRK [U+CE58]".
std::string Placeholders(const std::string& letters)
{
    std::string placeholders;
    for (char32_t code : CodePoints(letters)) {
        char text[16];
        std::snprintf(text, sizeof text, "[U+%04X]", static_cast<unsigned>(code));
        placeholders += (placeholders.empty() ? "" : "\\BRK ") + std::string(text);
    }
    return placeholders;
}

// `word`'s grapheme clusters with "\BRKc " between them, as the converter
// breaks a long Thai, Lao, Khmer or Myanmar word.
std::string WithClusterBreaks(const std::string& word)
{
    std::string broken;
    utf8proc_int32_t state = 0;
    const std::vector<char32_t> codes = CodePoints(word);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0 && utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(codes[i - 1]),
                         static_cast<utf8proc_int32_t>(codes[i]), &state))
            broken += "\\BRKc ";
        utf8proc_uint8_t bytes[4];
        const utf8proc_ssize_t size = utf8proc_encode_char(static_cast<utf8proc_int32_t>(codes[i]), bytes);
        broken.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    }
    return broken;
}

// A run as the converter writes it: the letters (with `letters_written`
// where they hold break places) and their placeholders.
std::string ScriptRun(const std::string& letters, const std::string& letters_written = "")
{
    return "\\Script{" + (letters_written.empty() ? letters : letters_written) + "}{" + Placeholders(letters) + "}";
}

struct Sample {
    const char* family;
    const char* letters;
};

// One word of each family, each shaped its own way: Hangul syllables,
// Arabic letters that join, Hebrew, Thai with its vowels above and below,
// Devanagari and Bengali conjuncts and vowel signs, Tamil, Georgian,
// Armenian, Ethiopic syllables, two emoji.
const std::vector<Sample> kSamples = {
    {"Korean", "김치"},
    {"Arabic", "كتاب"},
    {"Hebrew", "ספר"},
    {"Thai", "ทุเรียน"},
    {"Devanagari", "हिन्दी"},
    {"Bengali", "বাংলা"},
    {"Tamil", "தமிழ்"},
    {"Georgian", "ქართული"},
    {"Armenian", "Հայերեն"},
    {"Ethiopic", "ኢትዮጵያ"},
    {"emoji", "🌻🍅"},
};

// The body of a document with `run` in every kind of field: a row of the
// plant table (upright, italic, bold, emphasised and upright cells), a
// food (bold name, italic description) and a book (author, title and the
// genre), as the converter writes them.
std::string EveryField(const std::vector<std::string>& runs)
{
    std::string body = "\\section{Plants -- Table}\n\\begin{longtable}{c|";
    for (int column = 0; column < 6; ++column)
        body += ">{\\raggedleft\\arraybackslash}p{62pt}";
    body += "}\n\\makebox[10.28pt]{Nr} & Common & Botanic & Zone & Light & Price & Availabity\\\\\\hline\\endhead\n";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string& run = runs[i];
        body += std::to_string(i + 1) + " & \\COMMON{" + run + "} & \\BOTANICAL{" + run + "} & \\ZONEtext{" + run
            + "} & \\LIGHT{" + run + "} & \\PRICEtext{" + run + "} & \\AVAILABILITY{" + run + "}\\\\\n";
    }
    body += "\\end{longtable}\n\\section{My List of Foods}\n\\begin{enumerate}\n";
    for (const std::string& run : runs)
        body += "\\item\\Food{\\NAME{" + run + "}}{\\PRICE{3}}{\\DESCRIPTION{" + run + "}}{\\CALORIES{2}}\n";
    body += "\\end{enumerate}\n\\section{My Books}\n\\begin{itemize}\n";
    for (const std::string& run : runs)
        body += "\\item[]\\Book{\\AUTHOR{" + run + "}}{\\TITLE{" + run + "}}{\\GENER{Novel\\textnormal{ " + run
            + "}}}{\\PRICE{20}}{\\DATE{24}{12}{2015}}\n";
    return body + "\\end{itemize}\n";
}

// Fields that print a value, in EveryField: six cells, two food fields,
// three book fields.
constexpr int kFieldsPrinted = 11;

class ScriptRuns : public testing::Test {
protected:
    // Skips the test where `engine` cannot typeset.
    void Need(Engine engine)
    {
        const std::string missing = MissingForTypesetting(engine);
        if (!missing.empty())
            GTEST_SKIP() << EngineName(engine) << " cannot typeset here; missing: " << missing;
    }
};

TEST_F(ScriptRuns, EveryFamilyReadsBackInEveryFieldUnderLuaLaTeX)
{
    Need(Engine::lualatex);
    if (IsSkipped())
        return;
    std::vector<std::string> runs;
    for (const Sample& sample : kSamples)
        runs.push_back(ScriptRun(sample.letters));
    ScratchRun run;
    run.WriteFile("wynik.tex", DocumentAround(EveryField(runs)));
    const Typeset typeset = TypesetDocument(run, Engine::lualatex);
    ExpectSoundTypesetting(typeset);
    const std::string text = ReadBackForm(typeset.text);
    for (const Sample& sample : kSamples)
        EXPECT_EQ(CountOf(text, ReadBackForm(sample.letters)), kFieldsPrinted) << sample.family << " in " << text;
    EXPECT_EQ(text.find("[U+"), std::string::npos) << text;
    // Every family's font is embedded, none as Type 3.
    for (const char* font : {"NotoSerifCJKkr", "NotoNaskhArabic", "NotoSerifHebrew", "NotoSerifThai",
             "NotoSerifDevanagari", "NotoSerifBengali", "NotoSerifTamil", "NotoSerifGeorgian", "NotoSerifArmenian",
             "NotoSerifEthiopic", "Symbola"})
        EXPECT_NE(typeset.fonts.find(font), std::string::npos) << font << " not in\n" << typeset.fonts;
}

// The same document under pdflatex: the placeholders, as before.
TEST_F(ScriptRuns, EveryFamilyTypesetsAsPlaceholdersUnderPdflatex)
{
    Need(Engine::pdflatex);
    if (IsSkipped())
        return;
    std::vector<std::string> runs;
    for (const Sample& sample : kSamples)
        runs.push_back(ScriptRun(sample.letters) + "\\BRKc ");
    ScratchRun run;
    run.WriteFile("wynik.tex", DocumentAround(EveryField(runs)));
    const Typeset typeset = TypesetDocument(run, Engine::pdflatex);
    ExpectSoundTypesetting(typeset);
    const std::string text = ReadBackForm(typeset.text);
    for (const Sample& sample : kSamples) {
        std::string placeholders;
        for (char32_t code : CodePoints(sample.letters)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "[U+%04X]", static_cast<unsigned>(code));
            placeholders += hex;
        }
        EXPECT_EQ(CountOf(text, placeholders), kFieldsPrinted) << sample.family << " in " << text;
        EXPECT_EQ(CountOf(text, ReadBackForm(sample.letters)), 0) << sample.family;
    }
}

// Words of a right-to-left script amid Latin ones: each run of one
// direction reads back as written (pdftotext reorders digits and drops
// blanks where the direction changes, so blanks are left out), and the
// words of a right-to-left phrase stand right to left on the page, the
// first word to the right of the second, between the Latin words before
// and after it.
TEST_F(ScriptRuns, RightToLeftPhrasesAmidLatinReadBackInOrder)
{
    Need(Engine::lualatex);
    if (IsSkipped())
        return;
    const std::string body = "\\section{My List of Foods}\n\\begin{enumerate}\n"
                             "\\item\\Food{\\NAME{Green " + ScriptRun("كتاب") + " " + ScriptRun("الطبخ") + " tea}}{\\PRICE{3}}"
                             "{\\DESCRIPTION{Read " + ScriptRun("ספר") + " " + ScriptRun("טוב") + " twice}}{\\CALORIES{2}}\n"
                             "\\end{enumerate}\n";
    ScratchRun run;
    run.WriteFile("wynik.tex", DocumentAround(body));
    const Typeset typeset = TypesetDocument(run, Engine::lualatex);
    ExpectSoundTypesetting(typeset);
    const std::string text = ReadBackForm(typeset.text);
    for (const char* part : {"Green", "كتابالطبخ", "tea", "Read", "ספרטוב", "twice"})
        EXPECT_NE(text.find(ReadBackForm(part)), std::string::npos) << part << " in " << text;

    // The words' places on the page.
    run.Run("pdftotext", {"-bbox", "wynik.pdf", "words.html"});
    const std::string html = run.ReadFile("words.html").value_or("");
    auto left_of = [&html](const std::string& word) {
        for (std::size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
            const std::size_t text_at = html.find('>', at) + 1;
            const std::string found = html.substr(text_at, html.find("</word>", text_at) - text_at);
            if (ReadBackForm(found).find(ReadBackForm(word)) != std::string::npos) {
                const std::size_t x = html.find("xMin=\"", at);
                return std::stod(html.substr(x + 6));
            }
        }
        ADD_FAILURE() << "no word " << word << " in " << html;
        return -1.0;
    };
    // pdftotext gives right-to-left text a word a glyph: each word is found
    // by a letter that only it holds (ك, خ; ס, ט).
    EXPECT_GT(left_of("ك"), left_of("خ"));
    EXPECT_GT(left_of("ס"), left_of("ט"));
    EXPECT_LT(left_of("Green"), left_of("خ"));
    EXPECT_GT(left_of("tea"), left_of("ك"));
    EXPECT_LT(left_of("Read"), left_of("ט"));
    EXPECT_GT(left_of("twice"), left_of("ס"));
}

// A place to break inside a shaped word (\BRKc) keeps it one word: an
// Arabic word keeps its joined forms and a Devanagari conjunct stays one
// glyph, so each is as wide with the break place as without. A penalty (a
// break place as \BRK makes it) splits the shaping: the same word is
// wider, which is what the test would see if \BRKc split it. And Polish
// words hyphenate by Polish rules.
TEST_F(ScriptRuns, BreakPlacesKeepArabicJoinedAndIndicConjunctsWhole)
{
    Need(Engine::lualatex);
    if (IsSkipped())
        return;
    std::string body;
    auto measure = [&body](const std::string& name, const std::string& letters) {
        body += "\\setbox0\\hbox{" + letters + "}\\typeout{^^JW " + name + " \\the\\wd0}\n";
    };
    measure("arabic", ScriptRun("كتاب"));
    measure("arabic-brkc", ScriptRun("كتاب", "ك\\BRKc تا\\BRKc ب"));
    measure("arabic-split", ScriptRun("كتاب", "ك\\BRK تا\\BRK ب"));
    measure("conjunct", ScriptRun("क्षमा"));
    measure("conjunct-brkc", ScriptRun("क्षमा", "क्\\BRKc षमा"));
    measure("conjunct-split", ScriptRun("क्षमा", "क्\\BRK षमा"));
    // Polish words hyphenate by Polish rules, as under pdflatex.
    body += "\\showhyphens{niebezpieczeństwo przeciwwskazania}\n";
    ScratchRun run;
    run.WriteFile("wynik.tex", DocumentAround(body));
    const Typeset typeset = TypesetDocument(run, Engine::lualatex);
    EXPECT_EQ(typeset.status, 0) << typeset.log;
    for (const std::string word : {"arabic", "conjunct"}) {
        const double whole = LoggedWidth(typeset.log, word);
        EXPECT_GT(whole, 1) << word;
        EXPECT_NEAR(LoggedWidth(typeset.log, word + "-brkc"), whole, 0.01) << word;
        EXPECT_GT(std::fabs(LoggedWidth(typeset.log, word + "-split") - whole), 0.5) << word << ": split as joined";
    }
    // The log's lines wrap at 79 bytes.
    for (const char* hyphenated : {"nie-bez-pie-czeń-stwo", "prze-ciw-wska-"})
        EXPECT_NE(typeset.log.find(hyphenated), std::string::npos) << typeset.log;
}

// A long Thai word breaks between its grapheme clusters in a narrow column
// (at \BRKc, where nothing better is), with no overfull box, and reads back
// whole; the same word without break places runs past its column, which is
// how the test would see them missing. An Arabic word in a narrow column
// stays whole.
TEST_F(ScriptRuns, LongThaiWordBreaksInANarrowColumn)
{
    Need(Engine::lualatex);
    if (IsSkipped())
        return;
    const std::string thai = "ทุเรียนหมอนทองทุเรียนก้านยาว";
    auto table = [](const std::string& cell) {
        return "\\begin{longtable}{c|>{\\raggedleft\\arraybackslash}p{40pt}}\n1 & \\COMMON{" + cell
            + "}\\\\\n\\end{longtable}\n";
    };
    ScratchRun run;
    run.WriteFile("wynik.tex", DocumentAround(table(ScriptRun(thai, WithClusterBreaks(thai))) + table(ScriptRun("الطبخ"))));
    const Typeset typeset = TypesetDocument(run, Engine::lualatex);
    ExpectSoundTypesetting(typeset);
    const std::string raw = ReadBackForm(typeset.raw);
    EXPECT_NE(raw.find(ReadBackForm(thai)), std::string::npos) << raw;
    EXPECT_NE(raw.find(ReadBackForm("الطبخ")), std::string::npos) << raw;
    EXPECT_EQ(raw.find('-'), std::string::npos) << raw;
    // Broken into lines: more than one line of the column.
    EXPECT_GE(std::count(typeset.raw.begin(), typeset.raw.end(), '\n'), 3) << typeset.raw;

    run.WriteFile("wynik.tex", DocumentAround(table(ScriptRun(thai))));
    const Typeset unbroken = TypesetDocument(run, Engine::lualatex);
    EXPECT_NE(unbroken.log.find("Overfull \\hbox"), std::string::npos) << "the word fitted without breaking";
}

// A plant table, a food list and a bookshelf of Korean, Arabic and Thai
// values, as the converter sizes their columns for the placeholders: under
// LuaLaTeX every value prints and reads back, and nothing runs past its
// column or line; pdflatex still sets the same document.
TEST_F(ScriptRuns, KoreanArabicAndThaiCatalogHoldsItsColumnsUnderBothEngines)
{
    Need(Engine::lualatex);
    if (IsSkipped())
        return;
    const std::vector<std::vector<std::string>> plants = {
        {"배추김치", "Brassica rapa", "5", "햇빛 가득", "3,000", "사계절 내내"},
        {"نعناع", "Mentha", "5", "شمس كاملة", "2.50", "مايو"},
        {"ทุเรียนหมอนทอง", "Durio zibethinus", "11", "แดดจัด", "120", "พฤษภาคม"},
        {"고추", "Capsicum annuum", "9", "양지", "1,500", "여름"},
        {"ريحان", "Ocimum basilicum", "10", "شمس", "3", "يونيو"},
        {"มะม่วงน้ำดอกไม้", "Mangifera indica", "11", "แดด", "80", "เมษายน"},
    };
    std::string catalog = "<CATALOG>";
    std::vector<std::string> values;
    for (const std::vector<std::string>& plant : plants) {
        catalog += "<PLANT><COMMON>" + plant[0] + "</COMMON><BOTANICAL>" + plant[1] + "</BOTANICAL><ZONE>" + plant[2]
            + "</ZONE><LIGHT>" + plant[3] + "</LIGHT><PRICE>" + plant[4] + "</PRICE><AVAILABILITY>" + plant[5]
            + "</AVAILABILITY></PLANT>\n";
        catalog += "<FOOD><NAME>" + plant[0] + "</NAME><PRICE>" + plant[4] + "</PRICE><DESCRIPTION>" + plant[3] + " "
            + plant[5] + "</DESCRIPTION><CALORIES>90</CALORIES></FOOD>\n";
        catalog += "<BOOK><AUTHOR>" + plant[0] + "</AUTHOR><TITLE>" + plant[3] + "</TITLE><GENER>" + plant[5]
            + "</GENER><PRICE>" + plant[4] + "</PRICE><DATE>2015-24-12</DATE></BOOK>\n";
        for (std::size_t field : {0, 3, 5})
            values.push_back(plant[field]);
    }
    ScratchRun run;
    run.WriteFile("SampleTest.xml", catalog + "</CATALOG>");
    run.Run(ConverterPath());
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string document = run.ReadFile("wynik.tex").value_or("");
    ASSERT_NE(document.find("\\Script{"), std::string::npos) << document;
    const Typeset typeset = TypesetDocument(run, Engine::lualatex);
    ExpectSoundTypesetting(typeset);
    const std::string text = ReadBackForm(typeset.text);
    // Each value in the table, the food's and the book's lines.
    for (const std::string& value : values)
        EXPECT_GE(CountOf(text, ReadBackForm(value)), 3) << value << " in " << text;
    EXPECT_EQ(text.find("[U+"), std::string::npos) << text;
    run.Run("cp", {"wynik.pdf", "lualatex.pdf"});

    if (!MissingForTypesetting(Engine::pdflatex).empty())
        return;
    const Typeset placeholders = TypesetDocument(run, Engine::pdflatex);
    ExpectSoundTypesetting(placeholders);
    EXPECT_NE(placeholders.text.find("[U+BC30]"), std::string::npos) << placeholders.text;
}

// A bare amount's currency is the euro sign unless a definition before the
// document names another, as a shop in Hanoi, London, Seoul or Warsaw gives
// it: "pdflatex '\def\CatalogCurrency{₫}\input{wynik}'". The document is
// the same; under both engines the sign reads back after every amount.
TEST_F(ScriptRuns, CurrencyGivenBeforeTheDocumentFollowsEveryAmount)
{
    const std::string body = "\\section{My List of Foods}\n\\begin{enumerate}\n"
                             "\\item\\Food{\\NAME{Tea}}{\\PRICE{2.50}}{\\DESCRIPTION{Green}}{\\CALORIES{2}}\n"
                             "\\end{enumerate}\n\\section{My Books}\n\\begin{itemize}\n"
                             "\\item[]\\Book{\\AUTHOR{Lee}}{\\TITLE{Roses}}{\\GENER{Botany}}{\\textbf{\\PRICE{20}}}"
                             "{\\DATE{24}{12}{2015}}\n\\end{itemize}\n";
    for (const Engine engine : {Engine::pdflatex, Engine::lualatex}) {
        if (!MissingForTypesetting(engine).empty())
            continue;
        ScratchRun run;
        run.WriteFile("wynik.tex", DocumentAround(body));
        // LuaLaTeX's runs are slower: fewer of them.
        const std::vector<const char*> currencies
            = engine == Engine::pdflatex ? std::vector<const char*>{"", "₫", "£", "₩", "zł"} : std::vector<const char*>{"", "₩"};
        for (const char* currency : currencies) {
            const Typeset typeset
                = TypesetDocument(run, engine, "wynik", *currency ? "\\def\\CatalogCurrency{" + std::string(currency) + "}" : "");
            ExpectSoundTypesetting(typeset);
            const std::string sign = *currency ? currency : "€";
            const std::string text = ReadBackForm(typeset.text, false);
            EXPECT_NE(text.find("Price: 2.50 " + sign + "."), std::string::npos) << EngineName(engine) << ": " << text;
            EXPECT_NE(text.find("Price: 20 " + sign + "."), std::string::npos) << EngineName(engine) << ": " << text;
            if (*currency) {
                EXPECT_EQ(text.find("€"), std::string::npos) << EngineName(engine) << ": " << text;
            }
        }
    }
}

// With SOURCE_DATE_EPOCH set, LuaLaTeX gives the same PDF bytes for the
// same document in another directory (catalog2pdf typesets in a private
// directory of a random name): the trailer's ID comes from the epoch and
// the document, not from the directory and the time.
TEST_F(ScriptRuns, SameBytesInAnotherDirectoryUnderLuaLaTeX)
{
    Need(Engine::lualatex);
    if (IsSkipped())
        return;
    const std::string document = DocumentAround("Zażółć " + ScriptRun("김치") + " " + ScriptRun("كتاب") + "\n");
    std::string pdfs[2];
    for (std::string& pdf : pdfs) {
        ScratchRun run;
        run.in_child = [] { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); };
        run.WriteFile("wynik.tex", document);
        ExpectSoundTypesetting(TypesetDocument(run, Engine::lualatex));
        pdf = run.ReadFile("wynik.pdf").value_or("");
    }
    EXPECT_FALSE(pdfs[0].empty());
    EXPECT_TRUE(pdfs[0] == pdfs[1]) << "the PDFs differ";
}

}  // namespace
