// What a user gets beyond the converter: the manual pages, the licence,
// catalog2pdf and the Debian package, each checked as it is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <fnmatch.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "latex/FieldTable.h"

#include "ConversionCases.h"
#include "Repeat.h"
#include "ScratchRun.h"
#include "StartableCopy.h"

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

// The record kinds with their field tables, under the names of their
// elements.
const struct {
    const char* element;
    const FieldTable::Row* rows;
    std::size_t count;
} kRecordKinds[] = {
    {"PLANT", FieldTable::kPlant, std::size(FieldTable::kPlant)},
    {"FOOD", FieldTable::kFood, std::size(FieldTable::kFood)},
    {"BOOK", FieldTable::kBook, std::size(FieldTable::kBook)},
};

// The messages for missing fields, each once, in the order of the tables.
std::vector<std::string> MissingFieldMessages()
{
    std::vector<std::string> messages;
    for (const auto& kind : kRecordKinds)
        for (std::size_t i = 0; i < kind.count; ++i)
            if (std::find(messages.begin(), messages.end(), kind.rows[i].missing_message) == messages.end())
                messages.push_back(kind.rows[i].missing_message);
    return messages;
}

// Every message the converter prints, as the manual names it (a word in
// lower case stands for what the message repeats from the input). The
// parser's own messages are examples there, not listed here.
const std::vector<std::string> kMessages = [] {
    std::vector<std::string> messages {
        "file SampleTest.xml no exists",
        "Unable to open SampleTest.xml",
        "elements nested deeper than 256 levels",
        "unknown encoding name",
        "entity &name; refers to itself",
        "entities nested deeper than 40 levels",
        "entities expand to more than 5 times the catalog's size plus 1 MiB",
        "unknown type: name",
        "date error 1",
        "date error 2",
        "Out of memory",
        "Unable to write wynik.tex",
    };
    for (const std::string& message : MissingFieldMessages())
        messages.push_back(message);
    return messages;
}();

// Every line the converter writes on standard error, as the manual names it
// (a word in lower case stands for what the line repeats from the catalog
// or the system, N for a number). The parser's messages in words are
// examples there, not listed here.
const std::vector<std::string> kErrorLines {
    "SampleTest.xml: error: it cannot be opened: reason",
    "SampleTest.xml: error: it cannot be read: reason",
    "SampleTest.xml: error: it is a directory, not a file",
    "SampleTest.xml: error: it is not a regular file (a FIFO or a device, say), so it is not read",
    "SampleTest.xml:LINE:COLUMN: note: <name> opened here is never closed",
    "SampleTest.xml:LINE:COLUMN: error: </name> closes <name>, opened at LINE:COLUMN; is </name> missing?",
    "SampleTest.xml:LINE:COLUMN: warning: </name> closes <name>, opened at LINE:COLUMN; is </name> missing?",
    "SampleTest.xml:LINE:COLUMN: error: a < in text must be written &lt; [message]",
    "SampleTest.xml:LINE:COLUMN: error: a NUL byte, which XML does not allow; the catalog is read only up to it "
    "[unexpected end of data]",
    "SampleTest.xml:LINE:COLUMN: error: elements are nested deeper than 256 levels here; a catalog needs 4 [elements "
    "nested deeper than 256 levels]",
    "SampleTest.xml:LINE:COLUMN: error: the declared encoding is not one iconv can convert; save the catalog as "
    "UTF-8, or declare one such as windows-1250 or ISO-8859-2 [unknown encoding name]",
    "SampleTest.xml:LINE:COLUMN: error: the catalog's declared entities cannot be expanded; nothing is converted "
    "[message]",
    "SampleTest.xml: error: the file is empty; it must hold the element <CATALOG>",
    "SampleTest.xml: error: the file holds no element; it must hold the element <CATALOG>",
    "SampleTest.xml:LINE:COLUMN: error: the root element is <name>, but it must be <CATALOG> (case matters)",
    "SampleTest.xml:LINE:COLUMN: error: the file starts with a CDATA section, but its first node must be the element "
    "<CATALOG>",
    "SampleTest.xml:LINE:COLUMN: note: <CATALOG> stands here, after it: make it the first element",
    "SampleTest.xml:LINE:COLUMN: warning: KIND N has no FIELD; its cell is left empty [Parser Error N]",
    "SampleTest.xml:LINE:COLUMN: warning: KIND N has no FIELD; its place is left empty [Parser Error N]",
    "SampleTest.xml:LINE:COLUMN: note: it has <name>: did you mean <FIELD>?",
    "SampleTest.xml:LINE:COLUMN: warning: KIND N has <FIELD> twice; this one is left out",
    "SampleTest.xml:LINE:COLUMN: note: the first, which is used, is here",
    "SampleTest.xml:LINE:COLUMN: warning: <name> in KIND is not printed (N records have it)",
    "SampleTest.xml:LINE:COLUMN: warning: <name> in KIND is not printed (1 record has it)",
    "SampleTest.xml:LINE:COLUMN: warning: <name> is not a record: a child of <CATALOG> is <PLANT>, <FOOD> or <BOOK> "
    "(upper case); it is left out [unknown type]",
    "SampleTest.xml:LINE:COLUMN: warning: text directly in <CATALOG> is no record: \"text\"; it is left out "
    "[unknown type]",
    "SampleTest.xml:LINE:COLUMN: warning: a CDATA section directly in <CATALOG> is no record; it is left out [unknown "
    "type]",
    "SampleTest.xml:LINE:COLUMN: warning: BOOK N has DATE \"text\": it has no hyphen; dates are written "
    "YEAR-DAY-MONTH, such as 2015-24-12 [date error 1]",
    "SampleTest.xml:LINE:COLUMN: warning: BOOK N has DATE \"text\": it has one hyphen only; dates are written "
    "YEAR-DAY-MONTH, such as 2015-24-12 [date error 2]",
    "SampleTest.xml:LINE:COLUMN: warning: BOOK N has DATE \"text\": \"month\" is no month and no month has a day "
    "N and \"-more\" after the month is left out; dates are written YEAR-DAY-MONTH, such as 2015-24-12",
    "SampleTest.xml:LINE:COLUMN: note: did you mean YEAR-MONTH-DAY?",
    "catalog2tex: note: takes no arguments and reads SampleTest.xml in the current directory; to convert file, run: "
    "catalog2pdf -- file",
    "catalog2tex: note: takes no arguments and reads SampleTest.xml in the current directory; to convert a catalog "
    "of another name, run: catalog2pdf CATALOG.xml",
    "SampleTest.xml:LINE:COLUMN: warning: the entity &name; is not declared; it is printed as written",
    "SampleTest.xml:LINE:COLUMN: warning: &name; names an external file, which is never read; it is printed as "
    "written",
    "SampleTest.xml:LINE:COLUMN: note: it stands in the text of the entity &name;, referred to here",
    "SampleTest.xml:LINE:COLUMN: warning: what stands here cannot be decoded as encoding and prints as [0xNN]; N "
    "places in all cannot be decoded",
    "SampleTest.xml:LINE:COLUMN: warning: byte 0xNN is not UTF-8 and prints as [0xNN]; if the catalog is in another "
    "encoding, declare it in its first line, for instance <?xml version=\"1.0\" encoding=\"windows-1250\"?>",
    "SampleTest.xml:LINE:COLUMN: warning: the declaration says UTF-16, but the file is written in single bytes; it is "
    "read as UTF-8",
    "SampleTest.xml:LINE:COLUMN: warning: <name> after the root element is left out: only the first element, "
    "<CATALOG>, is read",
    "SampleTest.xml:LINE:COLUMN: warning: N values hold characters pdflatex cannot print (c U+NNNN, ...); catalog2pdf "
    "prints them with LuaLaTeX once these packages are installed: packages",
    "SampleTest.xml:LINE:COLUMN: warning: N values hold characters that no font of the document has (U+NNNN, ...); "
    "they print as placeholders under LuaLaTeX too",
    "wynik.tex: error: cannot be written: reason; the previous one, if any, is left as it was [Unable to write "
    "wynik.tex]",
    "wynik.tex: error: cannot be written: reason; it was written in place and is left incomplete [Unable to write "
    "wynik.tex]",
    "it is not a regular file, or it could not be written",
    "SampleTest.xml: note: N more kind not shown",
    "errors reading the catalog, parse errors, errors about the root, warnings about the encoding, undeclared "
    "entities, children of CATALOG that are no record, missing fields, fields given twice, elements in records that "
    "are not printed, dates not in the order YEAR-DAY-MONTH, elements after the root, closing tags that name another element, warnings about placeholders, errors writing wynik.tex",
    "wynik.tex: N plants, N foods, N books; N warnings",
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

// The converter's messages: the string literals written to standard output
// and the named message constants, in every source file of the program
// (tests, benchmark and fuzz target left out), and the field tables'
// messages for missing fields.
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
        for (std::size_t at = code.find("Message ="); at != std::string::npos; at = code.find("Message =", at + 1))
            take(at, code.find(';', at));
    }
    for (const std::string& message : MissingFieldMessages())
        found.push_back(message);
    return found;
}

// Where the statement that starts at `at` in `code` ends: its ";", passing
// over string and character literals.
std::size_t StatementEnd(const std::string& code, std::size_t at)
{
    for (std::size_t i = at; i < code.size(); ++i) {
        if (code[i] == '"' || code[i] == '\'') {
            const char quote = code[i];
            for (++i; i < code.size() && code[i] != quote; ++i)
                if (code[i] == '\\')
                    ++i;
        } else if (code[i] == ';') {
            return i;
        }
    }
    return code.size();
}

// The string literals that become lines on standard error: those in the
// statements that write a line or build its text, and the names of the
// kinds counted past their cap, in every source file of the program. The
// sink's own formatting and the parser's messages in words are left out.
std::vector<std::string> ErrorLiteralsInSources()
{
    std::vector<std::string> found;
    for (const std::string relative : {"catalog/CatalogDiagnostics.cpp", "driver/Scrivane.cpp", "driver/OutputFile.cpp",
             "loader/MyRapid.cpp", "loader/EncodingCheck.cpp", "loader/Diagnostics.cpp", "driver/CommandLine.cpp"}) {
        const std::string code = WithoutComments(Slurp(std::string(CATALOG2TEX_SOURCE_DIR) + "/" + relative));
        const bool sink = relative == "loader/Diagnostics.cpp";
        for (const char* start : {"Severity::", "Defer(", "problem = ", "problem += ", "why = ", "what = ",
                 "text = ", "text += ", "return why + ", "return \"wynik.tex: \"", "\" more \""}) {
            if (sink && std::string(start) == "Severity::")
                continue;
            for (std::size_t at = code.find(start); at != std::string::npos; at = code.find(start, at + 1)) {
                if (code.compare(at, 9, "text = kn") == 0)
                    continue;  // the parser's message in words
                for (const std::string& literal : Literals(code.substr(at, StatementEnd(code, at) - at)))
                    found.push_back(literal);
            }
        }
        if (sink) {
            const std::size_t table = code.find("kKindFacts[");
            const std::vector<std::string> plurals = Literals(code.substr(table, code.find("};", table) - table));
            found.insert(found.end(), plurals.begin(), plurals.end());
        }
    }
    return found;
}

TEST(ManualPage, ListsEveryLineOnStandardError)
{
    const std::vector<std::string> literals = ErrorLiteralsInSources();
    ASSERT_GE(literals.size(), 60u) << "the scan of the sources found too few lines";
    for (const std::string& literal : literals) {
        const bool listed = std::any_of(kErrorLines.begin(), kErrorLines.end(),
            [&](const std::string& line) { return line.find(literal) != std::string::npos; });
        EXPECT_TRUE(listed) << "\"" << literal << "\" is written but not among the lines in the manual";
    }
    for (const std::string& line : kErrorLines) {
        const bool written = std::any_of(literals.begin(), literals.end(), [&](const std::string& literal) {
            return literal.size() >= 8 && line.find(literal) != std::string::npos;
        });
        EXPECT_TRUE(written) << "\"" << line << "\" is listed but no longer written";
    }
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
    for (const std::string& line : kErrorLines)
        EXPECT_NE(section.find(line), std::string::npos) << line;
    // The parser's messages appear as examples, framed as printed, and in
    // words on standard error.
    EXPECT_NE(section.find(" |expected >|"), std::string::npos);
    EXPECT_NE(section.find("SampleTest.xml:LINE:COLUMN: error: words [message]"), std::string::npos);
    EXPECT_NE(section.find("expected \">\" to end the tag [expected >]"), std::string::npos);
    const std::size_t statuses = page.find("EXIT STATUS");
    ASSERT_NE(statuses, std::string::npos);
    const std::string exit_status = page.substr(statuses, diagnostics - statuses);
    for (const char* status : {" 0 The catalog was converted", " 1 SampleTest.xml is missing", " 2 wynik.tex could",
             " 236 The first node"})
        EXPECT_NE(exit_status.find(status), std::string::npos) << status;
}

// Every message catalog2pdf prints of its own is in its manual: each fixed
// part of each message, between the parts it fills in.
TEST(ManualPage, DescribesEveryMessageOfCatalog2pdf)
{
    if (!OnPath("groff"))
        GTEST_SKIP() << "groff is not installed";
    const std::string page = RenderedText("catalog2pdf");
    const std::size_t diagnostics = page.find("DIAGNOSTICS");
    ASSERT_NE(diagnostics, std::string::npos);
    const std::string section = page.substr(diagnostics, page.find("EXAMPLES", diagnostics) - diagnostics);

    const std::string script = Slurp(SourcePath("scripts/catalog2pdf.in"));
    int messages = 0;
    for (const std::string opening : {"say \"", "why=\""}) {
        for (std::size_t at = script.find(opening); at != std::string::npos; at = script.find(opening, at + 1)) {
            ++messages;
            const std::size_t start = at + opening.size();
            const std::string text = script.substr(start, script.find('"', start) - start);
            // The fixed parts, split at each $name or ${name} filled in.
            std::vector<std::string> fixed {""};
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] != '$') {
                    fixed.back() += text[i];
                    continue;
                }
                if (i + 1 < text.size() && text[i + 1] == '{')
                    i = text.find('}', i);
                else
                    while (i + 1 < text.size()
                        && (std::isalnum(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '_'))
                        ++i;
                fixed.emplace_back();
            }
            for (const std::string& part : fixed) {
                if (part.find_first_not_of(" ;:") != std::string::npos) {
                    EXPECT_NE(section.find(OneLine(part)), std::string::npos)
                        << "\"" << part << "\" of \"" << text << "\"";
                }
            }
        }
    }
    EXPECT_GE(messages, 20) << "the scan of the script found too few messages";
}

// The manual's entry for each message of a missing field, as its source
// reads with the font changes left out.
std::string ManualEntry(const std::string& source, const std::string& message)
{
    const std::string heading = "\n.B " + message + "\n";
    const std::size_t at = source.find(heading);
    if (at == std::string::npos)
        return "";
    std::string entry;
    std::istringstream lines(source.substr(at + heading.size()));
    std::string line;
    while (std::getline(lines, line) && line.rfind(".TP", 0) != 0 && line.rfind(".PP", 0) != 0
        && line.rfind(".SH", 0) != 0)
        entry += line + " ";
    for (const char* escape : {"\\fB", "\\fR", "\\fI", "\\fP"})
        for (std::size_t found = entry.find(escape); found != std::string::npos; found = entry.find(escape))
            entry.erase(found, 3);
    return entry;
}

