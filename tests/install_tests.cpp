// What a user gets beyond the converter: the manual pages, the licence,
// catalog2pdf and the Debian package, each checked as it is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "ConversionCases.h"
#include "ScratchRun.h"

namespace fs = std::filesystem;

namespace {

std::string SourcePath(const std::string& relative) { return std::string(CATALOG2TEX_SOURCE_DIR) + "/" + relative; }
std::string BuildPath(const std::string& relative) { return std::string(CATALOG2TEX_BUILD_DIR) + "/" + relative; }
std::string Catalog2pdfPath() { return std::string(CATALOG2TEX_BINARY_DIR) + "/catalog2pdf"; }

const std::vector<std::string> kManPages {"catalog2tex", "catalog2pdf"};

// Sends the run's standard error to `path` and runs it with `path_variable`
// as PATH (when not empty).
void RedirectChild(ScratchRun& run, const std::string& stderr_path, const std::string& path_variable = "")
{
    run.in_child = [stderr_path, path_variable] {
        int fd = ::open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::dup2(fd, STDERR_FILENO);
        if (!path_variable.empty())
            ::setenv("PATH", path_variable.c_str(), 1);
    };
}

// The names in a directory, sorted.
std::vector<std::string> Listing(const std::string& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whitespace runs, line breaks included, made one space.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (!blank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

// Whether `text` holds `words` with no letter or digit right before or
// after them ("Parser Error 1" is not in "Parser Error 10").
bool ContainsWord(const std::string& text, const std::string& words)
{
    auto word_character = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
        const bool starts = at == 0 || !word_character(text[at - 1]);
        const std::size_t end = at + words.size();
        if (starts && (end == text.size() || !word_character(text[end])))
            return true;
    }
    return false;
}

// The manual page as a reader sees it, without hyphenation, font changes or
// short lines, so that a message reads as one run of text.
std::string RenderedText(const std::string& page)
{
    ScratchRun run;
    run.Run("groff", {"-man", "-Tutf8", "-rHY=0", "-rLL=300n", "-P-cbou", BuildPath("man/" + page + ".1")});
    EXPECT_EQ(run.status, 0);
    return OneLine(run.out);
}

// ---- The manual pages ----

TEST(ManualPage, RendersWithoutWarnings)
{
    if (!OnPath("groff"))
        GTEST_SKIP() << "groff is not installed";
    for (const std::string& page : kManPages) {
        ScratchRun run;
        run.in_child = [] { ::dup2(STDOUT_FILENO, STDERR_FILENO); };
        run.Run("groff", {"-man", "-Tutf8", "-ww", "-z", BuildPath("man/" + page + ".1")});
        EXPECT_EQ(run.status, 0) << page;
        EXPECT_EQ(run.out, "") << page;
    }
}

TEST(ManualPage, HasTheUsualSections)
{
    for (const std::string& page : kManPages) {
        const std::string source = Slurp(BuildPath("man/" + page + ".1"));
        std::string title = page;
        std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
        EXPECT_EQ(source.rfind(".TH " + title + " 1 ", 0), 0u) << page;
        EXPECT_NE(source.find("catalog2tex " CATALOG2TEX_VERSION), std::string::npos) << page;
        for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH FILES", ".SH \"EXIT STATUS\"",
                 ".SH DIAGNOSTICS", ".SH EXAMPLES", ".SH \"SEE ALSO\""})
            EXPECT_NE(source.find(std::string("\n") + section + "\n"), std::string::npos) << page << ": " << section;
    }
    EXPECT_NE(Slurp(BuildPath("man/catalog2tex.1")).find("\n.SH LIMITS\n"), std::string::npos);
}

