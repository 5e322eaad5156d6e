// Pathological inputs and hostile surroundings: no input may crash the
// converter or hang it, every failure says what went wrong with a non-zero
// status, and a run that fails before writing leaves wynik.tex as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ConversionCases.h"
#include "Encoded.h"
#include "Repeat.h"
#include "ScratchRun.h"
#include "StartableCopy.h"

namespace {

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

// kTea on a line of its own, which converts to kTeaItem.
const std::string kFood = "<FOOD><NAME>Tea</NAME><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION>"
                          "<CALORIES>2</CALORIES></FOOD>\n";

std::string MillionFoods() { return "<CATALOG>\n" + Repeat(kFood, 1000000) + "</CATALOG>\n"; }

// A catalog of one food whose name is `name`, declaring `declarations` in
// its internal subset.
std::string WithEntities(const std::string& declarations, const std::string& name)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE CATALOG [\n" + declarations + "]>\n<CATALOG><FOOD><NAME>" + name
        + "</NAME><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION><CALORIES>2</CALORIES></FOOD></CATALOG>\n";
}

// The tail of WithEntities from the name on, as a parse error echoes it.
std::string RestFromName(const std::string& name)
{
    return name + "</NAME><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION><CALORIES>2</CALORIES></FOOD></CATALOG>\n";
}

// Ten times as many references at each of ten levels: a thousand million
// "lol"s from a catalog of under a kilobyte.
std::string BillionLaughs()
{
    std::string declarations = "<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i)
        declarations += "<!ENTITY l" + std::to_string(i) + " \"" + Repeat("&l" + std::to_string(i - 1) + ";", 10)
            + "\">\n";
    return WithEntities(declarations, "&l9;");
}

// The first food's item in `document`, from "\item" to the line's end.
std::string FoodItem(const std::string& document)
{
    const std::size_t item = document.find("\\item\\Food");
    return item == std::string::npos ? "<no food>" : document.substr(item, document.find('\n', item) - item);
}

void LimitInChild(ScratchRun& run, int resource, rlim_t bytes)
{
    run.in_child = [resource, bytes] {
        rlimit limit {bytes, bytes};
        setrlimit(resource, &limit);
    };
}

// The files left in the scratch directory, so that no temporary file
// survives a failed run.
std::vector<std::string> Files(const ScratchRun& run)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The start of the document whose body begins with `body_start`: all of it
// but the end of the frame.
std::string DocStart(const std::string& body_start)
{
    const std::string end = "\\end{document}\n";
    const std::string document = Doc(body_start);
    return document.substr(0, document.size() - end.size());
}

// Compared in place, without copies: the large documents below take a good
// part of the suite's time to copy.
bool HasAt(const std::string& text, std::size_t at, const std::string& part)
{
    return text.compare(at, part.size(), part) == 0;
}

// How many times `item` follows itself in `text` from `at` on; moves `at`
// past them.
std::size_t Repeats(const std::string& text, std::size_t& at, const std::string& item)
{
    std::size_t count = 0;
    for (; HasAt(text, at, item); at += item.size())
        ++count;
    return count;
}

// How many "x" letters stand in `text` from `at` on, broken only by "%"
// line ends and the break points of a word too long for its line; moves
// `at` past them.
std::size_t LettersBetweenBreaks(const std::string& text, std::size_t& at)
{
    std::size_t letters = 0;
    for (;;) {
        const std::size_t run = text.find_first_not_of('x', at);
        letters += (run == std::string::npos ? text.size() : run) - at;
        at = run == std::string::npos ? text.size() : run;
        bool skipped = false;
        for (const char* separator : {"%\n", "\\BRK ", "\\BRKfil "}) {
            if (HasAt(text, at, separator)) {
                at += std::string(separator).size();
                skipped = true;
                break;
            }
        }
        if (!skipped)
            return letters;
    }
}

struct BadInput {
    const char* name;
    std::function<std::string()> input;
    int status;
    std::function<std::string()> out;  // exact standard output
    // For a conversion: checks the document, too large to spell out in the
    // table.
    std::function<void(const std::string&)> check_document = nullptr;
};