// Each message of a missing field says which kind of record lacks which
// field, as the field tables have it: the kind and every field that prints
// the message are named, no other field of the kind and no other kind.
TEST(ManualPage, SaysWhichFieldEachMissingFieldMessageIsAbout)
{
    const std::string source = Slurp(BuildPath("man/catalog2tex.1"));
    for (const auto& kind : kRecordKinds) {
        for (std::size_t i = 0; i < kind.count; ++i) {
            const std::string message = kind.rows[i].missing_message;
            const std::string entry = ManualEntry(source, message);
            SCOPED_TRACE(message + ": " + entry);
            ASSERT_FALSE(entry.empty());
            EXPECT_TRUE(ContainsWord(entry, std::string("A ") + kind.element + " has no"));
            for (std::size_t j = 0; j < kind.count; ++j) {
                const bool prints_it = message == kind.rows[j].missing_message;
                EXPECT_EQ(ContainsWord(entry, kind.rows[j].element), prints_it) << kind.rows[j].element;
            }
            for (const auto& other : kRecordKinds) {
                if (other.element != kind.element) {
                    EXPECT_FALSE(ContainsWord(entry, other.element)) << other.element;
                }
            }
        }
    }
}

// ---- The licence and the package's records ----

// The copyright file's licence text, its paragraph marks made blank lines
// again, is the LICENSE file's.
TEST(Licence, CopyrightFileCarriesTheLicence)
{
    const std::string licence = Slurp(SourcePath("LICENSE"));
    const std::string copyright = Slurp(SourcePath("debian/copyright"));
    EXPECT_NE(licence.find("Copyright (c) "), std::string::npos);
    EXPECT_NE(licence.find(" the catalog2tex authors\n"), std::string::npos);
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: "), std::string::npos);

    const std::string heading = " the catalog2tex authors\nLicense: Expat\n";
    const std::size_t stanza = copyright.find(heading);
    ASSERT_NE(stanza, std::string::npos);
    std::istringstream lines(copyright.substr(stanza + heading.size()));
    std::string text, line;
    while (std::getline(lines, line) && !line.empty())
        text += (line == " ." ? "" : line.substr(1)) + "\n";
    const std::string permission = licence.substr(licence.find("Permission is hereby granted"));
    EXPECT_EQ(OneLine(text), OneLine(permission));
}

// Each pattern of the copyright file's Files fields names files this source
// has, not files of another package.
TEST(Licence, CopyrightFileNamesFilesOfThisSource)
{
    std::vector<std::string> files;
    for (auto entry = fs::recursive_directory_iterator(CATALOG2TEX_SOURCE_DIR);
         entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string relative = fs::relative(entry->path(), CATALOG2TEX_SOURCE_DIR).string();
        if (entry->is_directory() && (relative == ".git" || relative.rfind("build", 0) == 0))
            entry.disable_recursion_pending();
        else if (!entry->is_directory())
            files.push_back(relative);
    }
    std::istringstream lines(Slurp(SourcePath("debian/copyright")));
    std::string line;
    bool in_files = false;
    int patterns = 0;
    while (std::getline(lines, line)) {
        in_files = line.rfind("Files:", 0) == 0 || (in_files && !line.empty() && line[0] == ' ');
        if (!in_files)
            continue;
        std::istringstream words(line.rfind("Files:", 0) == 0 ? line.substr(6) : line);
        std::string pattern;
        while (words >> pattern) {
            ++patterns;
            EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                [&](const std::string& file) { return ::fnmatch(pattern.c_str(), file.c_str(), 0) == 0; }))
                << "Files: " << pattern << " matches nothing in the source";
        }
    }
    EXPECT_GT(patterns, 0);
}

// The package's version and its changelog's latest entry go together: the
// version the build gives, then the package's revision.
TEST(Changelog, StartsWithThisVersion)
{
    const std::string changelog = Slurp(SourcePath("debian/changelog"));
    const std::string heading = changelog.substr(0, changelog.find('\n'));
    EXPECT_EQ(heading.rfind("catalog2tex (" CATALOG2TEX_VERSION "-", 0), 0u) << heading;
    EXPECT_NE(heading.find(") unstable; urgency=medium"), std::string::npos) << heading;
}

// ---- catalog2pdf ----

// An ordinary user, for runs where permissions must count: the tests run
// as root, who may write any file.
constexpr uid_t kNobody = 65534;

// `dir` and everything in it given to that user, where the tests run as
// root.
void GiveToOrdinaryUser(const std::string& dir)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
        ::lchown(entry.path().c_str(), kNobody, kNobody);
    ::chown(dir.c_str(), kNobody, kNobody);
}

// Sets the environment variable `name` to `value` in the run's child,
// after whatever the run already does there.
void SetInChild(ScratchRun& run, const char* name, std::string value)
{
    const std::function<void()> prepared = run.in_child;
    run.in_child = [prepared, name, value] {
        if (prepared)
            prepared();
        ::setenv(name, value.c_str(), 1);
    };
}

// A stand-in for the engines, pdflatex and lualatex, and what one run of
// catalog2pdf did with them: their calls, their names, their arguments and
// standard input, the script's standard error, and the temporary directory
// (TMPDIR), which must be empty again after the run, whatever its end.
struct FakeTools {
    ScratchRun dir;
    ScratchRun temp;

    // Engines, each of the names in `engines`, that record their name,
    // arguments and standard input, then run `behaviour` (sh, with $n the
    // number of the run) in the document's directory.
    explicit FakeTools(const std::string& behaviour, const std::vector<std::string>& engines = {"pdflatex", "lualatex"})
    {
        for (const std::string& engine : engines) {
            dir.WriteFile(engine, "#!/bin/sh\n"
                                  "tools=" + dir.dir + "\n"
                                  "n=$(($(cat \"$tools/runs\" 2>/dev/null || echo 0) + 1))\n"
                                  "echo $n >\"$tools/runs\"\n"
                                  "echo " + engine + " >>\"$tools/engines\"\n"
                                  "printf '%s\\n' \"$*\" >>\"$tools/arguments\"\n"
                                  "readlink /proc/$$/fd/0 >>\"$tools/input\"\n"
                                  + behaviour + "\n");
            fs::permissions(dir.dir + "/" + engine, fs::perms::owner_all);
        }
    }
    std::string Path() const { return dir.dir + ":" + std::getenv("PATH"); }
    int Runs() const { return std::stoi(dir.ReadFile("runs").value_or("0")); }
    std::string Engines() const { return dir.ReadFile("engines").value_or(""); }
    std::string Err() const { return dir.ReadFile("stderr").value_or(""); }

    // Runs `run` with this PATH and TMPDIR, its standard error kept here.
    void Prepare(ScratchRun& run) const
    {
        RedirectChild(run, dir.dir + "/stderr", Path());
        std::function<void()> redirect = run.in_child;
        const std::string temp_dir = temp.dir;
        run.in_child = [redirect, temp_dir] {
            redirect();
            ::setenv("TMPDIR", temp_dir.c_str(), 1);
        };
    }
    void ExpectTemporaryFilesRemoved() const { EXPECT_EQ(Listing(temp.dir), std::vector<std::string> {}); }
};

// A PDF as the stand-in pdflatex writes it: a PDF's first bytes, then the
// document it typeset, so that a test can tell which document that was.
const std::string kWritesPdf = "{ printf '%%PDF-\\n'; cat wynik.tex; } >wynik.pdf";
std::string PdfOf(const std::string& document) { return "%PDF-\n" + document; }

// A successful pdflatex run.
const std::string kTypesets = "echo 'Output written on wynik.pdf (1 page).' >wynik.log; " + kWritesPdf;

// What the current directory holds from earlier runs: a PDF that a run
// which makes none must leave whole, and a log that must never be read.
const std::string kOldPdf = "%PDF- of an earlier run\n";
const std::string kStaleLog = "! Stale error from last week.\n";

const std::string kArgumentsOnce = "-no-shell-escape -interaction=nonstopmode -halt-on-error wynik.tex\n";

// The document catalog2tex makes of `catalog`.
std::string Converted(const std::string& catalog)
{
    ScratchRun direct;
    PrepareConversion(direct, catalog);
    direct.Run(ConverterPath());
    EXPECT_EQ(direct.status, 0);
    return direct.ReadFile("wynik.tex").value_or("");
}

// Every file below `dir` with its contents, by relative path.
std::map<std::string, std::string> Snapshot(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
        if (!entry.is_directory())
            files[fs::relative(entry.path(), dir).string()] = entry.is_regular_file() ? Slurp(entry.path().string())
                                                                                      : "<not a regular file>";
    return files;
}

// A copy of the built catalog2pdf in `dir` that runs `converter` instead.
std::string ScriptWithConverter(const ScratchRun& dir, const std::string& converter)
{
    std::istringstream lines(Slurp(Catalog2pdfPath()));
    std::string script, line;
    int replaced = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("converter='", 0) == 0) {
            line = "converter='" + converter + "'";
            ++replaced;
        }
        script += line + "\n";
    }
    EXPECT_EQ(replaced, 1) << "catalog2pdf names its converter on one line";
    dir.WriteFile("catalog2pdf", script);
    fs::permissions(dir.dir + "/catalog2pdf", fs::perms::owner_all);
    return dir.dir + "/catalog2pdf";
}

struct FakeCase {
    const char* name;
    std::string behaviour;
    int runs;
    int status;
    std::string err;
};

// In the current directory, with no arguments: pdflatex runs in a private
// directory, as often as its own log asks, and only a PDF it made replaces
// the old one.
TEST(Catalog2pdf, RunsPdflatexAgainOnlyWhileTheLogAsks)
{
    const std::vector<FakeCase> cases {
        {"a clean first run", kTypesets, 1, 0, ""},
        {"rerun to get outlines", kTypesets + "; if [ $n -eq 1 ]; then echo 'Package rerunfilecheck Warning: File "
            "`wynik.out'\\'' has changed.\n(rerunfilecheck)                Rerun to get outlines right' >wynik.log; fi",
            2, 0, ""},
        {"labels changed", kTypesets + "; if [ $n -eq 1 ]; then echo 'LaTeX Warning: Label(s) may have changed.' "
            ">wynik.log; fi", 2, 0, ""},
        {"table widths changed twice", kTypesets + "; if [ $n -le 2 ]; then echo 'Package longtable Warning: Table "
            "widths have changed. Rerun LaTeX.' >wynik.log; fi", 3, 0, ""},
        {"always asking, capped", kTypesets + "; echo 'Package longtable Warning: Table widths have changed. "
            "Rerun LaTeX.' >wynik.log", 4, 0, ""},
        // Each run reads its own log: one asking for a rerun is not read again.
        {"a later run writes no log", "if [ $n -eq 1 ]; then echo 'LaTeX Warning: Label(s) may have changed.' "
            ">wynik.log; fi; " + kWritesPdf, 2, 0, ""},
        {"a later run writes no PDF", "if [ $n -eq 1 ]; then " + kTypesets + "; echo 'LaTeX Warning: Label(s) may "
            "have changed.' >wynik.log; else echo 'Output written on nothing.' >wynik.log; fi", 2, 3,
            "catalog2pdf: pdflatex wrote no PDF\n"},
        {"an error", "printf 'This is pdfTeX\\n(./wynik.tex Wow!\\n! LaTeX Error: File `polski.sty'\\'' not found.\\n\\nl.3\\n"
            "! Emergency stop.\\n' >wynik.log; exit 1", 1, 3,
            "catalog2pdf: pdflatex failed: ! LaTeX Error: File `polski.sty' not found.\n"},
        // As pdflatex does, leaving missfont.log behind unless told not to,
        // and breaking the log's lines at 79 characters unless told otherwise.
        {"a missing font", "[ \"$MISSFONT_LOG\" = 0 ] || echo 'mktextfm larm1000' >missfont.log; "
            "echo '! Font T2A/cmr/m/n/10=larm1000 at 10.0pt not loadable: Metric (TFM) file not found.' "
            "| fold -w \"${max_print_line:-79}\" >wynik.log; exit 1", 1, 3,
            "catalog2pdf: pdflatex failed: ! Font T2A/cmr/m/n/10=larm1000 at 10.0pt not loadable: Metric (TFM) file "
            "not found.\n"},
        {"an error on the second run, after a PDF", "if [ $n -eq 1 ]; then echo 'LaTeX Warning: Label(s) may have "
            "changed.' >wynik.log; " + kWritesPdf + "; else echo '! Undefined control sequence.' >wynik.log; "
            "exit 1; fi", 2, 3, "catalog2pdf: pdflatex failed: ! Undefined control sequence.\n"},
        {"half a PDF, then an error", "echo '%PDF- half' >wynik.pdf; echo '! Emergency stop.' >wynik.log; exit 1", 1,
            3, "catalog2pdf: pdflatex failed: ! Emergency stop.\n"},
        {"a failure with no error line", "echo 'no error here' >wynik.log; exit 9", 1, 3,
            "catalog2pdf: pdflatex failed with status 9 and no error in its log\n"},
        {"a log that cannot be written", "exit 1", 1, 3,
            "catalog2pdf: pdflatex failed with status 1 and wrote neither a log nor a word\n"},
        // Failing before its log, its own last lines, from either stream, are shown.
        {"no log, its own words", "for i in $(seq 12); do echo \"line $i\"; done; echo '! Emergency stop.' >&2; "
            "exit 1", 1, 3, "catalog2pdf: pdflatex failed with status 1 before writing its log; its last words:\n"
            "  line 4\n  line 5\n  line 6\n  line 7\n  line 8\n  line 9\n  line 10\n  line 11\n  line 12\n"
            "  ! Emergency stop.\n"},
        {"no pages of output", "echo 'No pages of output.' >wynik.log", 1, 4,
            "catalog2pdf: the catalog holds no records; no PDF written\n"},
        {"no PDF and no reason", "echo 'Output written on nothing.' >wynik.log", 1, 3,
            "catalog2pdf: pdflatex wrote no PDF\n"},
    };
    const std::string document = Converted(Catalog(kMint));
    for (const FakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools(c.behaviour);
        ScratchRun run;
        PrepareConversion(run, Catalog(kMint));
        run.WriteFile("wynik.pdf", kOldPdf);
        run.WriteFile("wynik.log", kStaleLog);
        tools.Prepare(run);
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
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(tools.Err(), c.err);
        EXPECT_EQ(tools.Runs(), c.runs);
        std::string arguments, inputs;
        for (int i = 0; i < c.runs; ++i) {
            arguments += kArgumentsOnce;
            inputs += "/dev/null\n";
        }
        EXPECT_EQ(tools.dir.ReadFile("arguments").value_or(""), arguments);
        EXPECT_EQ(tools.dir.ReadFile("input").value_or(""), inputs);
        // The converter ran first, in the current directory; the PDF is the
        // one typeset from its document, or the old one left whole; the old
        // log is left alone, and pdflatex's own files are gone with the
        // private directory.
        EXPECT_EQ(run.ReadFile("wynik.tex"), std::optional<std::string>(document));
        EXPECT_EQ(run.ReadFile("wynik.pdf"), std::optional<std::string>(c.status == 0 ? PdfOf(document) : kOldPdf));
        EXPECT_EQ(run.ReadFile("wynik.log"), std::optional<std::string>(kStaleLog));
        EXPECT_EQ(Listing(run.dir),
            (std::vector<std::string> {"SampleTest.xml", "wynik.log", "wynik.pdf", "wynik.tex"}));
        tools.ExpectTemporaryFilesRemoved();
    }
}

