// End-to-end runs of the real converter: each case writes SampleTest.xml into
// a fresh scratch directory, runs the binary there, and compares the exit
// status, the exact standard output and the exact bytes of wynik.tex.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ConversionCases.h"
#include "DiagnosticCases.h"
#include "Encoded.h"
#include "ScratchRun.h"

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
void PrintTo(const DiagnosticCase& c, std::ostream* os) { *os << c.name; }

namespace {

class Conversion : public testing::TestWithParam<Case> { };

// Each case runs the sanitized build and the build that ships, which takes
// its memory from the huge-page arena instead.
TEST_P(Conversion, MatchesExpectedOutputAndDocument)
{
    const Case& c = GetParam();
    for (const std::string& binary : {ConverterPath(), PlainConverterPath()}) {
        SCOPED_TRACE(binary);
        ScratchRun run;
        PrepareConversion(run, c.input);
        run.Run(binary);
        ExpectOutcome(run, c.status, c.out, c.status == 0 ? std::optional<std::string>(Doc(c.body)) : std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Conversion, testing::ValuesIn(ConversionCases()),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Standard error explains each problem; standard output, the status and
// the document are as they always were.
class Explanation : public testing::TestWithParam<DiagnosticCase> { };

TEST_P(Explanation, StandardErrorSaysWhereAndWhat)
{
    const DiagnosticCase& c = GetParam();
    for (const std::string& binary : {ConverterPath(), PlainConverterPath()}) {
        SCOPED_TRACE(binary);
        ScratchRun run;
        PrepareConversion(run, c.input);
        for (const std::string& file : c.beside)
            run.WriteFile(file, c.input);
        run.Run(binary, c.args);
        ExpectOutcome(run, c.status, c.out, c.body ? std::optional<std::string>(Doc(*c.body)) : std::nullopt);
        EXPECT_EQ(run.err, c.err);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Explanation, testing::ValuesIn(DiagnosticCases()),
    [](const testing::TestParamInfo<DiagnosticCase>& info) { return std::string(info.param.name); });

// A hundred problems of a kind are shown, then one line counts the rest;
// other kinds keep their own hundred, and the summary counts every warning.
TEST(Cap, AHundredOfAKindThenHowManyMore)
{
    const std::string record = "<PLANT><BOTANICAL/><ZONE/><LIGHT/><PRICE/><AVAILABILITY/></PLANT>\n";
    for (const std::string& binary : {ConverterPath(), PlainConverterPath()}) {
        SCOPED_TRACE(binary);
        ScratchRun run;
        PrepareConversion(run, "<CATALOG>\n" + Repeat(record, 1000) + "<NOTE/>\n</CATALOG>\n");
        run.Run(binary);
        EXPECT_EQ(run.status, 0);
        std::string expected;
        for (int plant = 1; plant <= 100; ++plant)
            expected += "SampleTest.xml:" + std::to_string(plant + 1) + ":1: warning: PLANT " + std::to_string(plant)
                + " has no COMMON; its cell is left empty [Parser Error 1]\n";
        expected += "SampleTest.xml:1002:1: warning: <NOTE> is not a record: a child of <CATALOG> is <PLANT>, <FOOD> "
                    "or <BOOK> (upper case); it is left out [unknown type]\n"
                    "SampleTest.xml: note: 900 more missing fields not shown\n"
                    "wynik.tex: 1000 plants, 0 foods, 0 books; 1001 warnings\n";
        EXPECT_EQ(run.err, expected);
    }
}

TEST(Conversion, WorkedRunMatchesGoldenDocument)
{
    ScratchRun run;
    run.WriteFile("SampleTest.xml", Slurp(TestsPath("golden/worked_run.xml")));
    run.Run(ConverterPath(), {"--help", "other.xml"});  // arguments change nothing

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "unknown type: NOTE\n");
    EXPECT_EQ(run.ReadFile("wynik.tex").value_or("<no file>"), Slurp(TestsPath("golden/worked_run.tex")));
}

// A catalog of every kind of record, its letters Polish, German and French
// (or, with `polish` false, only those that Latin-1 holds too), declaring
// `encoding` when that is not empty.
std::string LettersCatalog(const std::string& encoding, bool polish)
{
    const std::string name = polish ? "Zażółć gęślą jaźń" : "Größe Äpfel";
    return "<?xml version=\"1.0\"" + (encoding.empty() ? "" : " encoding=\"" + encoding + "\"") + "?>\n"
        + Catalog("<PLANT><COMMON>" + name + "</COMMON><BOTANICAL>Übermaß façade</BOTANICAL><ZONE>5</ZONE>"
                  "<LIGHT>Côte d'Azur</LIGHT><PRICE>2.50</PRICE><AVAILABILITY>Élysée</AVAILABILITY></PLANT>\n"
                  "<FOOD><NAME>" + name + "</NAME><PRICE>3</PRICE><DESCRIPTION>Grüße &amp; déclaré</DESCRIPTION>"
                  "<CALORIES>2</CALORIES></FOOD>\n"
                  "<BOOK><AUTHOR>" + name + "</AUTHOR><TITLE>Müller</TITLE><GENER>Théâtre</GENER><PRICE>20</PRICE>"
                  "<DATE>2015-24-12</DATE></BOOK>");
}

// The same catalog saved in each encoding a user's editor may choose gives,
// byte for byte, what its UTF-8 form gives, in both builds.
TEST(Encodings, EverySavedFormGivesTheUtf8Document)
{
    const struct {
        const char* name;
        bool polish;
        std::string bytes;
    } saved[] = {
        {"utf8_declared", true, LettersCatalog("UTF-8", true)},
        {"utf8_with_byte_order_mark", true, "\xEF\xBB\xBF" + LettersCatalog("", true)},
        {"utf16le_with_byte_order_mark", true, Encoded("\uFEFF" + LettersCatalog("UTF-16", true), "UTF-16LE")},
        {"utf16be_with_byte_order_mark", true, Encoded("\uFEFF" + LettersCatalog("UTF-16", true), "UTF-16BE")},
        {"utf16le_without_byte_order_mark", true, Encoded(LettersCatalog("UTF-16", true), "UTF-16LE")},
        {"utf16le_undeclared", true, Encoded(LettersCatalog("", true), "UTF-16LE")},
        {"utf32_with_byte_order_mark", true, Encoded("\uFEFF" + LettersCatalog("", true), "UTF-32BE")},
        {"iso_8859_2", true, Encoded(LettersCatalog("ISO-8859-2", true), "ISO-8859-2")},
        {"windows_1250", true, Encoded(LettersCatalog("windows-1250", true), "WINDOWS-1250")},
        {"windows_1250_lower_case", true, Encoded(LettersCatalog("Windows-1250", true), "WINDOWS-1250")},
        {"iso_8859_1", false, Encoded(LettersCatalog("iso-8859-1", false), "ISO-8859-1")},
    };
    for (const std::string& binary : {ConverterPath(), PlainConverterPath()}) {
        std::optional<std::string> utf8_document[2];
        for (bool polish : {false, true}) {
            ScratchRun run;
            PrepareConversion(run, LettersCatalog("", polish));
            run.Run(binary);
            ASSERT_EQ(run.status, 0);
            ASSERT_EQ(run.out, "");
            utf8_document[polish] = run.ReadFile("wynik.tex");
            ASSERT_TRUE(utf8_document[polish]);
            EXPECT_NE(utf8_document[polish]->find(polish ? "\\NAME{Zażółć gęślą jaźń}" : "\\NAME{Größe Äpfel}"),
                std::string::npos);
        }
        for (const auto& form : saved) {
            SCOPED_TRACE(std::string(form.name) + " " + binary);
            ScratchRun run;
            PrepareConversion(run, form.bytes);
            run.Run(binary);
            ExpectOutcome(run, 0, "", utf8_document[form.polish]);
        }
    }
}

// Runs whose surroundings, not the catalog, decide the outcome.
TEST(Surroundings, InputMissingOrNotAFileCreatesNoOutput)
{
    const std::string message = "file SampleTest.xml no existsUnable to open SampleTest.xml";
    for (const char* shape : {"missing", "directory", "link to /dev/null"}) {
        SCOPED_TRACE(shape);
        ScratchRun run;
        if (shape == std::string("directory"))
            std::filesystem::create_directory(run.dir + "/SampleTest.xml");
        if (shape == std::string("link to /dev/null"))
            std::filesystem::create_symlink("/dev/null", run.dir + "/SampleTest.xml");
        run.Run(ConverterPath());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, message);
        EXPECT_EQ(run.err, std::string("SampleTest.xml: error: ")
                + (shape == std::string("missing")         ? "it cannot be opened: No such file or directory\n"
                        : shape == std::string("directory") ? "it is a directory, not a file\n"
                                                            : "it is not a regular file (a FIFO or a device, say), so "
                                                              "it is not read\n"));
        EXPECT_FALSE(std::filesystem::exists(run.dir + "/wynik.tex"));
    }
}

TEST(Surroundings, WrongRootCreatesNoOutput)
{
    ScratchRun run;
    run.WriteFile("SampleTest.xml", "<catalog/>");
    run.Run(ConverterPath());
    EXPECT_EQ(run.status, kWrongRoot);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(run.dir + "/wynik.tex"));
}

TEST(Surroundings, UnwritableOutputIsReported)
{
    for (bool to_full_device : {false, true}) {
        SCOPED_TRACE(to_full_device ? "wynik.tex links to /dev/full" : "wynik.tex is a directory");
        ScratchRun run;
        run.WriteFile("SampleTest.xml", Catalog("<FOOD/>"));
        if (to_full_device)
            std::filesystem::create_symlink("/dev/full", run.dir + "/wynik.tex");
        else
            std::filesystem::create_directory(run.dir + "/wynik.tex");
        run.Run(ConverterPath());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "Parser Error 7Parser Error 8Parser Error 9Parser Error 10Unable to write wynik.tex");
        const std::string written = to_full_device
            ? "it is not a regular file; the previous one, if any, is left as it was"
            : "Is a directory; the previous one, if any, is left as it was";
        EXPECT_EQ(run.err.substr(run.err.find("wynik.tex: error")),
            "wynik.tex: error: cannot be written: " + written + " [Unable to write wynik.tex]\n");
    }
}

}  // namespace

