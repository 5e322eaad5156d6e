// Pathological inputs and hostile surroundings: no input may crash the
// converter or hang it, every failure says what went wrong with a non-zero
// status, and a run that fails before writing leaves wynik.tex as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Repeat.h"
#include "ScratchRun.h"

namespace {

const char* kPrevious = "wynik.tex of an earlier run\n";
const std::string kUnableToOpen = "Unable to open SampleTest.xml";

// `levels` elements nested inside each other, CATALOG outermost.
std::string Nested(int levels)
{
    return "<CATALOG>" + Repeat("<a>", levels - 1) + Repeat("</a>", levels - 1) + "</CATALOG>";
}

std::string Garbage(std::size_t size)
{
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    bytes[0] = '\x01';  // not markup, not whitespace: the parser must say so
    return bytes;
}

const std::string kFood = "<FOOD><NAME>Tea</NAME><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION>"
                          "<CALORIES>2</CALORIES></FOOD>\n";

std::string MillionFoods() { return "<CATALOG>\n" + Repeat(kFood, 1000000) + "</CATALOG>\n"; }

struct BadInput {
    const char* name;
    std::function<std::string()> input;
    int status;
    std::string out_starts_with;
};

const BadInput kBadInputs[] = {
    {"empty_file", [] { return std::string(); }, 236, ""},
    {"only_byte_order_mark", [] { return std::string("\xEF\xBB\xBF"); }, 236, ""},
    {"binary_garbage", [] { return Garbage(1 << 16); }, 1, "|expected <|\x01"},
    {"truncated_file", [] { return Slurp(TestsPath("golden/worked_run.xml")).substr(0, 300); }, 1,
        "|unexpected end of data|"},
    {"root_never_closed", [] { return std::string("<CATALOG><PLANT><COMMON>Mint</COMMON></PLANT>"); }, 1,
        "|unexpected end of data|" + kUnableToOpen},
    {"unterminated_comment", [] { return std::string("<CATALOG><!-- <PLANT/>"); }, 1,
        "|unexpected end of data|" + kUnableToOpen},
    {"cdata_in_catalog", [] { return std::string("<CATALOG><![CDATA[<PLANT/>]]></CATALOG>"); }, 0, "unknown type: \n"},
    {"numeric_reference_past_unicode", [] { return std::string("<CATALOG>&#1114112;</CATALOG>"); }, 1,
        "|invalid numeric character entity|&#1114112;</CATALOG>" + kUnableToOpen},
    {"text_node_of_100_mb",
        [] { return "<CATALOG><BOOK><TITLE>" + std::string(100 << 20, 'x') + "</TITLE></BOOK></CATALOG>"; }, 0,
        "Parser Error 11Parser Error 13Parser Error 14Parser Error 14"},
    {"million_sibling_records", MillionFoods, 0, ""},
    // The deepest input accepted, and the first and a far deeper one refused.
    {"nesting_at_limit", [] { return Nested(10000); }, 0, "unknown type: a\n"},
    {"nesting_past_limit", [] { return Nested(10001); }, 1, "|elements nested deeper than 10000 levels|<a></a>"},
    {"nesting_of_100000", [] { return Nested(100000); }, 1, "|elements nested deeper than 10000 levels|<a><a>"},
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputs : public testing::TestWithParam<BadInput> { };

TEST_P(BadInputs, EndWithStatusAndMessageWithinTimeout)
{
    const BadInput& c = GetParam();
    ScratchRun run;
    run.WriteFile("SampleTest.xml", c.input());
    run.WriteFile("wynik.tex", kPrevious);
    run.Run(ConverterPath(), {}, 30);

    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.substr(0, c.out_starts_with.size()), c.out_starts_with);
    std::string document = run.ReadFile("wynik.tex").value_or("<no file>");
    if (c.status == 0) {
        const std::string end = "\\end{document}\n";
        ASSERT_GE(document.size(), end.size());
        EXPECT_EQ(document.substr(document.size() - end.size()), end);
    } else {
        EXPECT_EQ(document, kPrevious);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputs, testing::ValuesIn(kBadInputs),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// Memory running out is reported, not a crash. The plain binary is used:
// a sanitized one cannot start under an address-space limit.
TEST(Limits, OutOfMemoryIsReported)
{
    ScratchRun run;
    run.WriteFile("SampleTest.xml", MillionFoods());
    run.Run(PlainConverterPath(), {}, 60, 256ul << 20);

    ASSERT_EQ(run.signal, 0) << "ended by a signal";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Out of memory");
    EXPECT_FALSE(run.ReadFile("wynik.tex"));
}

// valgrind's memcheck finds no invalid read or write, and on a conversion
// that ends normally, no leak.
TEST(Limits, MemcheckFindsNoErrors)
{
    if (!OnPath("valgrind"))
        GTEST_SKIP() << "valgrind is not installed";
    struct Run {
        const char* name;
        std::string input;
        int status;
        const char* leaks;
    };
    const Run runs[] = {
        {"conversion", Slurp(TestsPath("golden/worked_run.xml")), 0, "--errors-for-leak-kinds=definite,indirect"},
        {"missing_fields", "<CATALOG><PLANT/><FOOD/><BOOK><DATE>2015</DATE></BOOK></CATALOG>", 0,
            "--errors-for-leak-kinds=definite,indirect"},
        // exit() ends these runs without releasing anything, by design.
        {"parse_error", "<CATALOG><PLANT>", 1, "--errors-for-leak-kinds=none"},
        {"wrong_root", "<catalog/>", 236, "--errors-for-leak-kinds=none"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        ScratchRun run;
        run.WriteFile("SampleTest.xml", r.input);
        run.Run("valgrind", {"-q", "--error-exitcode=99", "--leak-check=full", r.leaks, PlainConverterPath()}, 120);
        EXPECT_EQ(run.status, r.status) << "99 means valgrind found errors (see the test's standard error)";
    }
}

}  // namespace