// The command line: which catalog is converted, where its PDF (and, when
// asked, its document) goes, and that help, the version, a wrong command
// line and an output that would replace anything but an earlier PDF (or
// document) touch nothing. Each run starts in the same directory; what is
// not listed as written must be as it was, every file compared.
TEST(Catalog2pdf, ConvertsTheCatalogItIsGiven)
{
    struct CommandLine {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;  // the start of standard error
        int runs;
        std::map<std::string, std::string> written;
    };
    const std::string sample = Catalog(kMint);
    const std::string plants = Catalog(kMint + kTea);
    const std::string other = Catalog(kRoses);
    const std::string sample_document = Converted(sample);
    const std::string plants_document = Converted(plants);
    const std::string other_document = Converted(other);
    const std::string usage = "Usage: catalog2pdf [-o OUTPUT.pdf] [--keep-tex] [--engine ENGINE]\n"
                              "                   [--currency TEXT] [CATALOG.xml]\n"
                              "       catalog2pdf --help | --version\n";
    const std::string hand_written = "\\documentclass{article}\n% my own notes\n\\newcommand{\\Books}{}\n";
    const std::vector<CommandLine> cases {
        {"no arguments", {}, 0, "", "", 1,
            {{"wynik.tex", sample_document}, {"wynik.pdf", PdfOf(sample_document)}}},
        {"a catalog with spaces in its path, over a stale PDF", {"my dir/my plants.xml"}, 0, "", "", 1,
            {{"my dir/my plants.pdf", PdfOf(plants_document)}}},
        {"-o", {"-o", "my dir/result.pdf", "my dir/my plants.xml"}, 0, "", "", 1,
            {{"my dir/result.pdf", PdfOf(plants_document)}}},
        {"-o joined to its name, after the catalog, in upper case", {"my dir/my plants.xml", "-oresult.PDF"}, 0, "",
            "", 1, {{"result.PDF", PdfOf(plants_document)}}},
        {"--keep-tex", {"--keep-tex", "my dir/my plants.xml"}, 0, "", "", 1,
            {{"my dir/my plants.pdf", PdfOf(plants_document)}, {"my dir/my plants.tex", plants_document}}},
        {"-o and --keep-tex, no catalog", {"-o", "my dir/result.pdf", "--keep-tex"}, 0, "", "", 1,
            {{"my dir/result.pdf", PdfOf(sample_document)}, {"my dir/result.tex", sample_document}}},
        {"--keep-tex over what an earlier run left", {"--keep-tex", "-o", "stale.pdf", "ogrod.xml"}, 0, "", "", 1,
            {{"stale.pdf", PdfOf(other_document)}, {"stale.tex", other_document}}},
        {"a catalog that looks like an option, after --", {"--keep-tex", "--", "-other.XML"}, 0, "", "", 1,
            {{"-other.pdf", PdfOf(other_document)}, {"-other.tex", other_document}}},
        {"a catalog named without .xml", {"cat"}, 0, "", "", 1, {{"cat.pdf", PdfOf(sample_document)}}},
        {"a catalog whose name ends in a line feed", {"cat\n"}, 0, "", "", 1,
            {{"cat\n.pdf", PdfOf(plants_document)}}},
        {"an output in a directory whose name ends in a line feed", {"-o", "sub\n/x.pdf", "ogrod.xml"}, 0, "", "",
            1, {{"sub\n/x.pdf", PdfOf(other_document)}}},
        {"--help", {"--help"}, 0, usage, "", 0, {}},
        {"-h", {"-h"}, 0, usage, "", 0, {}},
        {"--help after a catalog", {"my dir/my plants.xml", "--help"}, 0, usage, "", 0, {}},
        {"--version", {"--version"}, 0, "catalog2pdf (catalog2tex) " CATALOG2TEX_VERSION "\n", "", 0, {}},
        {"an unknown option", {"--bogus", "--help"}, 2, "", "catalog2pdf: unknown option '--bogus'\n" + usage, 0, {}},
        {"a second catalog", {"SampleTest.xml", "my dir/my plants.xml"}, 2, "",
            "catalog2pdf: one catalog at a time: 'SampleTest.xml' and 'my dir/my plants.xml'\n" + usage, 0, {}},
        {"-o with no name", {"SampleTest.xml", "-o"}, 2, "", "catalog2pdf: option -o needs a file name\n" + usage, 0,
            {}},
        {"an unknown engine", {"--engine", "xelatex", "ogrod.xml"}, 2, "",
            "catalog2pdf: --engine xelatex: the engine is auto, pdflatex or lualatex\n" + usage, 0, {}},
        {"--engine with no name", {"ogrod.xml", "--engine"}, 2, "",
            "catalog2pdf: option --engine needs auto, pdflatex or lualatex\n" + usage, 0, {}},
        {"--engine twice", {"--engine=pdflatex", "--engine", "auto", "ogrod.xml"}, 2, "",
            "catalog2pdf: option --engine given twice\n" + usage, 0, {}},
        {"--currency with no text", {"ogrod.xml", "--currency"}, 2, "",
            "catalog2pdf: option --currency needs the text of the sign\n" + usage, 0, {}},
        {"--currency twice", {"--currency=zł", "--currency", "£", "ogrod.xml"}, 2, "",
            "catalog2pdf: option --currency given twice\n" + usage, 0, {}},
        {"a catalog that is not there", {"my dir/none.xml"}, 1, "", "catalog2pdf: my dir/none.xml: no such file\n", 0,
            {}},
        {"a directory for a catalog", {"my dir"}, 1, "", "catalog2pdf: my dir: not a regular file\n", 0, {}},
        // An output that is no PDF, the catalog, or a file a person made.
        {"-o naming a catalog, none given", {"-o", "ogrod.xml"}, 2, "",
            "catalog2pdf: -o ogrod.xml: the output must be a .pdf file; to convert ogrod.xml, run: catalog2pdf "
            "ogrod.xml\n", 0, {}},
        {"-o naming a catalog that looks like an option", {"-o-other.XML"}, 2, "",
            "catalog2pdf: -o -other.XML: the output must be a .pdf file; to convert -other.XML, run: catalog2pdf "
            "-- -other.XML\n", 0, {}},
        {"-o naming the default catalog, beside another", {"-o", "SampleTest.xml", "X.XML"}, 2, "",
            "catalog2pdf: -o SampleTest.xml: the output must be a .pdf file\n", 0, {}},
        {"-o with no .pdf, after the catalog", {"my dir/my plants.xml", "-oresult"}, 2, "",
            "catalog2pdf: -o result: the output must be a .pdf file\n", 0, {}},
        {"a link to the catalog as the output", {"-o", "alias.pdf", "ogrod.xml"}, 2, "",
            "catalog2pdf: alias.pdf: is the catalog itself; no PDF written\n", 0, {}},
        // The same file by device and inode, whatever the path strings say.
        {"a link to the catalog, the catalog named another way", {"-o", "alias.pdf", "./ogrod.xml"}, 2, "",
            "catalog2pdf: alias.pdf: is the catalog itself; no PDF written\n", 0, {}},
        {"a hard link to the catalog as the output", {"-o", "hard.pdf", "ogrod.xml"}, 2, "",
            "catalog2pdf: hard.pdf: is the catalog itself; no PDF written\n", 0, {}},
        {"a text file named .pdf", {"-o", "notes.pdf"}, 2, "",
            "catalog2pdf: notes.pdf: exists and is not a PDF; no PDF written\n", 0, {}},
        // A PDF starts with all five bytes, the hyphen too.
        {"a file starting %PDF without the hyphen", {"-o", "almost.pdf", "ogrod.xml"}, 2, "",
            "catalog2pdf: almost.pdf: exists and is not a PDF; no PDF written\n", 0, {}},
        {"a text file where the PDF goes by default", {"notes"}, 2, "",
            "catalog2pdf: notes.pdf: exists and is not a PDF; no PDF written\n", 0, {}},
        {"--keep-tex over a hand-written document", {"--keep-tex", "garden.xml"}, 2, "",
            "catalog2pdf: garden.tex: exists and is not a document catalog2tex wrote; no PDF written\n", 0, {}},
        // Behind a link, the file it names is what counts.
        {"a link to a file not named .pdf", {"-o", "to notes.pdf", "ogrod.xml"}, 2, "",
            "catalog2pdf: to notes.pdf: links to notes, which is not a .pdf file; no PDF written\n", 0, {}},
        {"a link to a text file named .pdf", {"-o", "to text.pdf", "ogrod.xml"}, 2, "",
            "catalog2pdf: to text.pdf: exists and is not a PDF; no PDF written\n", 0, {}},
        {"--keep-tex with standard output", {"--keep-tex", "-o", "-"}, 2, "",
            "catalog2pdf: --keep-tex needs -o to name a file, not standard output\n" + usage, 0, {}},
        // Nor beside a FIFO or a device, which have no name to put it beside
        // (pipe_out would give pipe.tex, a link to /dev/null .tex).
        {"--keep-tex with a FIFO", {"--keep-tex", "-o", "pipe_out", "ogrod.xml"}, 2, "",
            "catalog2pdf: --keep-tex needs -o to name a file, not a FIFO or a device: pipe_out\n" + usage, 0, {}},
        {"--keep-tex with a link to a device", {"--keep-tex", "-o", "null", "ogrod.xml"}, 2, "",
            "catalog2pdf: --keep-tex needs -o to name a file, not a FIFO or a device: null\n" + usage, 0, {}},
        {"a directory as the output", {"-o", "my dir.pdf", "ogrod.xml"}, 2, "",
            "catalog2pdf: my dir.pdf: is a directory; no PDF written\n", 0, {}},
        {"an output in no directory", {"-o", "none/result.pdf", "ogrod.xml"}, 2, "",
            "catalog2pdf: none/result.pdf: its directory none does not exist; no PDF written\n", 0, {}},
        {"an output in a file", {"-o", "ogrod.xml/result.pdf", "ogrod.xml"}, 2, "",
            "catalog2pdf: ogrod.xml/result.pdf: its directory ogrod.xml is not a directory; no PDF written\n", 0, {}},
    };
    for (const CommandLine& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools(kTypesets);
        ScratchRun run;
        PrepareConversion(run, sample);
        fs::create_directory(run.dir + "/my dir");
        run.WriteFile("my dir/my plants.xml", plants);
        run.WriteFile("my dir/my plants.pdf", kOldPdf);
        run.WriteFile("-other.XML", other);
        run.WriteFile("notes", other);
        run.WriteFile("ogrod.xml", other);
        fs::create_symlink("ogrod.xml", run.dir + "/alias.pdf");
        fs::create_hard_link(run.dir + "/ogrod.xml", run.dir + "/hard.pdf");
        fs::create_symlink("notes", run.dir + "/to notes.pdf");
        run.WriteFile("almost.pdf", "%PDF notes, not a PDF\n");
        ASSERT_EQ(::mkfifo((run.dir + "/pipe_out").c_str(), 0600), 0);
        fs::create_symlink("/dev/null", run.dir + "/null");
        fs::create_symlink("notes.pdf", run.dir + "/to text.pdf");
        fs::create_directory(run.dir + "/my dir.pdf");
        fs::create_directory(run.dir + "/sub\n");
        run.WriteFile("cat\n", plants);
        run.WriteFile("cat", sample);
        run.WriteFile("notes.pdf", "notes, not a PDF\n");
        run.WriteFile("stale.pdf", kOldPdf);
        run.WriteFile("stale.tex", sample_document);
        run.WriteFile("garden.xml", other);
        run.WriteFile("garden.tex", hand_written);
        std::map<std::string, std::string> expected = Snapshot(run.dir);
        for (const auto& [name, contents] : c.written)
            expected[name] = contents;
        tools.Prepare(run);
        run.Run(Catalog2pdfPath(), c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(run.out.empty(), c.out.empty());
        EXPECT_EQ(tools.Err().substr(0, c.err.size()), c.err);
        EXPECT_EQ(tools.Err().empty(), c.err.empty());
        EXPECT_EQ(tools.Runs(), c.runs);
        EXPECT_EQ(Snapshot(run.dir), expected);
        // Written with the permissions any new file gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        for (const auto& written : c.written)
            EXPECT_EQ(static_cast<mode_t>(fs::status(run.dir + "/" + written.first).permissions()), 0666 & ~mask)
                << written.first;
        tools.ExpectTemporaryFilesRemoved();
    }
}

// The converter's messages pass through; those on standard error that
// start with SampleTest.xml, and its summary of wynik.tex, name the catalog
// as the user gave it, since the SampleTest.xml and the wynik.tex they name
// are only its link and its document in the private directory.
TEST(Catalog2pdf, ConverterMessagesNameTheUsersCatalog)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int converter_status;
        int status;
        std::string err;
    };
    const std::string messages = "SampleTest.xml:3:7: warning: an empty field\n"
                                 "SampleTest.xml: warning: a whole-file message\n"
                                 "a message that names SampleTest.xml later\n"
                                 "wynik.tex: 1 plant, 0 foods, 0 books; 2 warnings\n";
    const std::string odd = "my dir/R&D's \\1 plants.xml";
    const std::string odd_messages = odd + ":3:7: warning: an empty field\n" + odd
        + ": warning: a whole-file message\na message that names SampleTest.xml later\n" + odd
        + ": 1 plant, 0 foods, 0 books; 2 warnings\n";
    const std::vector<Case> cases {
        {"in the current directory, as they are", {}, 0, 0, messages},
        {"a catalog given", {odd}, 0, 0, odd_messages},
        {"a failed conversion", {odd}, 1, 1,
            odd_messages + "catalog2pdf: the catalog could not be read or parsed; no PDF written\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchRun converter_dir;
        converter_dir.WriteFile("catalog2tex", "#!/bin/sh\n"
                                               "echo 'standard output, SampleTest.xml as it is'\n"
                                               "printf '" + messages + "' >&2\n"
                                               "cp SampleTest.xml wynik.tex\n"
                                               "exit " + std::to_string(c.converter_status) + "\n");
        fs::permissions(converter_dir.dir + "/catalog2tex", fs::perms::owner_all);
        const std::string script = ScriptWithConverter(converter_dir, converter_dir.dir + "/catalog2tex");
        FakeTools tools(kTypesets);
        ScratchRun run;
        PrepareConversion(run, "the catalog");
        fs::create_directory(run.dir + "/my dir");
        run.WriteFile(odd, "the catalog");
        tools.Prepare(run);
        run.Run(script, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "standard output, SampleTest.xml as it is\n");
        EXPECT_EQ(tools.Err(), c.err);
        EXPECT_EQ(tools.Runs(), c.status == 0 ? 1 : 0);
        tools.ExpectTemporaryFilesRemoved();
    }
}