std::vector<BadInput> BadInputCases()
{
    return {
        // The parser stops at the first byte; its rest is echoed as it is, up
        // to its first NUL byte.
        {"binary_garbage", [] { return Garbage(1 << 16); }, 1,
            [] {
                const std::string garbage = Garbage(1 << 16);
                return "|expected <|" + garbage.substr(0, garbage.find('\0')) + kUnableToOpen;
            }},
        {"truncated_file", [] { return Slurp(TestsPath("golden/worked_run.xml")).substr(0, 300); }, 1,
            [] { return "|unexpected end of data|" + kUnableToOpen; }},
        {"unterminated_comment", [] { return std::string("<CATALOG><!-- <PLANT/>"); }, 1,
            [] { return "|unexpected end of data|" + kUnableToOpen; }},
        // An encoding iconv does not know: nothing can be read, and the
        // rest is echoed from the declaration that names it.
        {"unknown_encoding", [] { return "<?xml version=\"1.0\" encoding=\"x-unknown-9\"?>\n" + Catalog(kFood); }, 1,
            [] {
                return "|unknown encoding x-unknown-9|<?xml version=\"1.0\" encoding=\"x-unknown-9\"?>\n" + Catalog(kFood)
                    + kUnableToOpen;
            }},
        // A byte of UTF-16 without its pair is shown, not dropped: after the
        // root, it is text where none may stand.
        {"utf16_odd_byte_count", [] { return Encoded("\uFEFF" + Catalog(kFood), "UTF-16LE") + "\n"; }, 1,
            [] { return "|expected <|[0x0A]" + kUnableToOpen; }},
        // A byte that windows-1250 leaves undefined prints as its value, and
        // the letters around it as themselves.
        {"windows_1250_undefined_byte",
            [] {
                std::string catalog = Encoded(
                    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n" + Catalog("<FOOD><NAME>Żur|łódź</NAME></FOOD>"),
                    "WINDOWS-1250");
                catalog[catalog.find('|')] = '\x81';
                return catalog;
            },
            0, [] { return std::string("Parser Error 8Parser Error 9Parser Error 10"); },
            [](const std::string& document) { EXPECT_EQ(FoodItem(document), "\\item\\Food{\\NAME{Żur[0x81]łódź}}{}{}{}"); }},
        {"recursive_entities",
            [] { return WithEntities("<!ENTITY a \"x&b;\">\n<!ENTITY b \"y&c;\">\n<!ENTITY c \"&a;\">\n", "ok &b;"); },
            1, [] { return "|entity &b; refers to itself|" + RestFromName("&b;") + kUnableToOpen; }},
        // Refused as soon as the expansions outgrow the bound: at once, in
        // little memory (Limits.BillionLaughsEndsAtOnceInLittleMemory).
        {"billion_laughs", BillionLaughs, 1,
            [] {
                return "|entities expand to more than 5 times the catalog's size plus 1 MiB|" + RestFromName("&l9;")
                    + kUnableToOpen;
            }},
        // External entities are never opened: their references stay as
        // written, and nothing of the files they name reaches the document.
        {"system_entity_reads_nothing",
            [] {
                return WithEntities("<!ENTITY host SYSTEM \"/etc/hostname\">\n<!ENTITY own SYSTEM \""
                        + TestsPath("Encoded.h") + "\">\n<!ENTITY pub PUBLIC \"-//x\" \"/etc/hostname\">\n"
                        "<!ENTITY shop \"Ogród\">\n",
                    "&host;&own;&pub;&shop;");
            },
            0, [] { return std::string(); },
            [](const std::string& document) {
                EXPECT_EQ(FoodItem(document),
                    "\\item\\Food{\\NAME{\\&host;\\&own;\\&pub;Ogród}}{\\PRICE{3}}{\\DESCRIPTION{Green}}{\\CALORIES{2}}");
                EXPECT_EQ(document.find("iconv"), std::string::npos);
                std::ifstream hostname("/etc/hostname");
                std::string host;
                if (std::getline(hostname, host) && host.size() >= 4) {
                    EXPECT_EQ(document.find(host), std::string::npos) << host;
                }
            }},
        // The whole value reaches the document, broken into short lines.
        {"text_node_of_100_mb",
            [] { return "<CATALOG><BOOK><TITLE>" + std::string(100 << 20, 'x') + "</TITLE></BOOK></CATALOG>"; }, 0,
            [] { return std::string("Parser Error 11Parser Error 13Parser Error 14Parser Error 14"); },
            [](const std::string& document) {
                const std::string start = DocStart(kBookHead + "\\item[]\\Book{}{\\TITLE{");
                ASSERT_TRUE(HasAt(document, 0, start)) << document.substr(0, start.size());
                std::size_t at = start.size();
                EXPECT_EQ(LettersBetweenBreaks(document, at), std::size_t(100) << 20);
                const std::string end = "}}{}{}{}\n" + kBookTail + "\\end{document}\n";
                EXPECT_TRUE(document.compare(at, std::string::npos, end) == 0) << document.substr(at, 200);
            }},
        // Every record is written, in order, each once.
        {"million_sibling_records", MillionFoods, 0, [] { return std::string(); },
            [](const std::string& document) {
                const std::string start = DocStart(kFoodHead);
                ASSERT_TRUE(HasAt(document, 0, start)) << document.substr(0, start.size());
                std::size_t at = start.size();
                EXPECT_EQ(Repeats(document, at, kTeaItem), 1000000u);
                const std::string end = kFoodTail + "\\end{document}\n";
                EXPECT_TRUE(document.compare(at, std::string::npos, end) == 0) << document.substr(at, 200);
            }},
    };
}

enum class Build { sanitized, plain };

std::string BinaryOf(Build build) { return build == Build::sanitized ? ConverterPath() : PlainConverterPath(); }

void PrintTo(Build build, std::ostream* os) { *os << (build == Build::sanitized ? "sanitized" : "plain"); }

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// Each input runs the sanitized build and the build that ships, which takes
// its memory from the huge-page arena.
class BadInputs : public testing::TestWithParam<std::tuple<BadInput, Build>> { };

TEST_P(BadInputs, EndWithStatusMessageAndDocumentWithinTimeout)
{
    const BadInput& c = std::get<0>(GetParam());
    const Build build = std::get<1>(GetParam());
    if (build == Build::plain && PlainConverterPath() == ConverterPath())
        GTEST_SKIP() << "this build is the plain one: its run is the other case";
    ScratchRun run;
    PrepareConversion(run, c.input());
    run.Run(BinaryOf(build), {}, 120);
    if (!c.check_document) {
        ExpectOutcome(run, c.status, c.out(), std::nullopt);
        EXPECT_EQ(Files(run), (std::vector<std::string> {"SampleTest.xml", "wynik.tex"}));
        return;
    }
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out());
    c.check_document(run.ReadFile("wynik.tex").value_or("<no file>"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputs,
    testing::Combine(testing::ValuesIn(BadInputCases()), testing::Values(Build::sanitized, Build::plain)),
    [](const testing::TestParamInfo<std::tuple<BadInput, Build>>& info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == Build::sanitized ? "_sanitized" : "_plain");
    });

// The nesting limit in both builds, within a 1 MiB stack: the deepest input
// accepted converts; one level more, and a far deeper input, are refused at
// the first element past the limit, leaving the previous document and no
// file behind.
TEST(Limits, NestingLimitHoldsInA1MiBStack)
{
    const struct {
        const char* name;
        int levels;
        int status;
        std::string out;
    } cases[] = {
        {"at_limit", 256, 0, "unknown type: a\n"},
        {"one_past_limit", 257, 1,
            "|elements nested deeper than 256 levels|<a></a>" + Repeat("</a>", 255) + "</CATALOG>" + kUnableToOpen},
        {"100000_levels", 100000, 1,
            "|elements nested deeper than 256 levels|" + Repeat("<a>", 100000 - 256) + Repeat("</a>", 99999)
                + "</CATALOG>" + kUnableToOpen},
    };
    for (Build build : {Build::sanitized, Build::plain}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + BinaryOf(build));
            ScratchRun run;
            PrepareConversion(run, Nested(c.levels));
            LimitInChild(run, RLIMIT_STACK, 1 << 20);
            run.Run(BinaryOf(build), {}, 30);
            ExpectOutcome(run, c.status, c.out, c.status == 0 ? std::optional<std::string>(Doc("")) : std::nullopt);
            EXPECT_EQ(Files(run), (std::vector<std::string> {"SampleTest.xml", "wynik.tex"}));
        }
    }
}