// What gzip -9n writes: no name, no time, the flag for maximum compression.
TEST(ManualPage, IsCompressedAsDebianDoes)
{
    for (const std::string& page : kManPages) {
        const std::string archive = Slurp(BuildPath("man/" + page + ".1.gz"));
        ASSERT_GE(archive.size(), 18u) << page;
        EXPECT_EQ(archive.substr(0, 3), std::string("\x1f\x8b\x08", 3)) << page;
        EXPECT_EQ(archive[3] & 0x08, 0) << page << ": the archive keeps a file name";
        EXPECT_EQ(archive.substr(4, 4), std::string(4, '\0')) << page << ": the archive keeps a time";
        EXPECT_EQ(archive[8], 2) << page << ": not compressed with -9";

        ScratchRun run;
        run.Run("gzip", {"-dc", BuildPath("man/" + page + ".1.gz")});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out == Slurp(BuildPath("man/" + page + ".1"))) << page << ": the archive is out of date";
    }
}

// Every message the converter prints, as the manual names it (a word in
// lower case stands for what the message repeats from the input). The
// parser's own messages are examples there, not listed here.
const std::vector<std::string> kMessages {
    "file SampleTest.xml no exists",
    "Unable to open SampleTest.xml",
    "elements nested deeper than 256 levels",
    "unknown encoding name",
    "entity &name; refers to itself",
    "entities nested deeper than 40 levels",
    "entities expand to more than 5 times the catalog's size plus 1 MiB",
    "unknown type: name",
    "Parser Error 1",
    "Parser Error 2",
    "Parser Error 3",
    "Parser Error 4",
    "Parser Error 5",
    "Parser Error 6",
    "Parser Error 7",
    "Parser Error 8",
    "Parser Error 9",
    "Parser Error 10",
    "Parser Error 11",
    "Parser Error 12",
    "Parser Error 13",
    "Parser Error 14",
    "date error 1",
    "date error 2",
    "Out of memory",
    "Unable to write wynik.tex",
};

// The program's sources with comments left out and string literals kept.
std::string WithoutComments(const std::string& source)
{
    std::string code;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
            code += '\n';
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            ++i;
        } else if (c == '"' || c == '\'') {
            const std::size_t start = i;
            for (++i; i < source.size() && source[i] != c; ++i)
                if (source[i] == '\\')
                    ++i;
            code += source.substr(start, i - start + 1);
        } else {
            code += c;
        }
    }
    return code;
}

// The double-quoted string literals in `code`, unescaped for \n only.
std::vector<std::string> Literals(const std::string& code)
{
    std::vector<std::string> literals;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\'') {
            for (++i; i < code.size() && code[i] != '\''; ++i)
                if (code[i] == '\\')
                    ++i;
        } else if (code[i] == '"') {
            std::string literal;
            for (++i; i < code.size() && code[i] != '"'; ++i) {
                if (code[i] == '\\' && i + 1 < code.size()) {
                    ++i;
                    literal += code[i] == 'n' ? '\n' : code[i];
                } else {
                    literal += code[i];
                }
            }
            literals.push_back(literal);
        }
    }
    return literals;
}

// The string literals that become the converter's messages: those written
// to standard output, a missing field's message and the named message
// constants, in every source file of the program (tests, benchmark and
// fuzz target left out).
std::vector<std::string> MessageLiteralsInSources()
{
    std::vector<std::string> found;
    const std::set<std::string> not_program {"tests", "bench", "fuzz", "examples", "docs", "scripts", "man",
        "packaging"};
    for (auto it = fs::recursive_directory_iterator(CATALOG2TEX_SOURCE_DIR); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            if (it.depth() == 0 && (not_program.count(name) || name[0] == '.' || name.rfind("build", 0) == 0
                    || name == "out"))
                it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string code = WithoutComments(Slurp(it->path().string()));
        auto take = [&](std::size_t from, std::size_t to) {
            for (const std::string& literal : Literals(code.substr(from, to - from)))
                found.push_back(literal);
        };
        for (std::size_t at = code.find("std::cout"); at != std::string::npos; at = code.find("std::cout", at + 1))
            take(at, code.find(';', at));
        // A record's table of fields: {element name, message when missing}.
        for (std::size_t at = code.find("RecordField kFields[]"); at != std::string::npos;
             at = code.find("RecordField kFields[]", at + 1)) {
            const std::vector<std::string> literals = Literals(code.substr(at, code.find("};", at) - at));
            for (std::size_t i = 1; i < literals.size(); i += 2)
                found.push_back(literals[i]);
        }
        for (std::size_t at = code.find("Message ="); at != std::string::npos; at = code.find("Message =", at + 1))
            take(at, code.find(';', at));
    }
    return found;
}