// A failed conversion ends the run with the converter's status and
// messages, and a line that says what failed, before pdflatex.
TEST(Catalog2pdf, StopsWithTheConvertersStatus)
{
    struct BadCatalog {
        const char* name;
        std::optional<std::string> input;
        int status;
        std::string out;
        std::string err;
    };
    const std::vector<BadCatalog> cases {
        {"no catalog", std::nullopt, 1, "file SampleTest.xml no existsUnable to open SampleTest.xml",
            "SampleTest.xml: error: it cannot be opened: No such file or directory\n"
            "catalog2pdf: the catalog could not be read or parsed; no PDF written\n"},
        {"malformed", std::string("<CATALOG><PLANT x></PLANT></CATALOG>"), 1,
            "|expected =|></PLANT></CATALOG>Unable to open SampleTest.xml",
            "SampleTest.xml:1:18: error: expected \"=\" after the attribute's name [expected =]\n"
            "<CATALOG><PLANT x></PLANT></CATALOG>\n                 ^\n"
            "catalog2pdf: the catalog could not be read or parsed; no PDF written\n"},
        {"another root", std::string("<ROOT/>"), kWrongRoot, "",
            "SampleTest.xml:1:1: error: the root element is <ROOT>, but it must be <CATALOG>\n"
            "catalog2pdf: the catalog's first element is not CATALOG; no PDF written\n"},
    };
    for (const BadCatalog& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools("exit 0");
        ScratchRun run;
        if (c.input)
            PrepareConversion(run, *c.input);
        else
            run.WriteFile("wynik.tex", kPreviousDocument);
        tools.Prepare(run);
        run.Run(Catalog2pdfPath());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(tools.Err(), c.err);
        EXPECT_EQ(tools.Runs(), 0);
        EXPECT_EQ(run.ReadFile("wynik.tex"), std::optional<std::string>(kPreviousDocument));
        std::vector<std::string> expected {"wynik.tex"};
        if (c.input)
            expected.insert(expected.begin(), "SampleTest.xml");
        EXPECT_EQ(Listing(run.dir), expected);
        tools.ExpectTemporaryFilesRemoved();
    }
}

// A directory in `dir` of links to every program in /usr/bin but
// `left_out`: a PATH on which that program is missing.
std::string ProgramsBut(const ScratchRun& dir, const std::string& left_out)
{
    for (const fs::directory_entry& entry : fs::directory_iterator("/usr/bin"))
        if (entry.path().filename() != left_out)
            fs::create_symlink(entry.path(), dir.dir + "/" + entry.path().filename().string());
    return dir.dir;
}

// With no pdflatex on PATH (every other tool still there), or no converter
// where the script was configured to find it, it says so, exits 127 and
// writes nothing.
TEST(Catalog2pdf, SaysSoWhenAToolIsMissing)
{
    ScratchRun tools;
    ProgramsBut(tools, "pdflatex");
    ScratchRun script_dir;
    const std::string missing = script_dir.dir + "/no such dir/catalog2tex";
    struct Case {
        const char* name;
        std::string script;
        std::string path;
        std::string err;
    };
    const std::vector<Case> cases {
        {"pdflatex", Catalog2pdfPath(), tools.dir, "catalog2pdf: pdflatex not found; install texlive-latex-base\n"},
        {"catalog2tex", ScriptWithConverter(script_dir, missing), FakeTools("exit 0").Path(),
            "catalog2pdf: catalog2tex not found at " + missing + "; reinstall catalog2tex\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchRun errors;
        ScratchRun run;
        PrepareConversion(run, Slurp(SourcePath("examples/SampleTest.xml")));
        const std::string stderr_path = errors.dir + "/stderr";
        RedirectChild(run, stderr_path, c.path);
        run.Run(c.script, {"-o", "out.pdf", "SampleTest.xml"});
        EXPECT_EQ(run.status, 127);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Slurp(stderr_path), c.err);
        EXPECT_EQ(run.ReadFile("wynik.tex"), std::optional<std::string>(kPreviousDocument));
        EXPECT_EQ(Listing(run.dir), (std::vector<std::string> {"SampleTest.xml", "wynik.tex"}));
    }
}

// Run as `bash catalog2pdf`, found on PATH, with a catalog2tex in the
// current directory and another on PATH: it runs neither.
TEST(Catalog2pdf, RunsOnlyTheConverterItWasBuiltWith)
{
    FakeTools tools(kTypesets);
    ScratchRun bin;
    fs::create_symlink(Catalog2pdfPath(), bin.dir + "/catalog2pdf");
    const std::string planted = "#!/bin/sh\necho planted >>\"" + tools.dir.dir + "/planted\"\n";
    bin.WriteFile("catalog2tex", planted);
    fs::permissions(bin.dir + "/catalog2tex", fs::perms::owner_all);
    ScratchRun run;
    PrepareConversion(run, Catalog(kMint));
    run.WriteFile("catalog2tex", planted);
    fs::permissions(run.dir + "/catalog2tex", fs::perms::owner_all);
    tools.Prepare(run);
    std::function<void()> prepare = run.in_child;
    const std::string path = bin.dir + ":" + tools.Path();
    run.in_child = [prepare, path] {
        prepare();
        ::setenv("PATH", path.c_str(), 1);
    };
    run.Run("bash", {"catalog2pdf"});
    EXPECT_EQ(run.status, 0) << tools.Err();
    EXPECT_EQ(tools.dir.ReadFile("planted"), std::nullopt);
    EXPECT_EQ(run.ReadFile("wynik.pdf"), std::optional<std::string>(PdfOf(Converted(Catalog(kMint)))));
}

// A hangup, an interrupt or a termination while the converter or pdflatex
// runs ends the script at once, by the same signal, with the program
// stopped, its private directory removed and the old PDF left whole. The
// stand-ins would otherwise run for ten seconds.
TEST(Catalog2pdf, SignalsEndTheRunAtOnceAndLeaveNothingBehind)
{
    const std::map<std::string, int> numbers {{"HUP", SIGHUP}, {"INT", SIGINT}, {"TERM", SIGTERM}};
    for (const bool in_pdflatex : {false, true}) {
        for (const auto& [signal, number] : numbers) {
            SCOPED_TRACE(std::string(in_pdflatex ? "pdflatex, " : "the converter, ") + signal);
            const std::string stalls = "(sleep 0.2; kill -" + signal + " $PPID) & exec sleep 10";
            FakeTools tools(in_pdflatex ? kTypesets + "; " + stalls : kTypesets);
            ScratchRun converter_dir;
            converter_dir.WriteFile("catalog2tex", "#!/bin/sh\n" + stalls + "\n");
            fs::permissions(converter_dir.dir + "/catalog2tex", fs::perms::owner_all);
            const std::string script = in_pdflatex ? Catalog2pdfPath()
                                                   : ScriptWithConverter(converter_dir, converter_dir.dir + "/catalog2tex");
            ScratchRun run;
            PrepareConversion(run, Catalog(kMint));
            run.WriteFile("my plants.xml", Catalog(kMint));
            run.WriteFile("my plants.pdf", kOldPdf);
            tools.Prepare(run);
            const auto start = std::chrono::steady_clock::now();
            run.Run(script, {"--keep-tex", "my plants.xml"});
            const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
            EXPECT_LT(taken.count(), 3.0);
            EXPECT_EQ(run.status, -1);
            EXPECT_EQ(run.signal, number);
            EXPECT_EQ(tools.Runs(), in_pdflatex ? 1 : 0);
            EXPECT_EQ(run.ReadFile("my plants.pdf"), std::optional<std::string>(kOldPdf));
            std::vector<std::string> left {"SampleTest.xml", "my plants.pdf", "my plants.xml", "wynik.tex"};
            if (in_pdflatex)
                left.insert(left.begin() + 2, "my plants.tex");
            EXPECT_EQ(Listing(run.dir), left);
            tools.ExpectTemporaryFilesRemoved();
        }
    }
}

// The private directory under a TMPDIR given relative to the current
// directory, or one that is not there: the run still typesets, pdflatex
// works in a private directory of its own, and that directory is gone when
// the run ends, wherever it was made.
TEST(Catalog2pdf, RemovesItsPrivateDirectoryWhateverTheTemporaryDirectory)
{
    struct Case {
        const char* name;
        std::string tmpdir;
        std::string where;  // the start of the directory pdflatex ran in, below the run's own
        std::string err;
    };
    const std::vector<Case> cases {
        {"relative", "tmp", "tmp/catalog2pdf.", ""},
        {"relative with a dot", "./tmp/", "tmp/catalog2pdf.", ""},
        {"missing", "none", "/tmp/catalog2pdf.", "catalog2pdf: note: TMPDIR none is not a writable directory; using /tmp\n"},
        {"a file", "plants.xml", "/tmp/catalog2pdf.",
            "catalog2pdf: note: TMPDIR plants.xml is not a writable directory; using /tmp\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools("pwd >\"$tools/where\"; " + kTypesets);
        ScratchRun run;
        run.WriteFile("plants.xml", Catalog(kMint));
        fs::create_directory(run.dir + "/tmp");
        tools.Prepare(run);
        SetInChild(run, "TMPDIR", c.tmpdir);
        run.Run(Catalog2pdfPath(), {"plants.xml"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(tools.Err(), c.err);
        EXPECT_EQ(run.ReadFile("plants.pdf").value_or("").substr(0, 5), "%PDF-");
        std::string where = tools.dir.ReadFile("where").value_or("");
        ASSERT_FALSE(where.empty()) << "pdflatex did not run";
        where.pop_back();  // pwd's line feed
        EXPECT_FALSE(fs::exists(where)) << where << " is left behind";
        if (where.rfind(run.dir + "/", 0) == 0)
            where.erase(0, run.dir.size() + 1);
        EXPECT_EQ(where.substr(0, c.where.size()), c.where);
        EXPECT_EQ(Listing(run.dir + "/tmp"), std::vector<std::string> {});
        EXPECT_EQ(Listing(run.dir), (std::vector<std::string> {"plants.pdf", "plants.xml", "tmp"}));
    }
}

// pdflatex dates the PDF from SOURCE_DATE_EPOCH: by default the catalog's
// modification time, so that one catalog always gives the same PDF; a value
// the caller set is kept.
TEST(Catalog2pdf, DatesThePdfByTheCatalog)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> epoch;  // the caller's
        std::string seen;  // by pdflatex
    };
    const std::vector<Case> cases {
        {"a catalog given", {"plants.xml"}, std::nullopt, "1700000000"},
        {"in the current directory", {}, std::nullopt, "1600000000"},
        {"set empty", {"plants.xml"}, std::string(""), "1700000000"},
        {"the caller's", {"plants.xml"}, std::string("42"), "42"},
        {"the caller's, in the current directory", {}, std::string("42"), "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools("echo \"${SOURCE_DATE_EPOCH-unset}\" >\"$tools/epoch\"; " + kTypesets);
        ScratchRun run;
        PrepareConversion(run, Catalog(kMint));
        run.WriteFile("plants.xml", Catalog(kMint));
        // The catalog and the link to it have times of their own.
        fs::create_symlink("plants.xml", run.dir + "/link.xml");
        const struct timespec link_time[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, (run.dir + "/link.xml").c_str(), link_time, AT_SYMLINK_NOFOLLOW);
        for (const auto& [name, seconds] : {std::pair<std::string, time_t> {"plants.xml", 1700000000},
                 std::pair<std::string, time_t> {"SampleTest.xml", 1600000000}}) {
            const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (run.dir + "/" + name).c_str(), times, 0), 0);
        }
        tools.Prepare(run);
        std::function<void()> prepared = run.in_child;
        const std::optional<std::string> epoch = c.epoch;
        run.in_child = [prepared, epoch] {
            prepared();
            if (epoch)
                ::setenv("SOURCE_DATE_EPOCH", epoch->c_str(), 1);
            else
                ::unsetenv("SOURCE_DATE_EPOCH");
        };
        run.Run(Catalog2pdfPath(), c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(tools.dir.ReadFile("epoch"), std::optional<std::string>(c.seen + "\n"));
        if (c.args.empty())
            continue;
        // Through a link, the catalog's own time.
        run.Run(Catalog2pdfPath(), {"link.xml"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(tools.dir.ReadFile("epoch"), std::optional<std::string>(c.seen + "\n"));
    }
}

// With the real pdflatex: one catalog, under two names in two directories
// and typeset at two different seconds, gives the same PDF bytes.
TEST(Catalog2pdf, GivesOneCatalogTheSamePdfEveryRun)
{
    if (!OnPath("pdflatex"))
        GTEST_SKIP() << "pdflatex is not installed";
    ScratchRun run;
    fs::create_directory(run.dir + "/other");
    const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    for (const std::string name : {"plants.xml", "other/garden.xml"}) {
        run.WriteFile(name, Catalog(kMint));
        ASSERT_EQ(::utimensat(AT_FDCWD, (run.dir + "/" + name).c_str(), times, 0), 0);
    }
    run.in_child = [] { ::unsetenv("SOURCE_DATE_EPOCH"); };
    run.Run(Catalog2pdfPath(), {"plants.xml"}, 120);
    EXPECT_EQ(run.status, 0);
    ::sleep(1);
    run.Run(Catalog2pdfPath(), {"-o", "other/garden.pdf", "other/garden.xml"}, 120);
    EXPECT_EQ(run.status, 0);
    const std::optional<std::string> first = run.ReadFile("plants.pdf");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->substr(0, 5), "%PDF-");
    EXPECT_TRUE(run.ReadFile("other/garden.pdf") == first) << "the two PDFs differ";
}