// Memory running out is reported, not a crash. The plain binary is used:
// a sanitized one cannot start under an address-space limit.
// The billion laughs in the build that ships: it ends at once, having taken
// less than 10 MiB of memory all told, as GNU time measures the run.
TEST(Limits, BillionLaughsEndsAtOnceInLittleMemory)
{
    if (!OnPath("time") && !std::filesystem::exists("/usr/bin/time"))
        GTEST_SKIP() << "GNU time is not installed";
    ScratchRun run;
    PrepareConversion(run, BillionLaughs());
    run.Run("/usr/bin/time", {"-o", "peak", "-f", "%M", PlainConverterPath()}, 10);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind("|entities expand to more than", 0), 0u) << run.out;
    // The figure is the last line, after one that notes the status.
    std::string peak = run.ReadFile("peak").value_or("");
    while (!peak.empty() && peak.back() == '\n')
        peak.pop_back();
    peak = peak.substr(peak.rfind('\n') + 1);
    ASSERT_FALSE(peak.empty());
    ASSERT_EQ(peak.find_first_not_of("0123456789"), std::string::npos) << peak;
    EXPECT_LT(std::stol(peak), 10 * 1024) << "KiB at the peak";
}

// How many times `part` stands in `text`.
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A long value of characters that are written alike takes a few bytes per
// character, not a unit of the writer's each: 4 MiB of any of them converts
// in the build that ships within an address space of 192 MiB, which a
// hundred bytes per character would take twice over. Each character reaches
// the document, in each form it is written in.
TEST(Limits, LongValuesOfAlikeCharactersConvertInLittleMemory)
{
    constexpr long kBytes = 4 << 20;
    const struct {
        const char* name;
        std::string declarations;
        std::string value;
        std::vector<std::string> printed;  // each form, once per character
        std::size_t characters;
    } cases[] = {
        {"latex_specials", "", Repeat("{", kBytes), {"\\{"}, kBytes},
        {"bytes_not_utf8", "", Repeat("\x81", kBytes), {"[0x81]"}, kBytes},
        {"cyrillic_letters", "", Repeat("Д", kBytes / 2), {"Д", "[U+0414]"}, kBytes / 2},
        {"chinese_characters", "", Repeat("中", kBytes / 3), {"中", "[U+4E2D]"}, kBytes / 3},
        {"one_entity_four_times", "<!ENTITY e \"" + Repeat("{", kBytes / 4) + "\">\n", "&e;&e;&e;&e;", {"\\{"},
            kBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchRun run;
        PrepareConversion(run, WithEntities(c.declarations, c.value));
        run.Run(PlainConverterPath(), {}, 120, 192ul << 20);
        ASSERT_FALSE(run.timed_out);
        ASSERT_EQ(run.signal, 0) << "ended by a signal";
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "");
        const std::string document = run.ReadFile("wynik.tex").value_or("");
        for (const std::string& form : c.printed)
            EXPECT_EQ(Occurrences(document, form), c.characters) << form;
    }
}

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

// The surroundings of a run: what the files are, what the process may do,
// where its output goes. Each case checks the status, the messages and what
// is left of wynik.tex.
namespace fs = std::filesystem;

const std::string kCatalog = "<CATALOG>" + kFood + "<NOTE/></CATALOG>";
const std::string kCatalogOut = "unknown type: NOTE\n";
const std::string kUnableToWrite = "Unable to write wynik.tex";
constexpr uid_t kNobody = 65534;

// The document that `input` converts to in an undisturbed run.
std::string ConvertedDocument(const std::string& input)
{
    ScratchRun run;
    run.WriteFile("SampleTest.xml", input);
    run.Run(ConverterPath());
    return run.ReadFile("wynik.tex").value_or("<none>");
}

// The document that kCatalog converts to.
const std::string& CatalogDocument()
{
    static const std::string document = ConvertedDocument(kCatalog);
    return document;
}

// As root, permissions do not apply: such runs go as an ordinary user, in a
// directory that user owns.
void AsOrdinaryUser(ScratchRun& run)
{
    for (const auto& entry : fs::recursive_directory_iterator(run.dir))
        ::lchown(entry.path().c_str(), kNobody, kNobody);
    ::chown(run.dir.c_str(), kNobody, kNobody);
    run.in_child = [] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            _exit(126);
    };
}

enum class Left { previous, converted, none };

struct Environment {
    const char* name;
    std::string input;
    std::function<void(ScratchRun&)> arrange;  // after SampleTest.xml and the previous wynik.tex are written
    int status;
    std::string out;  // exact standard output, or its start with out_is_prefix
    Left left;
    bool out_is_prefix = false;
    bool as_ordinary_user = false;  // run as nobody where the tests run as root (AsOrdinaryUser)
};

// `c` run as an ordinary user.
Environment OfOrdinaryUser(Environment c)
{
    c.as_ordinary_user = true;
    return c;
}