TEST(ManualPage, ListsEveryMessageTheSourcesPrint)
{
    const std::vector<std::string> literals = MessageLiteralsInSources();
    ASSERT_GE(literals.size(), 20u) << "the scan of the sources found too few messages";
    for (const std::string& literal : literals) {
        if (OneLine(literal).find_first_not_of(' ') == std::string::npos)
            continue;
        const bool listed = std::any_of(kMessages.begin(), kMessages.end(),
            [&](const std::string& message) { return message.find(literal) != std::string::npos; });
        EXPECT_TRUE(listed) << "\"" << literal << "\" is printed but not among the messages in the manual";
    }
    for (const std::string& message : kMessages) {
        const bool printed = std::any_of(literals.begin(), literals.end(), [&](const std::string& literal) {
            return literal.size() >= 4 && message.find(literal) != std::string::npos;
        });
        EXPECT_TRUE(printed) << "\"" << message << "\" is listed but no longer printed";
    }
}

TEST(ManualPage, DescribesEveryMessage)
{
    if (!OnPath("groff"))
        GTEST_SKIP() << "groff is not installed";
    const std::string page = RenderedText("catalog2tex");
    const std::size_t diagnostics = page.find("DIAGNOSTICS");
    ASSERT_NE(diagnostics, std::string::npos);
    const std::string section = page.substr(diagnostics, page.find("EXAMPLES", diagnostics) - diagnostics);
    for (const std::string& message : kMessages)
        EXPECT_TRUE(ContainsWord(section, message)) << message;
    // The parser's messages appear as examples, framed as printed.
    EXPECT_NE(section.find(" |expected >|"), std::string::npos);
    const std::size_t statuses = page.find("EXIT STATUS");
    ASSERT_NE(statuses, std::string::npos);
    const std::string exit_status = page.substr(statuses, diagnostics - statuses);
    for (const char* status : {" 0 The catalog was converted", " 1 SampleTest.xml is missing", " 2 wynik.tex could",
             " 236 The first node"})
        EXPECT_NE(exit_status.find(status), std::string::npos) << status;
}

// ---- The licence ----

// The copyright file's licence text, its paragraph marks made blank lines
// again, is the LICENSE file's.
TEST(Licence, CopyrightFileCarriesTheLicence)
{
    const std::string licence = Slurp(SourcePath("LICENSE"));
    const std::string copyright = Slurp(SourcePath("packaging/copyright"));
    EXPECT_NE(licence.find("Copyright (c) "), std::string::npos);
    EXPECT_NE(licence.find(" the catalog2tex authors\n"), std::string::npos);
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);

    const std::string heading = "\n\nLicense: Expat\n";
    const std::size_t stanza = copyright.find(heading);
    ASSERT_NE(stanza, std::string::npos);
    std::istringstream lines(copyright.substr(stanza + heading.size()));
    std::string text, line;
    while (std::getline(lines, line) && !line.empty())
        text += (line == " ." ? "" : line.substr(1)) + "\n";
    const std::string permission = licence.substr(licence.find("Permission is hereby granted"));
    EXPECT_EQ(OneLine(text), OneLine(permission));
    EXPECT_NE(copyright.find("Files: *\nCopyright: "), std::string::npos);
    EXPECT_NE(copyright.find("the catalog2tex authors\nLicense: Expat\n"), std::string::npos);
    EXPECT_NE(copyright.find("License: BSL-1.0 or Expat\n"), std::string::npos);
    EXPECT_NE(copyright.find("\nLicense: BSL-1.0\n"), std::string::npos);
}

