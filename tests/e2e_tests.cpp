// End-to-end runs of the real converter: each case writes SampleTest.xml into
// a fresh scratch directory, runs the binary there, and compares the exit
// status, the exact standard output and the exact bytes of wynik.tex.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConversionCases.h"
#include "ScratchRun.h"

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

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

TEST(Conversion, WorkedRunMatchesGoldenDocument)
{
    ScratchRun run;
    run.WriteFile("SampleTest.xml", Slurp(TestsPath("golden/worked_run.xml")));
    run.Run(ConverterPath(), {"--help", "other.xml"});  // arguments change nothing

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "unknown type: NOTE\n");
    EXPECT_EQ(run.ReadFile("wynik.tex").value_or("<no file>"), Slurp(TestsPath("golden/worked_run.tex")));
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
    }
}

}  // namespace