// A PDF and a kept document that replace earlier ones keep those files'
// permissions and group, as the converter does with wynik.tex; new ones get
// the permissions the umask gives, here a strict one. As the converter
// leaves a wynik.tex its user may not write, a file its user may not write
// is not replaced (root may write any), and nothing is touched.
TEST(Catalog2pdf, ReplacedFilesKeepTheirModeAndGroup)
{
    constexpr gid_t kOtherGroup = 4242;  // any group but the runner's
    const bool as_root = ::geteuid() == 0;
    const std::string document = Converted(Catalog(kMint));
    struct Case {
        const char* name;
        bool existing;
        mode_t pdf_mode;  // the old files' and then the new ones'
        mode_t tex_mode;
        bool as_ordinary_user;  // run as nobody where the tests run as root
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"replaced", true, 0664, 0664, false, 0, ""},
        {"new", false, 0600, 0600, false, 0, ""},
        {"replaced by an ordinary user", true, 0664, 0664, true, 0, ""},
        {"a read-only PDF", true, 0444, 0664, true, 2, "catalog2pdf: plants.pdf: cannot be written; no PDF written\n"},
        {"a read-only document", true, 0664, 0444, true, 2,
            "catalog2pdf: plants.tex: cannot be written; no PDF written\n"},
        {"read-only, replaced by root", true, 0444, 0444, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool as_nobody = c.as_ordinary_user && as_root;
        if (!as_root && !c.as_ordinary_user && c.pdf_mode == 0444) {
            continue;  // only root may write a read-only file
        }
        // A copy of the script and of its converter that nobody may start.
        ScratchRun script_dir;
        std::unique_ptr<StartableCopy> converter, script;
        std::string program = Catalog2pdfPath();
        if (as_nobody) {
            converter = std::make_unique<StartableCopy>(ConverterPath(), kNobody);
            if (!converter->unusable.empty())
                GTEST_SKIP() << converter->unusable;
            script = std::make_unique<StartableCopy>(ScriptWithConverter(script_dir, converter->path), kNobody);
            program = script->path;
        }
        const bool may_chown = as_root && !as_nobody;
        FakeTools tools(kTypesets);
        ScratchRun run;
        run.WriteFile("plants.xml", Catalog(kMint));
        std::vector<std::string> left {"plants.pdf", "plants.tex", "plants.xml"};
        if (c.existing) {
            run.WriteFile("plants.pdf", kOldPdf);
            run.WriteFile("plants.tex", document);
            for (const auto& [name, mode] : {std::pair<std::string, mode_t> {"plants.pdf", c.pdf_mode},
                     std::pair<std::string, mode_t> {"plants.tex", c.tex_mode}}) {
                const std::string path = run.dir + "/" + name;
                ASSERT_EQ(::chmod(path.c_str(), mode), 0);
                if (may_chown) {
                    ASSERT_EQ(::chown(path.c_str(), -1, kOtherGroup), 0);
                }
            }
        }
        if (as_nobody) {
            GiveToOrdinaryUser(run.dir);
            // Its pdflatex may run and note its runs, in a TMPDIR it may use.
            ::chmod(tools.dir.dir.c_str(), 0777);
            ::chmod((tools.dir.dir + "/pdflatex").c_str(), 0755);
            ::chmod(tools.temp.dir.c_str(), 0777);
        }
        const std::map<std::string, std::string> before = Snapshot(run.dir);
        tools.Prepare(run);
        std::function<void()> prepared = run.in_child;
        run.in_child = [prepared, as_nobody] {
            prepared();
            ::umask(077);
            if (as_nobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                _exit(126);
        };
        run.Run(program, {"--keep-tex", "plants.xml"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(tools.Err(), c.err);
        EXPECT_EQ(Listing(run.dir), left);
        tools.ExpectTemporaryFilesRemoved();
        if (c.status != 0) {
            EXPECT_EQ(tools.Runs(), 0);
            EXPECT_EQ(Snapshot(run.dir), before);
            continue;
        }
        EXPECT_EQ(run.ReadFile("plants.pdf"), std::optional<std::string>(PdfOf(document)));
        EXPECT_EQ(run.ReadFile("plants.tex"), std::optional<std::string>(document));
        for (const auto& [name, mode] : {std::pair<std::string, mode_t> {"plants.pdf", c.pdf_mode},
                 std::pair<std::string, mode_t> {"plants.tex", c.tex_mode}}) {
            struct stat written;
            ASSERT_EQ(::stat((run.dir + "/" + name).c_str(), &written), 0);
            EXPECT_EQ(written.st_mode & 07777, mode) << name;
            if (may_chown) {
                EXPECT_EQ(written.st_gid, c.existing ? kOtherGroup : ::getegid()) << name;
            }
        }
    }
}

// `word` quoted for sh.
std::string ShellQuoted(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// `text` without carriage returns, which a terminal adds to each line feed.
std::string WithoutReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// What is at the output (or the kept document's place) is judged again as
// the new file is put there, by the rules it was judged by when the run
// began: a file that has changed into another kind, or one that appeared
// where there was none, stays whole, the new file is nowhere, and the
// status is 2; a PDF that was removed, or replaced by another PDF, is still
// replaced. The changes are made while the catalog is converted, while
// pdflatex runs, or by a stand-in for ln just before the new file takes the
// name, where only a step that never replaces a file keeps them.
TEST(Catalog2pdf, JudgesTheOutputAgainAsItPutsItInPlace)
{
    const std::string document = Converted(Catalog(kMint));
    struct Case {
        const char* name;
        bool existing;  // plants.pdf and plants.tex from an earlier run
        std::string during_conversion;  // sh, in the run's directory
        std::string during_typesetting;
        std::string as_named;  // just before the PDF takes its name
        int status;
        std::string err;
        std::map<std::string, std::string> files;  // as they end, behind any link
        std::string link;  // where plants.pdf leads, when it is a link
    };
    const std::string changed_pdf = "catalog2pdf: plants.pdf: changed during the run: ";
    const std::vector<Case> cases {
        {"notes written over the PDF", true, "", "echo notes >plants.pdf", "", 2,
            changed_pdf + "exists and is not a PDF; no PDF written\n",
            {{"plants.pdf", "notes\n"}, {"plants.tex", document}}, ""},
        {"notes where there was no PDF", false, "", "echo notes >plants.pdf", "", 2,
            changed_pdf + "exists and is not a PDF; no PDF written\n",
            {{"plants.pdf", "notes\n"}, {"plants.tex", document}}, ""},
        {"a directory in the PDF's place", true, "", "rm plants.pdf; mkdir plants.pdf", "", 2,
            changed_pdf + "exists and is not a regular file; no PDF written\n", {{"plants.tex", document}}, ""},
        {"a link to the catalog in the PDF's place", true, "", "rm plants.pdf; ln -s plants.xml plants.pdf", "", 2,
            changed_pdf + "exists and is not a regular file; no PDF written\n", {{"plants.tex", document}},
            "plants.xml"},
        {"the PDF removed", true, "", "rm plants.pdf", "", 0, "",
            {{"plants.pdf", PdfOf(document)}, {"plants.tex", document}}, ""},
        {"another PDF in the PDF's place", true, "", "echo '%PDF- another' >plants.pdf", "", 0, "",
            {{"plants.pdf", PdfOf(document)}, {"plants.tex", document}}, ""},
        // Made in the instant before the new PDF takes the name, where there
        // was none and where the earlier PDF was: the earlier PDF goes, as
        // the file that took its name would have replaced it.
        {"notes made as the PDF is named, where there was none", false, "", "", "echo notes >plants.pdf", 2,
            "catalog2pdf: plants.pdf: appeared during the run; no PDF written\n",
            {{"plants.pdf", "notes\n"}, {"plants.tex", document}}, ""},
        {"notes made as the PDF is named, where the earlier was", true, "", "", "echo notes >plants.pdf", 2,
            "catalog2pdf: plants.pdf: appeared during the run; no PDF written\n",
            {{"plants.pdf", "notes\n"}, {"plants.tex", document}}, ""},
        // A termination while the earlier PDF is out of its name waits
        // until the new one has it (status -1: ended by the signal).
        {"terminated as the PDF is named", true, "", "", "kill -TERM $PPID", -1, "",
            {{"plants.pdf", PdfOf(document)}, {"plants.tex", document}}, ""},
        {"notes written over the kept document", true, "echo notes >plants.tex", "", "", 2,
            "catalog2pdf: plants.tex: changed during the run: exists and is not a document catalog2tex wrote; no "
            "PDF written\n",
            {{"plants.pdf", kOldPdf}, {"plants.tex", "notes\n"}}, ""},
    };
    ScratchRun converter_dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        converter_dir.WriteFile("catalog2tex", "#!/bin/sh\n" + ShellQuoted(ConverterPath())
                + "\nstatus=$?\n(cd \"$RUN_DIR\" && " + (c.during_conversion.empty() ? ":" : c.during_conversion)
                + ")\nexit $status\n");
        fs::permissions(converter_dir.dir + "/catalog2tex", fs::perms::owner_all);
        const std::string script = ScriptWithConverter(converter_dir, converter_dir.dir + "/catalog2tex");
        FakeTools tools((c.during_typesetting.empty() ? "" : "(cd \"$RUN_DIR\" && " + c.during_typesetting + "); ")
            + kTypesets);
        if (!c.as_named.empty()) {
            tools.dir.WriteFile("ln", "#!/bin/sh\nfor last; do :; done\n"
                                      "if [ \"$last\" = \"$RUN_DIR/plants.pdf\" ]; then (cd \"$RUN_DIR\" && "
                    + c.as_named + "); fi\nexec /bin/ln \"$@\"\n");
            fs::permissions(tools.dir.dir + "/ln", fs::perms::owner_all);
        }
        ScratchRun run;
        run.WriteFile("plants.xml", Catalog(kMint));
        if (c.existing) {
            run.WriteFile("plants.pdf", kOldPdf);
            run.WriteFile("plants.tex", document);
        }
        tools.Prepare(run);
        SetInChild(run, "RUN_DIR", run.dir);
        run.Run(script, {"--keep-tex", "plants.xml"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.signal, c.status == -1 ? SIGTERM : 0);
        EXPECT_EQ(tools.Err(), c.err);
        EXPECT_EQ(tools.Runs(), c.during_conversion.empty() ? 1 : 0);
        // Snapshot names a link's contents by the file it leads to.
        std::map<std::string, std::string> expected = c.files;
        expected["plants.xml"] = Catalog(kMint);
        EXPECT_EQ(Snapshot(run.dir), expected);
        EXPECT_EQ(Listing(run.dir), (std::vector<std::string> {"plants.pdf", "plants.tex", "plants.xml"}));
        const bool is_link = fs::is_symlink(run.dir + "/plants.pdf");
        EXPECT_EQ(is_link, !c.link.empty());
        if (is_link && !c.link.empty()) {
            EXPECT_EQ(fs::read_symlink(run.dir + "/plants.pdf"), c.link);
        }
        tools.ExpectTemporaryFilesRemoved();
    }

    // A FIFO that is a file by the time the PDF is written into it.
    FakeTools tools("rm \"$RUN_DIR/plants.pdf\"; echo notes >\"$RUN_DIR/plants.pdf\"; " + kTypesets);
    ScratchRun run;
    run.WriteFile("plants.xml", Catalog(kMint));
    ASSERT_EQ(::mkfifo((run.dir + "/plants.pdf").c_str(), 0600), 0);
    tools.Prepare(run);
    SetInChild(run, "RUN_DIR", run.dir);
    run.Run(Catalog2pdfPath(), {"plants.xml"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(tools.Err(),
        "catalog2pdf: plants.pdf: changed during the run: is no longer a FIFO or a device; no PDF written\n");
    EXPECT_EQ(run.ReadFile("plants.pdf"), std::optional<std::string>("notes\n"));
    EXPECT_EQ(Listing(run.dir), (std::vector<std::string> {"plants.pdf", "plants.xml"}));
    tools.ExpectTemporaryFilesRemoved();
}

// A food without CALORIES: the converter writes "Parser Error 10" on
// standard output, with no line end, and explains it on standard error.
const std::string kWarnedCatalog
    = Catalog(kMint + "\n<FOOD><NAME>Tea</NAME><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION></FOOD>");
// What it explains, about the catalog `name`, summed up for `summed`.
std::string WarnedCatalogMessages(const std::string& name, const std::string& summed)
{
    return name + ":3:1: warning: FOOD 1 has no CALORIES; its place is left empty [Parser Error 10]\n" + summed
        + ": 1 plant, 1 food, 0 books; 1 warning\n";
}

// With -o -, or an OUTPUT that is a link to standard output, the PDF goes to
// standard output and nothing else does: the converter's standard output
// goes to standard error, before its messages, which start a line of their
// own. No file is made. A terminal is given no PDF.
TEST(Catalog2pdf, WritesThePdfToStandardOutputAndNothingElse)
{
    const std::string document = Converted(kWarnedCatalog);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string file;  // as the messages name it
    };
    const std::vector<Case> cases {
        {"-o -", {"-o", "-", "plants.xml"}, "plants.xml"},
        {"-o - without a catalog", {"-o", "-"}, "SampleTest.xml"},
        {"a link to standard output", {"-o", "stdout.pdf", "plants.xml"}, "plants.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools(kTypesets);
        ScratchRun run;
        PrepareConversion(run, kWarnedCatalog);
        run.WriteFile("plants.xml", kWarnedCatalog);
        fs::create_symlink("/proc/self/fd/1", run.dir + "/stdout.pdf");
        tools.Prepare(run);
        run.Run(Catalog2pdfPath(), c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out == PdfOf(document)) << "standard output holds more than the PDF: " << run.out;
        EXPECT_EQ(tools.Err(), "Parser Error 10\n" + WarnedCatalogMessages(c.file, c.file));
        EXPECT_EQ(Listing(run.dir),
            (std::vector<std::string> {"SampleTest.xml", "plants.xml", "stdout.pdf", "wynik.tex"}));
        EXPECT_TRUE(fs::is_symlink(run.dir + "/stdout.pdf"));
        EXPECT_EQ(run.ReadFile("wynik.tex"), std::optional<std::string>(kPreviousDocument));
        tools.ExpectTemporaryFilesRemoved();
    }

    // Each stream on its own, on a terminal (a pseudo-terminal) or in a
    // file: which is where is looked up for each, -o - by standard output
    // alone, the converter's colours by standard error alone.
    if (!OnPath("script"))
        GTEST_SKIP() << "script is not installed";
    const std::string colour_warning = "plants.xml:3:1: \x1b[1;35mwarning\x1b[0m: FOOD 1 has no CALORIES";
    struct OnATerminal {
        const char* name;
        std::string command;  // after catalog2pdf
        int status;
        std::string shown;  // what the terminal shows, exactly, or the start of it with `shown_starts`
        bool shown_starts;
        std::string file;
        std::string in_file;  // exactly
        std::vector<std::string> left;  // the files in the directory
    };
    const std::vector<OnATerminal> terminal_cases {
        {"both on the terminal", "-o - plants.xml", 2,
            "catalog2pdf: -o -: standard output is a terminal; no PDF written\n", false, "", "", {"plants.xml"}},
        {"-o -, standard error into a file", "-o - plants.xml 2>err.txt", 2, "", false, "err.txt",
            "catalog2pdf: -o -: standard output is a terminal; no PDF written\n", {"err.txt", "plants.xml"}},
        {"-o -, the PDF into a file", "-o - plants.xml >out.pdf", 0, "Parser Error 10\n" + colour_warning, true,
            "out.pdf", PdfOf(document), {"out.pdf", "plants.xml"}},
        {"standard output into a file: colours on the terminal", "plants.xml >out.txt", 0, colour_warning, true,
            "out.txt", "Parser Error 10", {"out.txt", "plants.pdf", "plants.xml"}},
        {"standard error into a file: no colours there", "plants.xml 2>err.txt", 0, "Parser Error 10", false,
            "err.txt", WarnedCatalogMessages("plants.xml", "plants.xml"), {"err.txt", "plants.pdf", "plants.xml"}},
    };
    for (const OnATerminal& c : terminal_cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools(kTypesets);
        ScratchRun run;
        run.WriteFile("plants.xml", kWarnedCatalog);
        const std::string path = tools.Path();
        const std::string temp_dir = tools.temp.dir;
        run.in_child = [path, temp_dir] {
            ::setenv("PATH", path.c_str(), 1);
            ::setenv("TMPDIR", temp_dir.c_str(), 1);
            ::unsetenv("NO_COLOR");
        };
        run.Run("script", {"-qec", ShellQuoted(Catalog2pdfPath()) + " " + c.command, "/dev/null"});
        EXPECT_EQ(run.status, c.status);
        const std::string shown = WithoutReturns(run.out);
        if (c.shown_starts)
            EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown);
        else
            EXPECT_EQ(shown, c.shown);
        if (!c.file.empty()) {
            EXPECT_TRUE(run.ReadFile(c.file) == c.in_file) << c.file << " holds " << run.ReadFile(c.file).value_or("");
        }
        EXPECT_EQ(Listing(run.dir), c.left);
        tools.ExpectTemporaryFilesRemoved();
    }
}

// An OUTPUT that is a FIFO is written into and stays a FIFO; one that is a
// symbolic link stays the same link, and the file it names (behind any
// links, made where there is none) is replaced, as a document kept beside
// it is. The links go their own ways: relative to their directory, into
// another one.
TEST(Catalog2pdf, WritesIntoAFifoAndThroughLinks)
{
    const std::string document = Converted(Catalog(kMint));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> links;  // each link and where it leads
        std::map<std::string, std::string> written;  // behind the links
    };
    const std::vector<Case> cases {
        {"a link to an earlier PDF, and to an earlier document", {"--keep-tex", "-o", "out/link.pdf", "plants.xml"},
            {{"out/link.pdf", "../old/plants.pdf"}, {"out/link.tex", "../old/plants.tex"}},
            {{"old/plants.pdf", PdfOf(document)}, {"old/plants.tex", document}}},
        {"a link to a link", {"-o", "again.pdf", "plants.xml"},
            {{"again.pdf", "out/link.pdf"}, {"out/link.pdf", "../old/plants.pdf"}},
            {{"old/plants.pdf", PdfOf(document)}}},
        {"a link to no file yet", {"-o", "new.pdf", "plants.xml"}, {{"new.pdf", "old/new.pdf"}},
            {{"old/new.pdf", PdfOf(document)}}},
        {"a link where the PDF goes in place", {}, {{"wynik.pdf", "old/plants.pdf"}},
            {{"old/plants.pdf", PdfOf(document)}, {"wynik.tex", document}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools(kTypesets);
        ScratchRun run;
        PrepareConversion(run, Catalog(kMint));
        run.WriteFile("plants.xml", Catalog(kMint));
        fs::create_directory(run.dir + "/old");
        fs::create_directory(run.dir + "/out");
        run.WriteFile("old/plants.pdf", kOldPdf);
        run.WriteFile("old/plants.tex", Converted(Catalog(kRoses)));
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to, run.dir + "/" + link);
        std::map<std::string, std::string> expected = Snapshot(run.dir);
        for (const auto& [name, contents] : c.written)
            expected[name] = contents;
        for (const auto& [link, to] : c.links)
            expected.erase(link);
        tools.Prepare(run);
        run.Run(Catalog2pdfPath(), c.args);
        EXPECT_EQ(run.status, 0) << tools.Err();
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(run.dir + "/" + link)) << link << " is no longer a link";
            EXPECT_EQ(fs::read_symlink(run.dir + "/" + link).string(), to);
        }
        std::map<std::string, std::string> files = Snapshot(run.dir);
        for (const auto& [link, to] : c.links)
            files.erase(link);
        EXPECT_EQ(files, expected);
        tools.ExpectTemporaryFilesRemoved();
    }

    // Links that go round lead to no file.
    FakeTools tools(kTypesets);
    ScratchRun run;
    run.WriteFile("plants.xml", Catalog(kMint));
    fs::create_symlink("loop.pdf", run.dir + "/loop.pdf");
    tools.Prepare(run);
    run.Run(Catalog2pdfPath(), {"-o", "loop.pdf", "plants.xml"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(tools.Err(), "catalog2pdf: loop.pdf: is a symbolic link that leads nowhere; no PDF written\n");
    fs::remove(run.dir + "/loop.pdf");

    // A FIFO, with a reader waiting on it, where the PDF goes by default
    // and named with -o. It is not standard output: the converter's own
    // standard output stays there, its messages on standard error.
    const std::string fifo = run.dir + "/plants.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    run.WriteFile("plants.xml", kWarnedCatalog);
    for (const std::vector<std::string>& args :
        {std::vector<std::string> {"plants.xml"}, std::vector<std::string> {"-o", "plants.pdf", "plants.xml"}}) {
        SCOPED_TRACE(args.size() == 1 ? "a FIFO where the PDF goes" : "a FIFO named with -o");
        std::string read;
        std::thread reader([&fifo, &read] { read = Slurp(fifo); });
        tools.Prepare(run);
        run.Run(Catalog2pdfPath(), args);
        // A run that never opened the FIFO must not leave the reader waiting.
        const int unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (unblock >= 0)
            ::close(unblock);
        reader.join();
        EXPECT_EQ(run.status, 0) << tools.Err();
        EXPECT_TRUE(read == PdfOf(Converted(kWarnedCatalog))) << "the reader got " << read.size() << " bytes";
        EXPECT_EQ(run.out, "Parser Error 10");
        EXPECT_EQ(tools.Err(), WarnedCatalogMessages("plants.xml", "plants.xml"));
        struct stat left;
        ASSERT_EQ(::lstat(fifo.c_str(), &left), 0);
        EXPECT_TRUE(S_ISFIFO(left.st_mode)) << "the FIFO was replaced";
        EXPECT_EQ(Listing(run.dir), (std::vector<std::string> {"plants.pdf", "plants.xml"}));
    }
    tools.ExpectTemporaryFilesRemoved();
}

// Where both streams go into one file or one pipe (`>log 2>&1`, `2>&1 |`),
// every line catalog2pdf writes or passes on starts a line of the log: the
// converter's explanations, pdflatex's last words and its own; standard
// output's bytes are those it writes apart.
TEST(Catalog2pdf, InAMergedLogEveryExplanationStartsALine)
{
    const std::string parse_error = "<CATALOG>\n<FOOD/ >\n</CATALOG>";
    const std::string parse_error_messages = "SampleTest.xml:2:7: error: expected \">\" to end the tag [expected >]\n"
                                             "<FOOD/ >\n      ^\n";
    const std::string said = "catalog2pdf: pdflatex failed with status 1 before writing its log; its last words:\n"
                             "  ! Fatal: no line end\n";
    struct Case {
        const char* name;
        std::string catalog;
        std::vector<std::string> args;
        std::string behaviour;  // pdflatex's
        int status;
        std::string out;  // standard output, apart
        std::string merged;
    };
    const std::vector<Case> cases {
        {"in place", kWarnedCatalog, {}, kTypesets, 0, "Parser Error 10",
            "Parser Error 10\n" + WarnedCatalogMessages("SampleTest.xml", "wynik.tex")},
        {"a catalog given", kWarnedCatalog, {"SampleTest.xml"}, kTypesets, 0, "Parser Error 10",
            "Parser Error 10\n" + WarnedCatalogMessages("SampleTest.xml", "SampleTest.xml")},
        {"pdflatex's last words, with no line end", kWarnedCatalog, {"SampleTest.xml"},
            "printf '! Fatal: no line end'; exit 1", 3, "Parser Error 10",
            "Parser Error 10\n" + WarnedCatalogMessages("SampleTest.xml", "SampleTest.xml") + said},
        {"a parse error, in place", parse_error, {}, kTypesets, 1,
            "|expected >| >\n</CATALOG>Unable to open SampleTest.xml",
            "|expected >| >\n</CATALOG>\n" + parse_error_messages + "Unable to open SampleTest.xml\n"
            "catalog2pdf: the catalog could not be read or parsed; no PDF written\n"},
        {"a parse error, a catalog given", parse_error, {"SampleTest.xml"}, kTypesets, 1,
            "|expected >| >\n</CATALOG>Unable to open SampleTest.xml",
            "|expected >| >\n</CATALOG>Unable to open SampleTest.xml\n" + parse_error_messages
            + "catalog2pdf: the catalog could not be read or parsed; no PDF written\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools(c.behaviour);
        ScratchRun run;
        PrepareConversion(run, c.catalog);
        tools.Prepare(run);
        const std::function<void()> apart = run.in_child;
        run.Run(Catalog2pdfPath(), c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);

        // 2>&1 into the pipe standard output goes to.
        run.in_child = [apart] {
            apart();
            ::dup2(STDOUT_FILENO, STDERR_FILENO);
        };
        run.Run(Catalog2pdfPath(), c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.merged);

        // >log 2>&1
        ScratchRun logs;
        const std::string log = logs.dir + "/log";
        run.in_child = [apart, log] {
            apart();
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        };
        run.Run(Catalog2pdfPath(), c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(logs.ReadFile("log"), std::optional<std::string>(c.merged));
        tools.ExpectTemporaryFilesRemoved();
    }
}

// On a terminal (a pseudo-terminal here, standard output and standard
// error on it) nothing from the catalog is written raw, nor any file name,
// in catalog2pdf's own lines or in the converter's it renames to the
// catalog: each is escaped as the converter escapes the catalog's bytes.
// The kinds of the converter's messages are coloured, and each line on
// standard error starts a line of its own, though the converter's fixed
// messages end in no line feed. Into pipes the same run shows the bytes as
// they are, uncoloured.
TEST(Catalog2pdf, OnATerminalShowsNoCatalogBytesRaw)
{
    if (!OnPath("script"))
        GTEST_SKIP() << "script is not installed";
    const std::string hostile = "\x1b]0;PWNED\x07\x1b[2J\xC2\x9B" "2J";
    const std::string escaped = "\\x1b]0;PWNED\\x07\\x1b[2J\\xc2\\x9b2J";
    // A book with only a DATE, which is no date: five warnings, and five
    // fixed messages on standard output.
    const std::string catalog = Catalog("<BOOK><DATE>" + hostile + "</DATE></BOOK>");
    const std::string fixed = "Parser Error 11Parser Error 12Parser Error 13Parser Error 14date error 1";
    // Names with a control sequence, a window title, a C1 control, a
    // carriage return, DEL and a stray 0x9B byte; and a character whose
    // last byte is 0x9B, which is no control.
    const std::string odd = "w\x1b[2J\x1b]2;PWN\x07\xC2\x9B\r\x7F\x9B\xE2\x80\x9B";
    const std::string odd_escaped = "w\\x1b[2J\\x1b]2;PWN\\x07\\xc2\\x9b\\x0d\\x7f\\x9b\xE2\x80\x9B";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string file;  // as the messages name it
        std::string file_shown;  // as the terminal shows it
        int status;
        std::string said;  // catalog2pdf's own line, naming `file`, before `file`
    };
    const std::vector<Case> cases {
        {"in place", {}, "SampleTest.xml", "SampleTest.xml", 0, ""},
        {"a catalog given", {"my book.xml"}, "my book.xml", "my book.xml", 0, ""},
        {"a catalog named with controls", {odd + ".xml"}, odd + ".xml", odd_escaped + ".xml", 0, ""},
        {"an output named with controls, not a PDF", {"-o", odd + " notes.pdf", "my book.xml"}, odd + " notes.pdf",
            odd_escaped + " notes.pdf", 2, "catalog2pdf: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools(kTypesets);
        ScratchRun run;
        PrepareConversion(run, catalog);
        run.WriteFile("my book.xml", catalog);
        run.WriteFile(odd + ".xml", catalog);
        run.WriteFile(odd + " notes.pdf", "notes\n");
        tools.Prepare(run);
        std::string command = ShellQuoted(Catalog2pdfPath());
        for (const std::string& arg : c.args)
            command += " " + ShellQuoted(arg);
        run.Run("script", {"-qec", command, "/dev/null"});
        EXPECT_EQ(run.status, c.status) << tools.Err();
        const std::string shown = WithoutReturns(run.out);
        for (const std::string raw : {"\x1b]", "\x07", "\x1b[2J", "\xC2\x9B", "\x7F"})
            EXPECT_EQ(shown.find(raw), std::string::npos) << "raw on the terminal: " << shown;
        const std::string not_a_pdf = ": exists and is not a PDF; no PDF written\n";
        if (c.status != 0) {
            EXPECT_EQ(shown, c.said + c.file_shown + not_a_pdf);
            run.Run(Catalog2pdfPath(), c.args);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(tools.Err(), c.said + c.file + not_a_pdf);
            continue;
        }
        EXPECT_NE(shown.find(c.file_shown + ":2:1: \x1b[1;35mwarning\x1b[0m: BOOK 1 has no AUTHOR"), std::string::npos)
            << shown;
        EXPECT_NE(shown.find("DATE \"" + escaped + "\""), std::string::npos) << shown;
        EXPECT_NE(shown.find(fixed), std::string::npos) << shown;
        EXPECT_EQ(shown.find(fixed + c.file_shown), std::string::npos) << "glued: " << shown;
        if (!c.args.empty()) {
            EXPECT_NE(shown.find(c.file_shown + ": 0 plants, 0 foods, 1 book; 5 warnings\n"), std::string::npos)
                << shown;
        }

        run.Run(Catalog2pdfPath(), c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, fixed);
        EXPECT_NE(tools.Err().find("DATE \"" + hostile + "\""), std::string::npos) << tools.Err();
        EXPECT_NE(tools.Err().find(c.file + ":2:1: warning: BOOK 1 has no AUTHOR"), std::string::npos) << tools.Err();
        EXPECT_EQ(tools.Err().find("\\x"), std::string::npos) << tools.Err();
        EXPECT_EQ(tools.Err().find("\x1b[1;35m"), std::string::npos) << tools.Err();
    }
}

// After a parse error the converter echoes the rest of the catalog: on a
// terminal only its first 400 bytes are shown, cut where a character
// starts, then how much more there was and the converter's last words; into
// a pipe it passes whole.
TEST(Catalog2pdf, OnATerminalCutsTheEchoedCatalogShort)
{
    if (!OnPath("script"))
        GTEST_SKIP() << "script is not installed";
    // The rest starts at the tag's end: 399 bytes, then a character of two
    // that the 400th byte would split, then some 4 MB of records.
    const std::string rest = ">" + std::string(398, 'a') + "\xC5\xBC" + Repeat(kMint + "\n", 20000) + "</CATALOG>\n";
    const std::string catalog = "<CATALOG>\n" + Repeat(kMint + "\n", 5) + "<PLANT x" + rest;
    const std::string last_words = "Unable to open SampleTest.xml";
    FakeTools tools(kTypesets);
    ScratchRun run;
    run.WriteFile("big.xml", catalog);
    tools.Prepare(run);
    run.Run("script", {"-qec", ShellQuoted(Catalog2pdfPath()) + " big.xml", "/dev/null"});
    EXPECT_EQ(run.status, 1);
    const std::string shown = WithoutReturns(run.out);
    const std::string cut = "|expected =|" + rest.substr(0, 399) + "\n... (" + std::to_string(rest.size() - 399)
        + " more bytes of the catalog not shown)\n" + last_words + "\nbig.xml:7:9: ";
    EXPECT_EQ(shown.substr(0, cut.size()), cut);
    EXPECT_NE(shown.find("\ncatalog2pdf: the catalog could not be read or parsed; no PDF written\n"),
        std::string::npos) << shown.substr(cut.size());
    EXPECT_LT(shown.size(), 2000u);

    run.Run(Catalog2pdfPath(), {"big.xml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "|expected =|" + rest + last_words);
    EXPECT_EQ(tools.Runs(), 0);
    tools.ExpectTemporaryFilesRemoved();
}

// Real pdflatex runs, as a user makes them: through a link to the script
// from another directory, on the example catalog under a name of its own.
TEST(Catalog2pdf, TypesetsTheExampleCatalog)
{
    if (!OnPath("pdflatex"))
        GTEST_SKIP() << "pdflatex is not installed";
    const std::string catalog = Slurp(SourcePath("examples/SampleTest.xml"));
    ScratchRun link;
    fs::create_symlink(Catalog2pdfPath(), link.dir + "/catalog2pdf");
    ScratchRun run;
    fs::create_directory(run.dir + "/my catalogs");
    run.WriteFile("my catalogs/garden shop.xml", catalog);
    run.Run(link.dir + "/catalog2pdf", {"--keep-tex", "my catalogs/garden shop.xml"}, 120);
    ScratchRun direct;
    PrepareConversion(direct, catalog);
    direct.Run(ConverterPath());

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, direct.out);
    EXPECT_EQ(run.ReadFile("my catalogs/garden shop.tex"), direct.ReadFile("wynik.tex"));
    EXPECT_EQ(run.ReadFile("my catalogs/garden shop.pdf").value_or("").substr(0, 5), "%PDF-");
    EXPECT_EQ(Listing(run.dir), std::vector<std::string> {"my catalogs"});
    EXPECT_EQ(Listing(run.dir + "/my catalogs"),
        (std::vector<std::string> {"garden shop.pdf", "garden shop.tex", "garden shop.xml"}));
}

// The real pdflatex failing before it writes a log (it cannot find the
// document on the TEXINPUTS it is given): its own words are shown.
TEST(Catalog2pdf, ShowsWhatPdflatexSaidWhenItLeftNoLog)
{
    if (!OnPath("pdflatex"))
        GTEST_SKIP() << "pdflatex is not installed";
    ScratchRun errors;
    ScratchRun run;
    run.WriteFile("plants.xml", Catalog(kMint));
    run.WriteFile("plants.pdf", kOldPdf);
    RedirectChild(run, errors.dir + "/stderr");
    std::function<void()> redirect = run.in_child;
    run.in_child = [redirect] {
        redirect();
        ::setenv("TEXINPUTS", "/nonexistent", 1);
    };
    run.Run(Catalog2pdfPath(), {"plants.xml"}, 120);
    EXPECT_EQ(run.status, 3);
    const std::string err = Slurp(errors.dir + "/stderr");
    const std::string said = "catalog2pdf: pdflatex failed with status 1 before writing its log; its last words:\n";
    EXPECT_EQ(err.substr(0, said.size()), said);
    EXPECT_NE(err.find("\n  !  ==> Fatal error occurred, no output PDF file produced!\n"), std::string::npos) << err;
    EXPECT_EQ(run.ReadFile("plants.pdf"), std::optional<std::string>(kOldPdf));
    EXPECT_EQ(Listing(run.dir), (std::vector<std::string> {"plants.pdf", "plants.xml"}));
}

// A catalog with no records typesets to no pages: no PDF, a status of its
// own, and the old PDF left as it was.
TEST(Catalog2pdf, SaysWhenTheCatalogHoldsNoRecords)
{
    if (!OnPath("pdflatex"))
        GTEST_SKIP() << "pdflatex is not installed";
    // The converter's own lines name the catalog as given.
    const std::pair<const char*, std::string> cases[] = {
        {"<CATALOG/>", ""},
        {"<CATALOG><plant><common>Mint</common></plant></CATALOG>",
            "empty.xml:1:10: warning: <plant> is not a record: a child of <CATALOG> is <PLANT>, <FOOD> or <BOOK> "
            "(upper case); it is left out [unknown type]\nempty.xml: 0 plants, 0 foods, 0 books; 1 warning\n"},
    };
    for (const auto& [catalog, explained] : cases) {
        SCOPED_TRACE(catalog);
        ScratchRun errors;
        ScratchRun run;
        run.WriteFile("empty.xml", catalog);
        run.WriteFile("empty.pdf", kOldPdf);
        RedirectChild(run, errors.dir + "/stderr");
        run.Run(Catalog2pdfPath(), {"empty.xml"}, 120);
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(Slurp(errors.dir + "/stderr"), explained + "catalog2pdf: the catalog holds no records; no PDF written\n");
        EXPECT_EQ(run.ReadFile("empty.pdf"), std::optional<std::string>(kOldPdf));
        EXPECT_EQ(Listing(run.dir), (std::vector<std::string> {"empty.pdf", "empty.xml"}));
    }
}

// ---- The engine: pdflatex, or LuaLaTeX for what pdflatex prints as codes ----

// A plant and a food whose names are Korean, which pdflatex prints as
// codes ([U+AE40]) and LuaLaTeX as letters.
const std::string kKoreanCatalog = Catalog(
    "<PLANT><COMMON>배추</COMMON><BOTANICAL>Brassica rapa</BOTANICAL><ZONE>5</ZONE><LIGHT>Sun</LIGHT>"
    "<PRICE>2.50</PRICE><AVAILABILITY>1</AVAILABILITY></PLANT>\n"
    "<FOOD><NAME>김치</NAME><PRICE>4.00</PRICE><DESCRIPTION>Napa cabbage</DESCRIPTION><CALORIES>30</CALORIES></FOOD>");

// The lines of `text` that start with `start`.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        if (line.rfind(start, 0) == 0)
            lines.push_back(line);
    return lines;
}

const char* const kLuaLatexLine = "catalog2pdf: typesetting with LuaLaTeX, which prints the characters pdflatex cannot";

// With stand-ins for both engines: auto takes LuaLaTeX only for a document
// that holds characters pdflatex prints as codes (or a currency that
// does), and only where LuaLaTeX and its fonts are installed; it says so
// in one line, in place of the converter's own claim, and an empty font
// cache is announced before the run. Without LuaLaTeX, pdflatex typesets,
// with a note naming the package; forcing it then is a usage error.
TEST(Catalog2pdf, ChoosesLuaLatexOnlyForWhatPdflatexPrintsAsCodes)
{
    if (!OnPath("kpsewhich"))
        GTEST_SKIP() << "TeX is not installed";
    ScratchRun caches;
    fs::create_directories(caches.dir + "/filled/luatex-cache/generic/names");
    fs::create_directories(caches.dir + "/filled/luatex-cache/generic/fonts/otl");
    caches.WriteFile("filled/luatex-cache/generic/names/luaotfload-names.luc.gz", "names");
    caches.WriteFile("filled/luatex-cache/generic/fonts/otl/lmroman10-regular.luc", "font");
    fs::create_directories(caches.dir + "/names only/luatex-cache/generic/names");
    caches.WriteFile("names only/luatex-cache/generic/names/luaotfload-names.luc.gz", "names");
    fs::create_directory(caches.dir + "/empty");
    ScratchRun no_lualatex;
    const std::string without_lualatex = ProgramsBut(no_lualatex, "lualatex");
    const std::string usage_start = "Usage: catalog2pdf ";
    struct Case {
        const char* name;
        std::string catalog;
        std::vector<std::string> args;
        bool lualatex_installed;
        std::string cache;
        int status;
        std::string engine;  // the one that ran, if any
        std::vector<std::string> said;  // catalog2pdf's own lines
        bool warned;  // the converter's warning about codes is there
    };
    const std::vector<Case> cases {
        {"a Latin catalog stays on pdflatex", Catalog(kMint), {"plants.xml"}, true, "filled", 0, "pdflatex", {},
            false},
        {"a Korean catalog goes to LuaLaTeX", kKoreanCatalog, {"plants.xml"}, true, "filled", 0, "lualatex",
            {kLuaLatexLine}, true},
        {"in place too", kKoreanCatalog, {}, true, "filled", 0, "lualatex", {kLuaLatexLine}, true},
        {"a currency only LuaLaTeX prints", Catalog(kMint), {"--currency", "₹", "plants.xml"}, true, "filled", 0,
            "lualatex", {kLuaLatexLine}, false},
        {"--engine pdflatex keeps the codes", kKoreanCatalog, {"--engine", "pdflatex", "plants.xml"}, true, "filled",
            0, "pdflatex", {}, true},
        {"--engine lualatex for a Latin catalog", Catalog(kMint), {"--engine=lualatex", "plants.xml"}, true,
            "filled", 0, "lualatex", {}, false},
        {"an empty font cache is announced", kKoreanCatalog, {"plants.xml"}, true, "empty", 0, "lualatex",
            {kLuaLatexLine,
                "catalog2pdf: note: LuaLaTeX's font cache is empty: this first run fills it, which takes a minute or "
                "more"},
            true},
        {"as is one with no font in it", kKoreanCatalog, {"plants.xml"}, true, "names only", 0, "lualatex",
            {kLuaLatexLine,
                "catalog2pdf: note: LuaLaTeX's font cache is empty: this first run fills it, which takes a minute or "
                "more"},
            true},
        {"no LuaLaTeX: pdflatex, with a note", kKoreanCatalog, {"plants.xml"}, false, "filled", 0, "pdflatex",
            {"catalog2pdf: note: pdflatex prints as codes the characters it cannot print; to print them, install "
             "texlive-luatex"},
            true},
        {"no LuaLaTeX, a Latin catalog: no note", Catalog(kMint), {"plants.xml"}, false, "filled", 0, "pdflatex", {},
            false},
        {"--engine lualatex without LuaLaTeX", kKoreanCatalog, {"--engine", "lualatex", "plants.xml"}, false,
            "filled", 2, "",
            {"catalog2pdf: --engine lualatex: LuaLaTeX cannot print the catalog here; install texlive-luatex"},
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools(kTypesets, c.lualatex_installed ? std::vector<std::string> {"pdflatex", "lualatex"}
                                                        : std::vector<std::string> {"pdflatex"});
        ScratchRun run;
        PrepareConversion(run, c.catalog);
        run.WriteFile("plants.xml", c.catalog);
        tools.Prepare(run);
        SetInChild(run, "PATH", tools.dir.dir + ":" + (c.lualatex_installed ? std::getenv("PATH") : without_lualatex));
        SetInChild(run, "TEXMFCACHE", caches.dir + "/" + c.cache);
        run.Run(Catalog2pdfPath(), c.args);
        EXPECT_EQ(run.status, c.status) << tools.Err();
        EXPECT_EQ(tools.Engines(), c.engine.empty() ? "" : c.engine + "\n");
        const std::string err = tools.Err();
        EXPECT_EQ(LinesStarting(err, "catalog2pdf: "), c.said) << err;
        EXPECT_EQ(err.find("catalog2pdf prints them"), std::string::npos) << err;
        EXPECT_EQ(err.find("pdflatex cannot print") != std::string::npos, c.warned) << err;
        EXPECT_EQ(err.find(usage_start) != std::string::npos, c.status == 2) << err;
        tools.ExpectTemporaryFilesRemoved();
    }
}

// The currency reaches the engine defined before the document, escaped as
// the converter escapes a value: `\`, `{` and `%` are no markup, and a sign
// pdflatex cannot print is written in both forms.
TEST(Catalog2pdf, DefinesTheCurrencyEscapedAsAValue)
{
    const std::string options = "-no-shell-escape -interaction=nonstopmode -halt-on-error ";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases {
        {{}, options + "wynik.tex\n"},
        {{"--currency", "₫"}, options + "-jobname=wynik \\def\\CatalogCurrency{₫}\\input{wynik}\n"},
        {{"--currency=zł"}, options + "-jobname=wynik \\def\\CatalogCurrency{zł}\\input{wynik}\n"},
        {{"--currency", "\\{%}&<"},
            options + "-jobname=wynik \\def\\CatalogCurrency{\\mbox{\\textbackslash}\\{\\%\\}\\&\\mbox{\\textless}}\\input{wynik}\n"},
    };
    for (const auto& [args, arguments] : cases) {
        SCOPED_TRACE(arguments);
        FakeTools tools(kTypesets);
        ScratchRun run;
        run.WriteFile("plants.xml", Catalog(kMint));
        tools.Prepare(run);
        std::vector<std::string> command = args;
        command.push_back("plants.xml");
        run.Run(Catalog2pdfPath(), command);
        EXPECT_EQ(run.status, 0) << tools.Err();
        EXPECT_EQ(tools.Err(), "");
        EXPECT_EQ(tools.dir.ReadFile("arguments"), std::optional<std::string>(arguments));
        tools.ExpectTemporaryFilesRemoved();
    }
}

// With the real pdflatex, each currency prints after the amounts, as
// written, and the euro sign does not.
TEST(Catalog2pdf, PrintsTheCurrencyItIsGiven)
{
    if (!OnPath("pdflatex") || !OnPath("pdftotext"))
        GTEST_SKIP() << "pdflatex or pdftotext is not installed";
    for (const std::string currency : {"₫", "£", "zł", "\\{%}"}) {
        SCOPED_TRACE(currency);
        ScratchRun run;
        run.WriteFile("plants.xml", Catalog(kMint));
        run.Run(Catalog2pdfPath(), {"--currency", currency, "plants.xml"}, 120);
        ASSERT_EQ(run.status, 0) << run.err;
        run.Run("pdftotext", {"-enc", "UTF-8", "plants.pdf", "-"});
        const std::string text = OneLine(run.out);
        EXPECT_NE(text.find("2.50 " + currency), std::string::npos) << text;
        EXPECT_EQ(text.find("€"), std::string::npos) << text;
    }
}

// On a terminal, an engine run of more than two seconds shows the pages
// typeset so far on one line that it rewrites, then clears; a shorter run
// shows nothing, and a pipe or a merged log never gets it.
TEST(Catalog2pdf, ShowsProgressOnATerminalOnly)
{
    if (!OnPath("script"))
        GTEST_SKIP() << "script is not installed";
    const std::string slow = "printf '[1] [2{/usr/share/pdftex.map}] [3'; sleep 3; echo ']'; " + kTypesets;
    const std::string progress = "\r\x1b[Kcatalog2pdf: pdflatex, run 1: pages typeset: 3";
    for (const bool is_slow : {true, false}) {
        SCOPED_TRACE(is_slow ? "slow" : "quick");
        FakeTools tools(is_slow ? slow : kTypesets);
        ScratchRun run;
        run.WriteFile("plants.xml", Catalog(kMint));
        const std::string path = tools.Path();
        const std::string temp_dir = tools.temp.dir;
        run.in_child = [path, temp_dir] {
            ::setenv("PATH", path.c_str(), 1);
            ::setenv("TMPDIR", temp_dir.c_str(), 1);
        };
        run.Run("script", {"-qec", ShellQuoted(Catalog2pdfPath()) + " plants.xml", "/dev/null"});
        EXPECT_EQ(run.status, 0);
        if (is_slow) {
            EXPECT_EQ(run.out.substr(0, progress.size()), progress);
            EXPECT_EQ(run.out.substr(run.out.size() - 4), "\r\x1b[K") << run.out;
        } else {
            EXPECT_EQ(run.out, "");
        }
        // Into a pipe, and into a merged log.
        const std::function<void()> prepared = run.in_child;
        for (const bool merged : {false, true}) {
            run.in_child = [prepared, merged] {
                prepared();
                if (merged)
                    ::dup2(STDOUT_FILENO, STDERR_FILENO);
            };
            run.Run(Catalog2pdfPath(), {"plants.xml"});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "");
        }
        tools.ExpectTemporaryFilesRemoved();
    }
}

// With the real LuaLaTeX: a Korean catalog prints its letters, and a
// currency pdflatex cannot print, and one catalog under two names in two
// directories, typeset at two different seconds, gives the same PDF bytes;
// forced onto pdflatex, it prints codes.
TEST(Catalog2pdf, TypesetsWithLuaLatexTheSamePdfEveryRun)
{
    if (!OnPath("lualatex") || !OnPath("pdflatex") || !OnPath("pdftotext"))
        GTEST_SKIP() << "lualatex, pdflatex or pdftotext is not installed";
    ScratchRun run;
    fs::create_directory(run.dir + "/other");
    const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    for (const std::string name : {"plants.xml", "other/garden.xml"}) {
        run.WriteFile(name, kKoreanCatalog);
        ASSERT_EQ(::utimensat(AT_FDCWD, (run.dir + "/" + name).c_str(), times, 0), 0);
    }
    run.in_child = [] { ::unsetenv("SOURCE_DATE_EPOCH"); };
    run.Run(Catalog2pdfPath(), {"--currency", "₹", "plants.xml"}, 300);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(std::string(kLuaLatexLine) + "\n"), std::string::npos) << run.err;
    ::sleep(1);
    run.Run(Catalog2pdfPath(), {"--currency", "₹", "-o", "other/garden.pdf", "other/garden.xml"}, 300);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<std::string> first = run.ReadFile("plants.pdf");
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(run.ReadFile("other/garden.pdf") == first) << "the two PDFs differ";
    run.Run("pdftotext", {"-enc", "UTF-8", "plants.pdf", "-"});
    for (const std::string value : {"배추", "김치", "4.00 ₹"})
        EXPECT_NE(OneLine(run.out).find(value), std::string::npos) << value << " not in " << run.out;

    run.Run(Catalog2pdfPath(), {"--engine", "pdflatex", "plants.xml"}, 120);
    ASSERT_EQ(run.status, 0) << run.err;
    run.Run("pdftotext", {"-enc", "UTF-8", "plants.pdf", "-"});
    EXPECT_NE(run.out.find("[U+AE40]"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("김치"), std::string::npos) << run.out;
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

// The date of the commit the package tests build: the package's files and
// archives must carry it, whenever and wherever it is built.
const char* const kCommitDate = "2026-12-01 10:00:00 +0000";
const char* const kCommitDateListed = "2026-12-01 10:00";  // as dpkg-deb -c shows it

// The source as it stands (what git tracks and the new files it does not
// ignore), copied to `dir` and committed there as one commit of
// kCommitDate, as a checkout the package is built from.
void CommitCopyOfTheSource(const std::string& dir)
{
    ScratchRun source(CATALOG2TEX_SOURCE_DIR);
    source.Run("git", {"ls-files", "-z", "--cached", "--others", "--exclude-standard"});
    ASSERT_EQ(source.status, 0) << source.err;
    std::istringstream names(source.out);
    std::string name;
    while (std::getline(names, name, '\0')) {
        const fs::path from = SourcePath(name);
        if (!fs::exists(from))  // removed, not yet committed
            continue;
        fs::create_directories(fs::path(dir + "/" + name).parent_path());
        fs::copy_file(from, dir + "/" + name);
    }
    ScratchRun copy(dir);
    copy.in_child = [] {
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        for (const char* variable : {"GIT_AUTHOR_DATE", "GIT_COMMITTER_DATE"})
            ::setenv(variable, kCommitDate, 1);
    };
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {{"init", "-q"},
             {"add", "-A"}, {"-c", "user.name=Package test", "-c", "user.email=test@example.invalid", "commit", "-q",
             "-m", "The source as tested"}}) {
        copy.Run("git", args);
        ASSERT_EQ(copy.status, 0) << copy.out;
    }
}

// Builds the binary packages of the checkout in `dir` as the README says,
// with the date taken from its commit, not set by the caller.
void BuildPackage(const std::string& dir)
{
    ScratchRun build(dir);
    build.in_child = [] {
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        ::unsetenv("SOURCE_DATE_EPOCH");
        ::setenv("DEB_BUILD_OPTIONS", "parallel=2", 1);
    };
    build.Run("dpkg-buildpackage", {"-us", "-uc", "-b"}, 900);
    ASSERT_EQ(build.status, 0) << build.out;
}

// The Debian package's checks: built from a commit of the source as the
// README says, twice in two places, it is the same bytes and dated by the
// commit; lintian finds nothing the README does not explain; the programs
// are hardened, their debugging symbols in a package of their own; what it
// holds is installed where it should be and converts as the build does.
TEST(Package, BuildsTheSameHardenedPackageFromOneCommit)
{
    for (const char* tool : {"dpkg-buildpackage", "dh", "git", "lintian", "readelf"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed (scripts/test.sh installs what the package test needs)";
    if (!fs::exists(SourcePath(".git")))
        GTEST_SKIP() << "the source is not a git checkout, and the package is dated by its last commit";

    // Two places of different names and depths. dpkg-buildflags keeps the
    // build's path out of the binaries only when it holds no blank or other
    // character the shell would need quoted, so neither has one.
    ScratchRun work;
    const std::string first = work.dir + "/first", second = work.dir + "/built-again/elsewhere";
    for (const std::string& place : {first, second}) {
        ASSERT_NO_FATAL_FAILURE(CommitCopyOfTheSource(place + "/catalog2tex"));
        ASSERT_NO_FATAL_FAILURE(BuildPackage(place + "/catalog2tex"));
    }
    auto host = [&](const std::string& variable) {
        const std::string value = Succeed(work, "dpkg-architecture", {"-q" + variable});
        return value.substr(0, value.find('\n'));
    };
    const std::string version = std::string(CATALOG2TEX_VERSION) + "-1", suffix = "_" + host("DEB_HOST_ARCH");
    const std::string deb = "catalog2tex_" + version + suffix + ".deb";
    const std::string dbgsym = "catalog2tex-dbgsym_" + version + suffix + ".deb";
    ASSERT_TRUE(fs::exists(first + "/" + deb)) << "built: " << testing::PrintToString(Listing(first));
    for (const std::string& package : {deb, dbgsym})
        EXPECT_TRUE(Slurp(first + "/" + package) == Slurp(second + "/" + package)) << package << " differs";

    // Every file, with its mode, dated by the commit.
    std::set<std::string> files;
    std::string undated;
    std::istringstream listing(Succeed(work, "dpkg-deb", {"-c", first + "/" + deb}));
    std::string line;
    while (std::getline(listing, line)) {
        if (line.find(kCommitDateListed) == std::string::npos)
            undated += line + "\n";
        if (!line.empty() && line[0] != 'd')
            files.insert(line.substr(0, 10) + " " + line.substr(line.rfind(' ') + 1));
    }
    EXPECT_EQ(undated, "") << "not dated by the commit, " << kCommitDateListed;
    EXPECT_EQ(files, (std::set<std::string> {
                         "-rwxr-xr-x ./usr/bin/catalog2tex",
                         "-rwxr-xr-x ./usr/bin/catalog2pdf",
                         "-rw-r--r-- ./usr/share/man/man1/catalog2tex.1.gz",
                         "-rw-r--r-- ./usr/share/man/man1/catalog2pdf.1.gz",
                         "-rw-r--r-- ./usr/share/doc/catalog2tex/README.md.gz",
                         "-rw-r--r-- ./usr/share/doc/catalog2tex/copyright",
                         "-rw-r--r-- ./usr/share/doc/catalog2tex/changelog.Debian.gz",
                         "-rw-r--r-- ./usr/share/doc/catalog2tex/examples/SampleTest.xml",
                     }));

    auto field = [&](const std::string& name) {
        std::string value = Succeed(work, "dpkg-deb", {"-f", first + "/" + deb, name});
        return value.substr(0, value.find_last_not_of('\n') + 1);
    };
    EXPECT_EQ(field("Package"), "catalog2tex");
    EXPECT_EQ(field("Version"), version);
    EXPECT_NE(field("Maintainer").find('<'), std::string::npos);
    const std::set<std::string> depends = PackageNames(field("Depends"));
    EXPECT_TRUE(depends.count("libc6")) << field("Depends");
    EXPECT_TRUE(depends.count("libstdc++6")) << field("Depends");
    EXPECT_TRUE(depends.count("libutf8proc2")) << field("Depends");
    EXPECT_EQ(field("Recommends"), CATALOG2TEX_RECOMMENDS);
    const std::string description = field("Description");
    const std::size_t summary_end = description.find('\n');
    ASSERT_NE(summary_end, std::string::npos) << "no long description";
    EXPECT_GT(summary_end, 10u);
    EXPECT_LE(summary_end, 80u);
    EXPECT_GT(description.size() - summary_end, 100u);

    // lintian, on both packages and the build's record: each tag it gives
    // is one the README explains. It leaves files of its own in its TMPDIR,
    // so it gets one in this test's directory.
    ScratchRun lint(first);
    const std::string lint_temp = work.dir + "/lintian-tmp";
    fs::create_directory(lint_temp);
    lint.in_child = [lint_temp] { ::setenv("TMPDIR", lint_temp.c_str(), 1); };
    lint.Run("lintian", {"--pedantic", "-I", "-E", "catalog2tex_" + version + suffix + ".changes"}, 300);
    EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
    const std::string readme = Slurp(SourcePath("README.md"));
    std::istringstream tags(lint.out);
    while (std::getline(tags, line)) {
        std::istringstream words(line);
        std::string kind, package, tag;
        words >> kind >> package >> tag;
        EXPECT_NE(readme.find("`" + tag + "`"), std::string::npos) << "lintian: " << line;
    }

    const std::string root = work.dir + "/root";
    Succeed(work, "dpkg", {"-x", first + "/" + deb, root});
    EXPECT_EQ(Slurp(root + "/usr/share/doc/catalog2tex/copyright"), Slurp(SourcePath("debian/copyright")));

    // Hardened as dpkg-buildflags makes it; the debugging symbols are in the
    // -dbgsym package, under the binary's build ID.
    const std::string binary = root + "/usr/bin/catalog2tex";
    const std::string elf = Succeed(work, "readelf", {"-hdlnSW", "--dyn-syms", binary});
    std::istringstream dynamic_symbols(elf);
    int fortified = 0;
    while (std::getline(dynamic_symbols, line))
        if (line.find("_chk@") != std::string::npos && line.find("__stack_chk_fail") == std::string::npos)
            ++fortified;
    const struct {
        bool holds;
        const char* otherwise;
    } kHardening[] = {
        {elf.find("DYN (Position-Independent Executable") != std::string::npos, "is not position-independent (PIE)"},
        {elf.find("GNU_RELRO") != std::string::npos, "has no relocations made read-only (GNU_RELRO)"},
        {elf.find("BIND_NOW") != std::string::npos, "is not bound at start (BIND_NOW)"},
        {elf.find("__stack_chk_fail") != std::string::npos, "has no stack protector (__stack_chk_fail)"},
        {fortified > 0, "calls none of _FORTIFY_SOURCE's checked functions (__*_chk)"},
        {elf.find(" .debug_") == std::string::npos, "keeps its debugging sections"},
    };
    for (const auto& check : kHardening)
        EXPECT_TRUE(check.holds) << "usr/bin/catalog2tex " << check.otherwise;
    const std::string build_id_label = "Build ID: ";
    const std::size_t build_id_at = elf.find(build_id_label);
    ASSERT_NE(build_id_at, std::string::npos);
    const std::string build_id = elf.substr(build_id_at + build_id_label.size(), 40);
    const std::string debug_file = "./usr/lib/debug/.build-id/" + build_id.substr(0, 2) + "/" + build_id.substr(2) + ".debug";
    EXPECT_NE(Succeed(work, "dpkg-deb", {"-c", first + "/" + dbgsym}).find(" " + debug_file + "\n"), std::string::npos)
        << debug_file;

    const std::string catalog = Slurp(SourcePath("examples/SampleTest.xml"));
    ScratchRun built;
    PrepareConversion(built, catalog);
    built.Run(ConverterPath());
    ScratchRun unpacked;
    PrepareConversion(unpacked, catalog);
    unpacked.Run(binary);
    EXPECT_EQ(unpacked.status, built.status);
    EXPECT_EQ(unpacked.out, built.out);
    EXPECT_EQ(unpacked.ReadFile("wynik.tex"), built.ReadFile("wynik.tex"));
    EXPECT_NE(unpacked.ReadFile("wynik.tex"), std::optional<std::string>(kPreviousDocument));

    // The packaged catalog2pdf runs the converter installed with it, and an
    // install elsewhere writes its own converter's path into its copy.
    const std::string packaged = Slurp(root + "/usr/bin/catalog2pdf");
    EXPECT_NE(packaged.find("\nconverter='/usr/bin/catalog2tex'\n"), std::string::npos);
    const std::string prefix = work.dir + "/a prefix";
    Succeed(work, "cmake", {"--install", first + "/catalog2tex/obj-" + host("DEB_HOST_GNU_TYPE"), "--prefix", prefix});
    FakeTools tools(kTypesets);
    ScratchRun typeset;
    PrepareConversion(typeset, catalog);
    tools.Prepare(typeset);
    typeset.Run(prefix + "/bin/catalog2pdf");
    EXPECT_EQ(typeset.status, 0) << tools.Err();
    EXPECT_EQ(tools.Runs(), 1);
    EXPECT_EQ(typeset.ReadFile("wynik.tex"), built.ReadFile("wynik.tex"));
    EXPECT_EQ(typeset.ReadFile("wynik.pdf"), std::optional<std::string>(PdfOf(built.ReadFile("wynik.tex").value_or(""))));
    EXPECT_NE(Slurp(prefix + "/bin/catalog2pdf").find("\nconverter='" + prefix + "/bin/catalog2tex'\n"),
        std::string::npos);
    EXPECT_TRUE(fs::exists(prefix + "/share/doc/catalog2tex/LICENSE"));
}

}  // namespace