// The package's version and its changelog's latest entry go together.
TEST(Changelog, StartsWithThisVersion)
{
    const std::string changelog = Slurp(SourcePath("packaging/changelog"));
    EXPECT_EQ(changelog.substr(0, changelog.find('\n')),
        "catalog2tex (" CATALOG2TEX_VERSION ") unstable; urgency=medium");
}

// ---- catalog2pdf ----

// A directory of tools for one run: a stand-in for pdflatex, and the files
// in which it keeps count of its calls.
struct FakeTools {
    ScratchRun dir;

    // A pdflatex that records its arguments and its standard input, then
    // runs `behaviour` (sh, with $n the number of the run) in the document's
    // directory.
    explicit FakeTools(const std::string& behaviour)
    {
        dir.WriteFile("pdflatex", "#!/bin/sh\n"
                                  "tools=" + dir.dir + "\n"
                                  "n=$(($(cat \"$tools/runs\" 2>/dev/null || echo 0) + 1))\n"
                                  "echo $n >\"$tools/runs\"\n"
                                  "echo \"$*\" >>\"$tools/arguments\"\n"
                                  "readlink /proc/$$/fd/0 >>\"$tools/input\"\n"
                                  + behaviour + "\n");
        fs::permissions(dir.dir + "/pdflatex", fs::perms::owner_all);
    }
    std::string Path() const { return dir.dir + ":" + std::getenv("PATH"); }
    int Runs() const { return std::stoi(dir.ReadFile("runs").value_or("0")); }
};

// What may be in the directory after a run: the catalog, the document and
// pdflatex's own files.
const std::set<std::string> kWritten {"SampleTest.xml", "wynik.tex", "wynik.pdf", "wynik.aux", "wynik.log",
    "wynik.out"};

const std::string kArgumentsOnce = "-interaction=nonstopmode -halt-on-error wynik.tex\n";

struct FakeCase {
    const char* name;
    std::string behaviour;
    int runs;
    int status;
    std::string out;
    std::string err;
};