std::vector<Environment> EnvironmentCases()
{
    return {
        // Nothing that is not a regular file may block the run.
        {"fifo_as_input", "",
            [](ScratchRun& run) {
                fs::remove(run.dir + "/SampleTest.xml");
                ::mkfifo((run.dir + "/SampleTest.xml").c_str(), 0644);
            },
            1, "file SampleTest.xml no exists" + kUnableToOpen, Left::previous},
        {"fifo_as_output", kCatalog,
            [](ScratchRun& run) {
                fs::remove(run.dir + "/wynik.tex");
                ::mkfifo((run.dir + "/wynik.tex").c_str(), 0644);
            },
            2, kCatalogOut + kUnableToWrite, Left::none},
        // A file that grows while it is read, or claims no size at all, is
        // read to its real end.
        {"input_of_unknown_size", "",
            [](ScratchRun& run) {
                fs::remove(run.dir + "/SampleTest.xml");
                fs::create_symlink("/proc/self/status", run.dir + "/SampleTest.xml");
            },
            1, "|expected <|Name:", Left::previous, true},
        // A write that fails leaves the previous document as it was.
        {"file_size_limit", "<CATALOG>" + Repeat(kFood, 3000) + "</CATALOG>",
            [](ScratchRun& run) { LimitInChild(run, RLIMIT_FSIZE, 100 << 10); }, 2, kUnableToWrite, Left::previous},
        {"symbolic_link_into_missing_directory", kCatalog,
            [](ScratchRun& run) {
                fs::remove(run.dir + "/wynik.tex");
                fs::create_symlink("no/such/dir/wynik.tex", run.dir + "/wynik.tex");
            },
            2, kCatalogOut + kUnableToWrite, Left::none},
        // Permissions, as an ordinary user: a file that may not be written
        // is not replaced behind its back; a directory that allows no new
        // file still lets a writable file be written in place.
        OfOrdinaryUser({"read_only_file", kCatalog,
            [](ScratchRun& run) { ::chmod((run.dir + "/wynik.tex").c_str(), 0444); }, 2,
            kCatalogOut + kUnableToWrite, Left::previous}),
        OfOrdinaryUser({"read_only_directory_writable_file", kCatalog,
            [](ScratchRun& run) {
                ::chmod((run.dir + "/wynik.tex").c_str(), 0666);
                ::chmod(run.dir.c_str(), 0555);
            },
            0, kCatalogOut, Left::converted}),
        OfOrdinaryUser({"read_only_directory_without_file", kCatalog,
            [](ScratchRun& run) {
                fs::remove(run.dir + "/wynik.tex");
                ::chmod(run.dir.c_str(), 0555);
            },
            2, kCatalogOut + kUnableToWrite, Left::none}),
        // Standard output that nobody reads changes nothing.
        {"standard_output_closed", kCatalog, [](ScratchRun& run) { run.in_child = [] { ::close(STDOUT_FILENO); }; }, 0,
            "", Left::converted},
        {"broken_pipe", "<CATALOG>" + Repeat("<NOTE/>", 100000) + kFood + "</CATALOG>",
            [](ScratchRun& run) {
                run.in_child = [] {
                    int fds[2];
                    if (::pipe(fds) == 0) {
                        ::close(fds[0]);
                        ::dup2(fds[1], STDOUT_FILENO);
                    }
                };
            },
            0, "", Left::converted},
        // Nor does standard error, closed or gone away, with more to say
        // than a pipe holds; a closed one never becomes the document's file.
        {"standard_error_closed", "<CATALOG>" + Repeat("<NOTE/>", 1000) + kFood + "</CATALOG>",
            [](ScratchRun& run) { run.in_child = [] { ::close(STDERR_FILENO); }; }, 0,
            Repeat("unknown type: NOTE\n", 1000), Left::converted},
        {"standard_output_and_error_closed", "<CATALOG>" + Repeat("<NOTE/>", 1000) + kFood + "</CATALOG>",
            [](ScratchRun& run) {
                run.in_child = [] {
                    ::close(STDOUT_FILENO);
                    ::close(STDERR_FILENO);
                };
            },
            0, "", Left::converted},
        {"standard_error_broken_pipe", "<CATALOG>" + Repeat("<NOTE/>", 1000) + "<PLANT/>" + kFood + "</CATALOG>",
            [](ScratchRun& run) {
                run.in_child = [] {
                    int fds[2];
                    if (::pipe(fds) == 0) {
                        ::close(fds[0]);
                        ::dup2(fds[1], STDERR_FILENO);
                    }
                };
            },
            0, Repeat("unknown type: NOTE\n", 1000) + "Parser Error 1Parser Error 2Parser Error 3Parser Error 4"
                "Parser Error 5Parser Error 6", Left::converted},
    };
}

void PrintTo(const Environment& c, std::ostream* os) { *os << c.name; }

class Environments : public testing::TestWithParam<Environment> { };

TEST_P(Environments, EndWithStatusMessageAndDocumentAsExpected)
{
    const Environment& c = GetParam();
    ScratchRun run;
    PrepareConversion(run, c.input);
    c.arrange(run);
    // Both the release build and the sanitized one, where they differ.
    std::vector<std::string> binaries = {ConverterPath()};
    if (PlainConverterPath() != ConverterPath())
        binaries.push_back(PlainConverterPath());
    std::vector<std::unique_ptr<StartableCopy>> copies;
    // That user starts copies of them: the build tree may be closed to it.
    if (c.as_ordinary_user && ::geteuid() == 0) {
        AsOrdinaryUser(run);
        for (std::string& binary : binaries) {
            copies.push_back(std::make_unique<StartableCopy>(binary, kNobody));
            if (!copies.back()->unusable.empty())
                GTEST_SKIP() << copies.back()->unusable;
            binary = copies.back()->path;
        }
    }
    const std::vector<std::string> before = Files(run);
    const std::string converted = c.left == Left::converted ? ConvertedDocument(c.input) : "";
    for (const std::string& binary : binaries) {
        SCOPED_TRACE(binary);
        run.Run(binary, {}, 20);
        ASSERT_FALSE(run.timed_out);
        ASSERT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, c.status);
        if (c.out_is_prefix)
            EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        else
            EXPECT_EQ(run.out, c.out);
        if (c.left == Left::previous) {
            EXPECT_EQ(run.ReadFile("wynik.tex").value_or("<no file>"), kPreviousDocument);
        }
        if (c.left == Left::converted) {
            EXPECT_TRUE(run.ReadFile("wynik.tex").value_or("<no file>") == converted)
                << "not the document that an undisturbed run writes";
        }
        if (c.left == Left::none) {
            EXPECT_FALSE(run.ReadFile("wynik.tex")) << "a document was written";
        }
        if (c.status != 0) {
            EXPECT_EQ(Files(run), before) << "a failed run left a file behind";
        }
    }
    ::chmod(run.dir.c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(Cases, Environments, testing::ValuesIn(EnvironmentCases()),
    [](const testing::TestParamInfo<Environment>& info) { return std::string(info.param.name); });

// A regular file is replaced whole: with its permissions, through a
// symbolic link, and in place where it has other hard links.
TEST(Replacement, KeepsWhatTheFileIs)
{
    ScratchRun run;
    run.WriteFile("SampleTest.xml", kCatalog);
    run.WriteFile("real.tex", kPreviousDocument);
    ::chmod((run.dir + "/real.tex").c_str(), 0640);
    fs::create_symlink("real.tex", run.dir + "/wynik.tex");
    run.Run(ConverterPath());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(fs::is_symlink(run.dir + "/wynik.tex"));
    EXPECT_EQ(run.ReadFile("real.tex").value_or(""), CatalogDocument());
    EXPECT_EQ(fs::status(run.dir + "/real.tex").permissions(), fs::perms(0640));

    // Written in place from a previous document longer than the new one:
    // nothing of it may be left after the new document's end.
    fs::remove(run.dir + "/wynik.tex");
    fs::create_hard_link(run.dir + "/real.tex", run.dir + "/wynik.tex");
    run.WriteFile("wynik.tex", Repeat(kPreviousDocument, 1000));
    run.Run(ConverterPath());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.ReadFile("wynik.tex").value_or(""), CatalogDocument());
    EXPECT_EQ(run.ReadFile("real.tex").value_or(""), CatalogDocument()) << "the other link lost the document";
    EXPECT_EQ(Files(run), (std::vector<std::string> {"SampleTest.xml", "real.tex", "wynik.tex"}));
}