namespace {

// Runs the converter on a catalog whose values hold characters pdflatex
// prints as placeholders, with `path` as PATH.
ScratchRun& RunWithPath(ScratchRun& run, const std::string& input, const std::string& path)
{
    PrepareConversion(run, input);
    run.in_child = [path] { ::setenv("PATH", path.c_str(), 1); };
    run.Run(ConverterPath());
    return run;
}

}  // namespace

// The characters pdflatex prints as placeholders are counted once per run:
// those LuaLaTeX prints, with what it lacks where it is not installed, and
// those no font has. Standard output, the status and the document are as
// without the warnings.
TEST(PlaceholderWarnings, CountValuesAndNameTheFirstCharacters)
{
    for (const char* font : {"/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf",
             "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
             "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
             "/usr/share/texlive/texmf-dist/tex/luatex/luaotfload/luaotfload.sty"})
        if (!std::filesystem::exists(font))
            GTEST_SKIP() << font << " is not installed";
    const std::string input = Catalog("<FOOD><NAME>\xEA\xB9\x80\xEC\xB9\x98 x</NAME><PRICE>1</PRICE>"
                                      "<DESCRIPTION>\xF0\x9F\x8C\xBB a\xE2\x80\xAE\x01</DESCRIPTION><CALORIES>1</CALORIES></FOOD>\n"
                                      "<FOOD><NAME>\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</NAME><PRICE>1</PRICE>"
                                      "<DESCRIPTION>\xE2\x80\xAE</DESCRIPTION><CALORIES>1</CALORIES></FOOD>");
    const std::string body = kFoodHead
        + "\\item\\Food{\\NAME{\\Script{\xEA\xB9\x80\xEC\xB9\x98}{[U+AE40]\\BRK [U+CE58]} x}}{\\PRICE{1}}"
          "{\\DESCRIPTION{\\Script{\xF0\x9F\x8C\xBB}{[U+1F33B]} a[U+202E]\\BRK [U+0001]}}{\\CALORIES{1}}\n"
          "\\item\\Food{\\NAME{\\Script{\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D}{[U+05E9]\\BRK [U+05DC]\\BRK [U+05D5]\\BRK "
          "[U+05DD]}}}{\\PRICE{1}}{\\DESCRIPTION{[U+202E]}}{\\CALORIES{1}}\n"
        + kFoodTail;
    const std::string lua = "SampleTest.xml:2:13: warning: 3 values hold characters pdflatex cannot print "
                            "(\xEA\xB9\x80 U+AE40, \xEC\xB9\x98 U+CE58, \xF0\x9F\x8C\xBB U+1F33B, ...); "
                            "catalog2pdf prints them with LuaLaTeX";
    const std::string no_font = "SampleTest.xml:2:56: warning: 2 values hold characters that no font of the "
                                "document has (U+202E); they print as placeholders under LuaLaTeX too\n"
                                "wynik.tex: 0 plants, 2 foods, 0 books; 2 warnings\n";
    ScratchRun installed;
    installed.WriteFile("lualatex", "");
    ::chmod((installed.dir + "/lualatex").c_str(), 0755);
    RunWithPath(installed, input, installed.dir);
    ExpectOutcome(installed, 0, "", Doc(body));
    EXPECT_EQ(installed.err, lua + "\n" + no_font);

    ScratchRun missing;
    RunWithPath(missing, input, "/nonexistent");
    ExpectOutcome(missing, 0, "", Doc(body));
    EXPECT_EQ(missing.err, lua + " once these packages are installed: texlive-luatex\n" + no_font);

    // On a terminal, the character that would turn the line around is
    // named by its code alone, and no control byte of the catalog gets
    // through.
    if (!OnPath("script"))
        GTEST_SKIP() << "script is not installed";
    ScratchRun terminal;
    PrepareConversion(terminal, input);
    terminal.Run("script", {"-qec", ConverterPath(), "/dev/null"});
    EXPECT_EQ(terminal.status, 0);
    EXPECT_NE(terminal.out.find("(U+202E)"), std::string::npos) << terminal.out;
    EXPECT_EQ(terminal.out.find("\xE2\x80\xAE"), std::string::npos) << terminal.out;
    EXPECT_EQ(terminal.out.find('\x01'), std::string::npos) << terminal.out;
}