TEST(Catalog2pdf, RunsPdflatexAgainOnlyWhileTheLogAsks)
{
    const std::string clean = "echo 'Output written on wynik.pdf (1 page).' >wynik.log; echo pdf >wynik.pdf";
    const std::vector<FakeCase> cases {
        {"a clean first run", clean, 1, 0, "", ""},
        {"rerun to get outlines", "if [ $n -eq 1 ]; then echo 'Package rerunfilecheck Warning: File `wynik.out'"
            "'\\'' has changed.\n(rerunfilecheck)                Rerun to get outlines right' >wynik.log; else "
            + clean + "; fi", 2, 0, "", ""},
        {"labels changed", "if [ $n -eq 1 ]; then echo 'LaTeX Warning: Label(s) may have changed.' >wynik.log; else "
            + clean + "; fi", 2, 0, "", ""},
        {"table widths changed twice", "if [ $n -le 2 ]; then echo 'Package longtable Warning: Table widths have "
            "changed. Rerun LaTeX.' >wynik.log; else " + clean + "; fi", 3, 0, "", ""},
        {"always asking, capped", "echo 'Package longtable Warning: Table widths have changed. Rerun LaTeX.' "
            ">wynik.log", 4, 0, "", ""},
        {"an error", "printf 'This is pdfTeX\\n(./wynik.tex Wow!\\n! LaTeX Error: File `polski.sty'\\'' not found.\\n\\nl.3\\n"
            "! Emergency stop.\\n' >wynik.log; exit 1", 1, 3, "! LaTeX Error: File `polski.sty' not found.\n", ""},
        // As pdflatex does, leaving missfont.log behind unless told not to,
        // and breaking the log's lines at 79 characters unless told otherwise.
        {"a missing font", "[ \"$MISSFONT_LOG\" = 0 ] || echo 'mktextfm larm1000' >missfont.log; "
            "echo '! Font T2A/cmr/m/n/10=larm1000 at 10.0pt not loadable: Metric (TFM) file not found.' "
            "| fold -w \"${max_print_line:-79}\" >wynik.log; exit 1",
            1, 3, "! Font T2A/cmr/m/n/10=larm1000 at 10.0pt not loadable: Metric (TFM) file not found.\n", ""},
        {"an error on the second run", "if [ $n -eq 1 ]; then echo 'LaTeX Warning: Label(s) may have changed.' "
            ">wynik.log; else echo '! Undefined control sequence.' >wynik.log; exit 1; fi", 2, 3,
            "! Undefined control sequence.\n", ""},
        {"a failure with no error line", "echo 'no error here' >wynik.log; exit 9", 1, 3, "",
            "catalog2pdf: pdflatex failed with status 9; see wynik.log\n"},
    };
    for (const FakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools(c.behaviour);
        ScratchRun run;
        PrepareConversion(run, Catalog(kMint));
        RedirectChild(run, tools.dir.dir + "/stderr", tools.Path());
        // Standard input is a file here, so that pdflatex's /dev/null is the script's doing.
        std::function<void()> redirect = run.in_child;
        const std::string input = run.dir + "/SampleTest.xml";
        run.in_child = [redirect, input] {
            redirect();
            int fd = ::open(input.c_str(), O_RDONLY);
            ::dup2(fd, STDIN_FILENO);
        };
        run.Run(Catalog2pdfPath());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(tools.dir.ReadFile("stderr").value_or(""), c.err);
        EXPECT_EQ(tools.Runs(), c.runs);
        std::string arguments, inputs;
        for (int i = 0; i < c.runs; ++i) {
            arguments += kArgumentsOnce;
            inputs += "/dev/null\n";
        }
        EXPECT_EQ(tools.dir.ReadFile("arguments").value_or(""), arguments);
        EXPECT_EQ(tools.dir.ReadFile("input").value_or(""), inputs);
        // The converter ran first, and nothing but pdflatex's own files came of it.
        EXPECT_NE(run.ReadFile("wynik.tex").value_or(kPreviousDocument), kPreviousDocument);
        for (const std::string& name : Listing(run.dir))
            EXPECT_TRUE(kWritten.count(name)) << name << " was left behind";
    }
}

// A failed conversion ends the run with the converter's status and
// messages, before pdflatex.
TEST(Catalog2pdf, StopsWithTheConvertersStatus)
{
    struct BadCatalog {
        const char* name;
        std::optional<std::string> input;
        int status;
        std::string out;
    };
    const std::vector<BadCatalog> cases {
        {"no catalog", std::nullopt, 1, "file SampleTest.xml no existsUnable to open SampleTest.xml"},
        {"malformed", std::string("<CATALOG><PLANT x></PLANT></CATALOG>"), 1,
            "|expected =|></PLANT></CATALOG>Unable to open SampleTest.xml"},
        {"another root", std::string("<ROOT/>"), kWrongRoot, ""},
    };
    for (const BadCatalog& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools("exit 0");
        ScratchRun run;
        if (c.input)
            PrepareConversion(run, *c.input);
        else
            run.WriteFile("wynik.tex", kPreviousDocument);
        RedirectChild(run, tools.dir.dir + "/stderr", tools.Path());
        run.Run(Catalog2pdfPath());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(tools.Runs(), 0);
        EXPECT_EQ(run.ReadFile("wynik.tex"), std::optional<std::string>(kPreviousDocument));
        std::vector<std::string> expected {"wynik.tex"};
        if (c.input)
            expected.insert(expected.begin(), "SampleTest.xml");
        EXPECT_EQ(Listing(run.dir), expected);
    }
}