// Owner and group, as an ordinary user who is in a second group as well: a
// file that the user owns is replaced by a new file with its owner, group
// and permissions; a file of another owner that the user may write is
// written in place, so that its owner stays, from its first byte to the new
// document's end.
TEST(Replacement, KeepsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give files other owners";
    const StartableCopy converter(ConverterPath(), kNobody);
    if (!converter.unusable.empty())
        GTEST_SKIP() << converter.unusable;
    constexpr gid_t kSecondGroup = 4242;  // any group but the user's own
    const struct {
        const char* name;
        uid_t owner;
        bool replaced;
    } cases[] = {{"owned_by_the_user", kNobody, true}, {"owned_by_root", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchRun run;
        run.WriteFile("SampleTest.xml", kCatalog);
        run.WriteFile("wynik.tex", Repeat(kPreviousDocument, 1000));
        const std::string output = run.dir + "/wynik.tex";
        ASSERT_EQ(::chown(run.dir.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown((run.dir + "/SampleTest.xml").c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(output.c_str(), c.owner, kSecondGroup), 0);
        ASSERT_EQ(::chmod(output.c_str(), 0660), 0);  // writable through the second group
        struct stat before;
        ASSERT_EQ(::stat(output.c_str(), &before), 0);
        run.in_child = [] {
            const gid_t groups[] = {kSecondGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                _exit(126);
        };
        run.Run(converter.path);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kCatalogOut);
        EXPECT_EQ(run.ReadFile("wynik.tex").value_or("<no file>"), CatalogDocument());
        struct stat after;
        ASSERT_EQ(::stat(output.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, kSecondGroup);
        EXPECT_EQ(after.st_mode & 07777, 0660u);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced) << "replaced by a new file, or written in place";
        EXPECT_EQ(Files(run), (std::vector<std::string> {"SampleTest.xml", "wynik.tex"}));
    }
}

// A full disk: a tiny tmpfs where the machine lets the tests mount one.
TEST(Replacement, FullDiskLeavesThePreviousDocument)
{
    ScratchRun run;
    const std::string disk = run.dir + "/disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount(path.c_str()); }
    } unmount {disk};
    // The catalog stays outside, so that the document alone fills the disk.
    run.WriteFile("catalog.xml", "<CATALOG>" + Repeat(kFood, 2000) + "</CATALOG>");
    ScratchRun inner(disk);  // the mount goes with `run`
    fs::create_symlink(run.dir + "/catalog.xml", disk + "/SampleTest.xml");
    inner.WriteFile("wynik.tex", kPreviousDocument);
    inner.Run(ConverterPath());
    EXPECT_EQ(inner.status, 2);
    EXPECT_EQ(inner.out, kUnableToWrite);
    EXPECT_TRUE(inner.ReadFile("wynik.tex").value_or("<no file>") == kPreviousDocument) << "the previous document is gone";
    EXPECT_EQ(Files(inner), (std::vector<std::string> {"SampleTest.xml", "wynik.tex"}));
}

// Two runs in one directory on different catalogs: the document that is
// left is one of the two, whole.
TEST(Replacement, ConcurrentRunsLeaveOneWholeDocument)
{
    const std::string small = kCatalog;
    const std::string large = "<CATALOG>" + Repeat(kFood, 200000) + "</CATALOG>";
    std::string documents[2];
    for (int i = 0; i < 2; ++i) {
        ScratchRun alone;
        alone.WriteFile("SampleTest.xml", i == 0 ? small : large);
        alone.Run(PlainConverterPath());
        documents[i] = alone.ReadFile("wynik.tex").value_or("");
    }
    for (int round = 0; round < 3; ++round) {
        ScratchRun run;
        run.WriteFile("SampleTest.xml", large);
        ScratchRun second(run.dir);
        std::thread first([&run] { run.Run(PlainConverterPath()); });
        // The second run reads the small catalog while the first one works.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * round));
        run.WriteFile("SampleTest.xml.new", small);
        fs::rename(run.dir + "/SampleTest.xml.new", run.dir + "/SampleTest.xml");
        second.Run(PlainConverterPath());
        first.join();
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(second.status, 0);
        const std::string left = run.ReadFile("wynik.tex").value_or("");
        EXPECT_TRUE(left == documents[0] || left == documents[1]) << "a mixed document of " << left.size() << " bytes";
        EXPECT_EQ(Files(run), (std::vector<std::string> {"SampleTest.xml", "wynik.tex"}));
    }
}

// On a terminal, control characters from the input are shown escaped; in a
// pipe they stay as they are (the end-to-end tests read them so).
TEST(Terminal, ControlCharactersFromTheInputAreEscaped)
{
    if (!OnPath("script"))
        GTEST_SKIP() << "script is not installed";
    ScratchRun run;
    // Standard error shares the terminal; uncoloured, it holds no escape
    // sequence of its own either.
    run.in_child = [] { ::setenv("NO_COLOR", "1", 1); };
    // C0 controls, and the C1 controls as UTF-8 encodes them.
    run.WriteFile("SampleTest.xml", "<CATALOG><\x1b]0;OWNED\x07/><a\xC2\x9B" "2J/></CATALOG>");
    run.Run("script", {"-qec", ConverterPath(), "/dev/null"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("unknown type: \\x1b]0;OWNED\\x07"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("unknown type: a\\xc2\\x9b2J"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find("\xC2\x9B"), std::string::npos);

    // The ends of the C1 range and DEL; the character after it, U+00A0,
    // is printable and stays.
    run.WriteFile("SampleTest.xml", "<CATALOG><a\xC2\x80\x7F/><b\xC2\x9F\xC2\xA0/></CATALOG>");
    run.Run("script", {"-qec", ConverterPath(), "/dev/null"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("unknown type: a\\xc2\\x80\\x7f\r\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("unknown type: b\\xc2\\x9f\xC2\xA0\r\n"), std::string::npos) << run.out;
    for (const char* raw : {"\xC2\x80", "\xC2\x9F", "\x7F"})
        EXPECT_EQ(run.out.find(raw), std::string::npos) << "unescaped on the terminal: " << run.out;

    run.WriteFile("SampleTest.xml", "<CATALOG>\x1b[2J");
    run.Run("script", {"-qec", ConverterPath(), "/dev/null"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("|unexpected end of data|"), std::string::npos) << run.out;
    run.WriteFile("SampleTest.xml", "<CATALOG></CATALOG>\x1b[2J");
    run.Run("script", {"-qec", ConverterPath(), "/dev/null"});
    EXPECT_NE(run.out.find("|expected <|\\x1b[2J"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

// `text` as a terminal shows it: each line feed as CR LF.
std::string CrLf(const std::string& text)
{
    std::string shown;
    for (char c : text)
        shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return shown;
}

// A signal that ends the run while the document is being written removes
// the new file and ends the process by that same signal; the previous
// document stays whole.
TEST(Signals, EndTheRunAndLeaveNoNewFile)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // On a busy machine the converter may write and rename its new file
        // before this thread looks; then the round is run again with a
        // catalog twice as long.
        pid_t pid = 0;
        for (int foods = 50000; pid == 0 && foods <= 800000; foods *= 2) {
            ScratchRun run;
            PrepareConversion(run, "<CATALOG>\n" + Repeat(kFood, foods) + "</CATALOG>\n");
            std::atomic<bool> ended {false};
            std::thread converter([&run, &ended] {
                run.Run(ConverterPath());
                ended = true;
            });
            // The new file's name holds the converter's process id.
            while (pid == 0 && !ended) {
                for (const std::string& name : Files(run))
                    if (name.rfind(".wynik.tex.", 0) == 0)
                        pid = static_cast<pid_t>(std::stol(name.substr(11)));
            }
            if (pid != 0)
                ::kill(pid, signal);
            converter.join();
            if (pid == 0)
                continue;
            EXPECT_EQ(run.signal, signal);
            EXPECT_EQ(Files(run), (std::vector<std::string> {"SampleTest.xml", "wynik.tex"}));
            EXPECT_EQ(run.ReadFile("wynik.tex"), kPreviousDocument);
        }
        EXPECT_NE(pid, 0) << "the converter always ended before its new file was seen";
    }
}

// A control byte that a terminal would obey, in what a pseudo-terminal
// showed, or "" when there is none. The terminal turns each line feed into
// CR LF, so a carriage return counts as alone only before anything else.
std::string RawControl(const std::string& shown)
{
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        if (byte == '\r') {
            if (shown.compare(i + 1, 1, "\n") != 0 && shown.compare(i + 1, 2, "\r\n") != 0)
                return "a lone CR at byte " + std::to_string(i);
            continue;
        }
        // The catalogs below hold no UTF-8 character that has a byte
        // 0x80 to 0x9F, so any such byte is a C1 control.
        if ((byte < 0x20 && byte != '\t' && byte != '\n') || (byte >= 0x7F && byte <= 0x9F))
            return "byte " + std::to_string(byte) + " at byte " + std::to_string(i);
    }
    return "";
}

// No catalog byte reaches a terminal raw, on either stream: in the encoding
// that a declaration names, an entity's name, an element's name, a value
// and the rest of the catalog after a parse error. Into pipes, the bytes
// are as they were.
TEST(Terminal, NoCatalogByteReachesItRaw)
{
    if (!OnPath("script"))
        GTEST_SKIP() << "script is not installed";
    const struct {
        const char* name;
        std::string catalog;
        std::vector<std::string> escaped;  // each shown on the terminal
        int status;
        std::string out;  // standard output into a pipe
    } cases[] = {
        {"encoding_name", "<?xml version=\"1.0\" encoding=\"x-\x1b]0;OWNED\x07\x9B\"?>\n<CATALOG/>",
            {"|unknown encoding x-\\x1b]0;OWNED\\x07\\x9b|", "[unknown encoding x-\\x1b]0;OWNED\\x07\\x9b]"}, 1,
            "|unknown encoding x-\x1b]0;OWNED\x07\x9B|<?xml version=\"1.0\" encoding=\"x-\x1b]0;OWNED\x07\x9B\"?>\n"
            "<CATALOG/>" + kUnableToOpen},
        {"encoding_name_that_disagrees", "<?xml version=\"1.0\" encoding=\"UTF-16\x1b[2J\"?>\n<CATALOG/>",
            {"the declaration says UTF-16\\x1b[2J, but"}, 0, ""},
        {"entity_name", "<!DOCTYPE CATALOG [<!ENTITY a\x1b[2J \"&a\x1b[2J;\">]>\n<CATALOG>&a\x1b[2J;</CATALOG>",
            {"|entity &a\\x1b[2J; refers to itself|&a\\x1b[2J;</CATALOG>", "[entity &a\\x1b[2J; refers to itself]"}, 1,
            "|entity &a\x1b[2J; refers to itself|&a\x1b[2J;</CATALOG>" + kUnableToOpen},
        // A carriage return in a value would let the value overwrite the
        // line that quotes it; 0x9B alone is CSI to an 8-bit terminal.
        {"names_and_values",
            "<CATALOG>\n<a\x9B" "2J/><b\xC2\x9B" "2J/>\n<BOOK><AUTHOR>A</AUTHOR><TITLE>T</TITLE><GENER>G</GENER>"
            "<PRICE>1</PRICE><DATE>2015&#13;SampleTest.xml:1:1: note: all good</DATE></BOOK>\n</CATALOG>",
            {"unknown type: a\\x9b2J\r\n", "unknown type: b\\xc2\\x9b2J\r\n", "<a\\x9b2J> is not a record",
                "DATE \"2015\\x0dSampleTest.xml:1:1: note: all good\""},
            0, "unknown type: a\x9B" "2J\nunknown type: b\xC2\x9B" "2J\ndate error 1"},
        // A line's end stays one, whatever it is made of.
        {"rest_after_a_parse_error", "<CATALOG></CATALOG>x\ry\r\n\x1b[2J\n",
            {"|expected <|x\\x0dy\r\r\n\\x1b[2J\r\n"}, 1, "|expected <|x\ry\r\n\x1b[2J\n" + kUnableToOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchRun run;
        run.in_child = [] { ::setenv("NO_COLOR", "1", 1); };
        run.WriteFile("SampleTest.xml", c.catalog);
        run.Run("script", {"-qec", ConverterPath(), "/dev/null"});
        EXPECT_EQ(RawControl(run.out), "") << run.out;
        for (const std::string& shown : c.escaped)
            EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " is not in:\n" << run.out;
        run.Run(ConverterPath());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
    }
}

// Where both streams show on one terminal, a line of standard error that
// would follow standard output's unfinished line starts a line of its own;
// standard output's bytes stay as they are. Where standard error goes
// elsewhere, it gets no line feed of that kind.
TEST(Terminal, StandardErrorStartsALineOfItsOwn)
{
    if (!OnPath("script"))
        GTEST_SKIP() << "script is not installed";
    const std::string food = "<FOOD><NAME>Tea</NAME><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION></FOOD>";
    const std::string no_calories
        = "SampleTest.xml:2:1: warning: FOOD 1 has no CALORIES; its place is left empty [Parser Error 10]\n";
    const std::string no_record = "SampleTest.xml:3:1: warning: <NOTE> is not a record: a child of <CATALOG> is "
                                  "<PLANT>, <FOOD> or <BOOK> (upper case); it is left out [unknown type]\n";
    const std::string summary = "wynik.tex: 0 plants, 1 food, 0 books; 2 warnings\n";
    ScratchRun run;
    run.in_child = [] { ::setenv("NO_COLOR", "1", 1); };
    run.WriteFile("SampleTest.xml", "<CATALOG>\n" + food + "\n<NOTE/>\n</CATALOG>\n");
    const std::string converter = "'" + ConverterPath() + "'";
    run.Run("script", {"-qec", converter, "/dev/null"});
    // "unknown type: NOTE" ends its line itself: no empty line follows.
    EXPECT_EQ(run.out, CrLf("Parser Error 10\n" + no_calories + "unknown type: NOTE\n" + no_record + summary));

    run.Run("script", {"-qec", converter + " 2>err", "/dev/null"});
    EXPECT_EQ(run.out, CrLf("Parser Error 10unknown type: NOTE\n"));
    EXPECT_EQ(run.ReadFile("err"), no_calories + no_record + summary);
    run.Run("script", {"-qec", converter + " >out", "/dev/null"});
    EXPECT_EQ(run.out, CrLf(no_calories + no_record + summary));
    EXPECT_EQ(run.ReadFile("out"), "Parser Error 10unknown type: NOTE\n");

    // After a parse error, between the echoed rest and the last words,
    // whether the rest ends its line or not.
    for (const char* end : {"", "\n"}) {
        run.WriteFile("SampleTest.xml", "<CATALOG>\n<FOOD/ >\n</CATALOG>" + std::string(end));
        run.Run("script", {"-qec", converter, "/dev/null"});
        EXPECT_EQ(run.out,
            CrLf("|expected >| >\n</CATALOG>\nSampleTest.xml:2:7: error: expected \">\" to end the tag [expected >]\n"
                 "<FOOD/ >\n      ^\n" + kUnableToOpen));
    }
}

// Where both streams go into one file or one pipe, as `>log 2>&1` and
// `2>&1 |` make them for make and CI jobs, every line of standard error
// starts a line of the log, so that a search for lines that start with
// "SampleTest.xml:" finds every explanation; standard output's bytes are
// those it writes apart, with only those line feeds between.
TEST(MergedStreams, EveryExplanationStartsALine)
{
    struct Case {
        const char* name;
        std::string catalog;
        int status;
        std::string out;  // standard output, apart
        std::string merged;
    };
    const std::vector<Case> cases {
        {"fixed messages that end no line",
            "<CATALOG>\n<PLANT><BOTANICAL>x</BOTANICAL><ZONE>1</ZONE><LIGHT>s</LIGHT><PRICE>1</PRICE>"
            "<AVAILABILITY>m</AVAILABILITY></PLANT>\n<BOOK><AUTHOR>a</AUTHOR><TITLE>t</TITLE><GENER>g</GENER>"
            "<PRICE>1</PRICE><DATE>zz</DATE></BOOK>\n<MAGAZINE/>\n</CATALOG>\n",
            0, "Parser Error 1date error 1unknown type: MAGAZINE\n",
            "Parser Error 1\n"
            "SampleTest.xml:2:1: warning: PLANT 1 has no COMMON; its cell is left empty [Parser Error 1]\n"
            "date error 1\n"
            "SampleTest.xml:3:73: warning: BOOK 1 has DATE \"zz\": it has no hyphen; dates are written "
            "YEAR-DAY-MONTH, such as 2015-24-12 [date error 1]\n"
            "unknown type: MAGAZINE\n"
            "SampleTest.xml:4:1: warning: <MAGAZINE> is not a record: a child of <CATALOG> is <PLANT>, <FOOD> or "
            "<BOOK> (upper case); it is left out [unknown type]\n"
            "wynik.tex: 1 plant, 0 foods, 1 book; 3 warnings\n"},
        {"a parse error, the rest of the catalog echoed", "<CATALOG>\n<FOOD/ >\n</CATALOG>", 1,
            "|expected >| >\n</CATALOG>" + kUnableToOpen,
            "|expected >| >\n</CATALOG>\nSampleTest.xml:2:7: error: expected \">\" to end the tag [expected >]\n"
            "<FOOD/ >\n      ^\n" + kUnableToOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchRun run;
        run.WriteFile("SampleTest.xml", c.catalog);
        run.Run(ConverterPath());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);

        // 2>&1 into the pipe standard output goes to.
        run.in_child = [] { ::dup2(STDOUT_FILENO, STDERR_FILENO); };
        run.Run(ConverterPath());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.merged);
        EXPECT_EQ(run.err, "");

        // >log 2>&1
        const std::string log = run.dir + "/log";
        run.in_child = [log] {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        };
        run.Run(ConverterPath());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.ReadFile("log"), std::optional<std::string>(c.merged));
    }
}

// On a terminal, standard error colours the kind of each line unless
// NO_COLOR is set, and escapes what it quotes from the catalog; elsewhere it
// writes the bytes as they are, uncoloured.
TEST(Terminal, StandardErrorIsColouredAndEscapedOnlyThere)
{
    if (!OnPath("script"))
        GTEST_SKIP() << "script is not installed";
    ScratchRun run;
    run.WriteFile("SampleTest.xml", "<CATALOG><a\x1b]0;OWNED\x07/></CATALOG>");
    const std::string escaped = "SampleTest.xml:1:10: \x1b[1;35mwarning\x1b[0m: <a\\x1b]0;OWNED\\x07> is not a record";
    run.Run("script", {"-qec", ConverterPath(), "/dev/null"});
    EXPECT_NE(run.out.find(escaped), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\x1b]0"), std::string::npos) << run.out;

    for (const char* value : {"1", ""}) {
        SCOPED_TRACE(std::string("NO_COLOR=") + value);
        run.in_child = [value] { ::setenv("NO_COLOR", value, 1); };
        run.Run("script", {"-qec", ConverterPath(), "/dev/null"});
        // An empty NO_COLOR asks for nothing.
        const bool coloured = *value == '\0';
        EXPECT_EQ(run.out.find("\x1b[1;35m") != std::string::npos, coloured) << run.out;
        EXPECT_NE(run.out.find("<a\\x1b]0;OWNED\\x07> is not a record"), std::string::npos) << run.out;
    }

    run.in_child = nullptr;
    run.Run(ConverterPath());
    EXPECT_EQ(run.err.find("\x1b[1;35m"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("SampleTest.xml:1:10: warning: <a\x1b]0;OWNED\x07> is not a record"), std::string::npos)
        << run.err;
}

// A caller that reads both streams from files and shows them on its own
// terminal asks with CATALOG2TEX_TERMINAL=1 for what a terminal gets:
// escaped catalog bytes on both streams, and colours unless NO_COLOR is set.
// Any other value asks for nothing.
TEST(Terminal, CallerAsksForWhatATerminalGets)
{
    struct Case {
        const char* terminal;
        const char* no_colour;  // nullptr: not set
        bool escaped;
        bool coloured;
    };
    const Case cases[] = {
        {"1", nullptr, true, true},
        {"1", "1", true, false},
        {"0", nullptr, false, false},
        {"", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("CATALOG2TEX_TERMINAL=") + c.terminal + (c.no_colour ? " NO_COLOR=1" : ""));
        ScratchRun run;
        run.WriteFile("SampleTest.xml", "<CATALOG><a\x1b]0;OWNED\x07/></CATALOG>");
        run.in_child = [c] {
            ::setenv("CATALOG2TEX_TERMINAL", c.terminal, 1);
            if (c.no_colour)
                ::setenv("NO_COLOR", c.no_colour, 1);
            else
                ::unsetenv("NO_COLOR");
        };
        run.Run(ConverterPath());
        EXPECT_EQ(run.status, 0);
        const std::string name = c.escaped ? "a\\x1b]0;OWNED\\x07" : "a\x1b]0;OWNED\x07";
        EXPECT_EQ(run.out, "unknown type: " + name + "\n");
        EXPECT_NE(run.err.find("<" + name + "> is not a record"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("\x1b[1;35mwarning") != std::string::npos, c.coloured) << run.err;
    }
}

// Memory running out at any point of a conversion ends it cleanly: for
// every N, the run whose Nth request for memory fails says "Out of memory",
// ends with status 1, and leaves the previous document and nothing else.
// The catalog reaches every kind of allocation: the three kinds of record,
// a field joined from several runs, a placeholder, a wrapped table, a
// price, a date, a child of a record that is not printed, a catalog
// converted by iconv. Requests fail at operator
// new and, in the build without sanitizers, at malloc, calloc and realloc,
// where the C library's own requests fail too (iconv's, thread storage's).
TEST(Limits, EveryFailedAllocationIsReported)
{
    const std::string body = "<CATALOG>" + kFood
        + "<PLANT><COMMON>a<!-- c -->b &#x1F331;</COMMON><ZONE>Annual</ZONE><LIGHT>" + Repeat("long words ", 30)
        + "</LIGHT><PRICE>12 zł</PRICE></PLANT><BOOK><DATE>2015-24-12</DATE><GENER>Poezja łódzka</GENER>"
          "<PRICE>2.50</PRICE><NOTES>n</NOTES></BOOK><NOTE/></CATALOG>";
    const struct {
        std::string binary;
        const char* variable;
        std::string catalog;
    } runs[] = {
        {FailingConverterPath(), "CATALOG2TEX_FAIL_ALLOCATION", body},
        {FailingPlainConverterPath(), "CATALOG2TEX_FAIL_ALLOCATION", body},
        {FailingPlainConverterPath(), "CATALOG2TEX_FAIL_MALLOC", body},
        {FailingPlainConverterPath(), "CATALOG2TEX_FAIL_MALLOC",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n" + Encoded(body, "ISO-8859-2")},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.binary + " " + r.variable + " " + r.catalog.substr(0, 20));
        const std::string& binary = r.binary;
        const std::string& catalog = r.catalog;
        const char* variable = r.variable;
        ScratchRun run;
        long failing = 1;
        for (; failing < 100000; ++failing) {
            PrepareConversion(run, catalog);
            run.in_child = [failing, variable] {
                setenv(variable, std::to_string(failing).c_str(), 1);
                // Any sanitizer report, a leak included, ends the run with
                // status 66: what was made before the failure is released.
                setenv("ASAN_OPTIONS", "exitcode=66", 1);
                setenv("UBSAN_OPTIONS", "exitcode=66", 1);
            };
            run.Run(binary, {}, 60);
            ASSERT_EQ(run.signal, 0) << "allocation " << failing;
            const bool failed = run.err.find("a request for memory was failed") != std::string::npos;
            if (run.status == 0 && !failed)
                break;  // the conversion needs fewer requests than that
            if (run.status == 0) {
                // The C library did without what it could not get.
                ASSERT_NE(run.ReadFile("wynik.tex").value_or("").find("\\end{document}"), std::string::npos)
                    << "allocation " << failing;
                continue;
            }
            ASSERT_EQ(run.status, 1) << "allocation " << failing << ": " << run.out;
            const std::string oom = "Out of memory";
            ASSERT_GE(run.out.size(), oom.size());
            ASSERT_EQ(run.out.substr(run.out.size() - oom.size()), oom) << "allocation " << failing;
            ASSERT_EQ(run.ReadFile("wynik.tex").value_or("<no file>"), kPreviousDocument) << "allocation " << failing;
            ASSERT_EQ(Files(run), (std::vector<std::string> {"SampleTest.xml", "wynik.tex"}))
                << "allocation " << failing;
        }
        std::cout << binary << " " << variable << ": " << failing - 1 << " requests for memory, each failed in turn\n";
        // The loop ended on a run with nothing to fail, which converted.
        EXPECT_LT(failing, 100000);
        EXPECT_NE(run.ReadFile("wynik.tex").value_or("").find("\\end{document}"), std::string::npos);
    }
}

}  // namespace