// With no pdflatex on PATH (every other tool still there) it says so,
// exits 127 and writes nothing.
TEST(Catalog2pdf, SaysSoWhenPdflatexIsMissing)
{
    ScratchRun tools;
    for (const fs::directory_entry& entry : fs::directory_iterator("/usr/bin"))
        if (entry.path().filename() != "pdflatex")
            fs::create_symlink(entry.path(), tools.dir + "/" + entry.path().filename().string());
    ScratchRun errors;
    ScratchRun run;
    PrepareConversion(run, Slurp(SourcePath("examples/SampleTest.xml")));
    const std::string stderr_path = errors.dir + "/stderr";
    RedirectChild(run, stderr_path, tools.dir);
    run.Run(Catalog2pdfPath());
    EXPECT_EQ(run.status, 127);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Slurp(stderr_path), "catalog2pdf: pdflatex not found; install texlive-latex-base\n");
    EXPECT_EQ(run.ReadFile("wynik.tex"), std::optional<std::string>(kPreviousDocument));
    EXPECT_EQ(Listing(run.dir), (std::vector<std::string> {"SampleTest.xml", "wynik.tex"}));
}

// Real pdflatex runs, as a user makes them: through a link to the script
// from another directory, which must still find its own converter.
TEST(Catalog2pdf, TypesetsTheExampleCatalog)
{
    if (!OnPath("pdflatex"))
        GTEST_SKIP() << "pdflatex is not installed";
    const std::string catalog = Slurp(SourcePath("examples/SampleTest.xml"));
    ScratchRun link;
    fs::create_symlink(Catalog2pdfPath(), link.dir + "/catalog2pdf");
    ScratchRun run;
    PrepareConversion(run, catalog);
    run.Run(link.dir + "/catalog2pdf", {}, 120);
    ScratchRun direct;
    PrepareConversion(direct, catalog);
    direct.Run(ConverterPath());

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, direct.out);
    EXPECT_EQ(run.ReadFile("wynik.tex"), direct.ReadFile("wynik.tex"));
    EXPECT_EQ(run.ReadFile("wynik.pdf").value_or("").substr(0, 5), "%PDF-");
    for (const std::string& name : Listing(run.dir))
        EXPECT_TRUE(kWritten.count(name)) << name << " was left behind";
}

// ---- The Debian package ----

// Runs `program` with `args`, its standard error with its output, and
// expects it to succeed.
std::string Succeed(ScratchRun& run, const std::string& program, const std::vector<std::string>& args,
    int timeout_seconds = 120)
{
    run.in_child = [] { ::dup2(STDOUT_FILENO, STDERR_FILENO); };
    run.Run(program, args, timeout_seconds);
    EXPECT_EQ(run.status, 0) << program << " failed:\n" << run.out;
    run.in_child = nullptr;
    return run.out;
}

// The names of the packages a Depends or Recommends field lists.
std::set<std::string> PackageNames(const std::string& field)
{
    std::set<std::string> names;
    std::istringstream items(field);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::istringstream words(item);
        std::string name;
        words >> name;
        names.insert(name);
    }
    return names;
}

// Builds the package from a release build, as the README says, then
// unpacks it and converts the example catalog with what it holds.
TEST(Package, HoldsWhatIsInstalledAndConverts)
{
    ScratchRun work;
    const std::string tree = CATALOG2TEX_PACKAGE_TREE;
    Succeed(work, "cmake", {"-S", CATALOG2TEX_SOURCE_DIR, "-B", tree, "-DCMAKE_BUILD_TYPE=Release",
        "-DCATALOG2TEX_TESTS=OFF", "-DCATALOG2TEX_WERROR=ON"});
    Succeed(work, "cmake", {"--build", tree, "-j2"}, 500);
    Succeed(work, "cpack", {"-G", "DEB", "--config", tree + "/CPackConfig.cmake", "-B", work.dir + "/out"}, 300);
    ASSERT_EQ(work.status, 0);

    std::vector<std::string> debs;
    for (const std::string& name : Listing(work.dir + "/out"))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".deb")
            debs.push_back(name);
    ASSERT_EQ(debs.size(), 1u);
    EXPECT_EQ(debs[0].rfind("catalog2tex_" CATALOG2TEX_VERSION "_", 0), 0u) << debs[0];
    const std::string deb = work.dir + "/out/" + debs[0];

    // Every file, with its mode.
    std::set<std::string> files;
    std::istringstream listing(Succeed(work, "dpkg-deb", {"-c", deb}));
    std::string line;
    while (std::getline(listing, line))
        if (!line.empty() && line[0] != 'd')
            files.insert(line.substr(0, 10) + " " + line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(files, (std::set<std::string> {
                         "-rwxr-xr-x ./usr/bin/catalog2tex",
                         "-rwxr-xr-x ./usr/bin/catalog2pdf",
                         "-rw-r--r-- ./usr/share/man/man1/catalog2tex.1.gz",
                         "-rw-r--r-- ./usr/share/man/man1/catalog2pdf.1.gz",
                         "-rw-r--r-- ./usr/share/doc/catalog2tex/README.md",
                         "-rw-r--r-- ./usr/share/doc/catalog2tex/copyright",
                         "-rw-r--r-- ./usr/share/doc/catalog2tex/changelog.gz",
                         "-rw-r--r-- ./usr/share/doc/catalog2tex/examples/SampleTest.xml",
                     }));

    auto field = [&](const std::string& name) {
        std::string value = Succeed(work, "dpkg-deb", {"-f", deb, name});
        return value.substr(0, value.find_last_not_of('\n') + 1);
    };
    EXPECT_EQ(field("Package"), "catalog2tex");
    EXPECT_EQ(field("Version"), CATALOG2TEX_VERSION);
    EXPECT_NE(field("Maintainer").find('<'), std::string::npos);
    const std::set<std::string> depends = PackageNames(field("Depends"));
    EXPECT_TRUE(depends.count("libc6")) << field("Depends");
    EXPECT_TRUE(depends.count("libstdc++6")) << field("Depends");
    EXPECT_EQ(field("Recommends"), CATALOG2TEX_RECOMMENDS);
    const std::string description = field("Description");
    const std::size_t summary_end = description.find('\n');
    ASSERT_NE(summary_end, std::string::npos) << "no long description";
    EXPECT_GT(summary_end, 10u);
    EXPECT_LE(summary_end, 80u);
    EXPECT_GT(description.size() - summary_end, 100u);

    const std::string root = work.dir + "/root";
    Succeed(work, "dpkg", {"-x", deb, root});
    EXPECT_EQ(Slurp(root + "/usr/share/doc/catalog2tex/copyright"), Slurp(SourcePath("packaging/copyright")));

    const std::string catalog = Slurp(SourcePath("examples/SampleTest.xml"));
    ScratchRun built;
    PrepareConversion(built, catalog);
    built.Run(ConverterPath());
    ScratchRun unpacked;
    PrepareConversion(unpacked, catalog);
    unpacked.Run(root + "/usr/bin/catalog2tex");
    EXPECT_EQ(unpacked.status, built.status);
    EXPECT_EQ(unpacked.out, built.out);
    EXPECT_EQ(unpacked.ReadFile("wynik.tex"), built.ReadFile("wynik.tex"));
    EXPECT_NE(unpacked.ReadFile("wynik.tex"), std::optional<std::string>(kPreviousDocument));

    // The unpacked catalog2pdf runs the converter beside it.
    FakeTools tools("echo 'Output written on wynik.pdf.' >wynik.log");
    ScratchRun typeset;
    PrepareConversion(typeset, catalog);
    RedirectChild(typeset, tools.dir.dir + "/stderr", tools.Path());
    typeset.Run(root + "/usr/bin/catalog2pdf");
    EXPECT_EQ(typeset.status, 0);
    EXPECT_EQ(tools.Runs(), 1);
    EXPECT_EQ(typeset.ReadFile("wynik.tex"), built.ReadFile("wynik.tex"));
}

}  // namespace
