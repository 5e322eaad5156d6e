// Unit tests for what the end-to-end runs reach only awkwardly: the LaTeX
// escaping of values, the splitting of purchase dates, the markup scan and
// the loader's parse, each as a table.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "catalog/LatexText.h"
#include "catalog/_DATE.h"
#include "loader/MarkupScan.h"
#include "loader/MyRapid.h"

#include "Repeat.h"

namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string written;
};

const EscapeCase kEscapeCases[] = {
    // Each LaTeX special character on its own.
    {"backslash", "\\", "\\mbox{\\textbackslash}"},
    {"open_brace", "{", "\\{"},
    {"close_brace", "}", "\\}"},
    {"dollar", "$", "\\$"},
    {"ampersand", "&", "\\&"},
    {"percent", "%", "\\%"},
    {"hash", "#", "\\#"},
    {"underscore", "_", "\\_"},
    {"tilde", "~", "\\texttt{\\char126}"},
    {"caret", "^", "\\texttt{\\char94}"},
    {"less", "<", "\\mbox{\\textless}"},
    {"greater", ">", "\\mbox{\\textgreater}"},
    {"bar", "|", "\\mbox{\\textbar}"},
    // Ordinary text, UTF-8 and control bytes pass unchanged, between
    // replacements too.
    {"empty", "", ""},
    {"plain", "Mentha spicata 2.50", "Mentha spicata 2.50"},
    {"utf8", "Zażółć gęślą jaźń €", "Zażółć gęślą jaźń €"},
    {"command", "\\input{/etc/hostname}", "\\mbox{\\textbackslash}input\\{/etc/hostname\\}"},
    {"mixed_runs", "a$b&&c", "a\\$b\\&\\&c"},
    {"high_and_control_bytes", std::string("\x01\xFF\x7F", 3), std::string("\x01\xFF\x7F", 3)},
    // Whitespace: a run with two or more line breaks becomes one line feed;
    // any other run stays as it is.
    {"single_line_feed_kept", "a\nb", "a\nb"},
    {"single_crlf_kept", "a\r\nb", "a\r\nb"},
    {"spaces_and_tabs_kept", " \t a  \t", " \t a  \t"},
    {"blank_line", "a\n\nb", "a\nb"},
    {"blank_line_with_blanks", "a \t\n  \n\tb", "a\nb"},
    {"crlf_blank_line", "a\r\n\r\nb", "a\nb"},
    {"lone_carriage_returns", "a\r\rb", "a\nb"},
    {"leading_and_trailing_runs", "\n\n a \n\n", "\na\n"},
    {"two_separate_runs", "a\n\nb\r\n c\n\n\nd", "a\nb\r\n c\nd"},
};

TEST(LatexText, EscapesEveryValue)
{
    for (const EscapeCase& c : kEscapeCases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        WriteLatexText(out, c.text.data(), c.text.size());
        EXPECT_EQ(out.str(), c.written);
    }
}

// Parses `xml` and captures what building a node from its first element
// writes to standard output.
class Parsed {
public:
    explicit Parsed(const std::string& xml) : text(xml.begin(), xml.end())
    {
        text.push_back('\0');
        document.parse<0>(text.data());
    }
    rapidxml::xml_node<char>* first() { return document.first_node(); }

    std::vector<char> text;
    rapidxml::xml_document<char> document;
};

class CapturedStdout {
public:
    CapturedStdout() : saved(std::cout.rdbuf(captured.rdbuf())) { }
    ~CapturedStdout() { std::cout.rdbuf(saved); }
    std::string str() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* saved;
};

struct DateCase {
    const char* xml;
    const char* message;
    const char* written;
};

const DateCase kDateCases[] = {
    {"<DATE>2015-24-12</DATE>", "", "\\DATE{24}{12}{2015}"},
    {"<DATE>2015-12-24</DATE>", "", "\\DATE{12}{24}{2015}"},
    {"<DATE>2015</DATE>", "date error 1", "\\DATE{}{}{2015}"},
    {"<DATE></DATE>", "date error 1", "\\DATE{}{}{}"},
    {"<DATE/>", "date error 1", "\\DATE{}{}{}"},
    {"<DATE>2015-24</DATE>", "date error 2", "\\DATE{24}{}{2015}"},
    {"<DATE>2015-</DATE>", "date error 2", "\\DATE{}{}{2015}"},
    {"<DATE>-</DATE>", "date error 2", "\\DATE{}{}{}"},
    {"<DATE>2015--12</DATE>", "", "\\DATE{}{12}{2015}"},
    {"<DATE>-24-12</DATE>", "", "\\DATE{24}{12}{}"},
    {"<DATE>2015-24-12-7</DATE>", "", "\\DATE{24}{12}{2015}"},
    // Bytes are copied as they are, spaces included.
    {"<DATE> 2015 - 24 -12\n</DATE>", "", "\\DATE{ 24 }{12\n}{ 2015 }"},
};

TEST(Date, SplitsYearDayMonthAndReportsMissingHyphens)
{
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(c.xml);
        Parsed parsed(c.xml);
        std::string message;
        std::ostringstream out;
        {
            CapturedStdout captured;
            _DATE date(parsed.first());
            message = captured.str();
            date.Scrivane(out, 2);
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(out.str(), c.written);
    }
}

struct NestingCase {
    const char* name;
    std::string text;
    long overflow_at;  // offset of the refused "<", or -1 for none
};

const int kLimit = kMaxNestingDepth;

std::vector<NestingCase> NestingCases()
{
    const std::string deepest = Repeat("<a>", kLimit);
    return {
        // The limit itself passes; one level more is refused at its "<".
        {"at_limit", deepest + Repeat("</a>", kLimit), -1},
        {"one_past_limit", deepest + "<b>", 3L * kLimit},
        {"past_limit_after_bom_and_prolog", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + deepest + "<b>",
            3L + 21 + 3L * kLimit},
        {"unclosed_text_inside_deepest", deepest + "text > more", -1},
        // Closing tags end the innermost element whatever their name, and
        // self-closing elements and markup that opens no element do not count.
        {"closed_siblings", Repeat("<a></b >", 2 * kLimit), -1},
        {"self_closing", Repeat("<a>", kLimit - 1) + Repeat("<b x='1'/>", kLimit), -1},
        {"markup_not_elements",
            deepest + "<!-- <a> --><![CDATA[<a>]]><?pi <a> ?><!DOCTYPE d [<!ENTITY e '<a>'>]><!x <a>>", -1},
        // Attribute values are passed over whole, whatever they hold.
        {"attribute_values", Repeat("<a x='>' y=\"/>\">", kLimit + 1), 16L * kLimit},
        // Where the parser stops with its own error, the scan stops too.
        {"unterminated_comment", Repeat("<a>", kLimit - 1) + "<!--" + Repeat("<a>", 10), -1},
        {"unterminated_attribute", "<a x='" + deepest, -1},
        {"text_at_top_level", "x" + deepest + "<b>", -1},
        {"closing_tag_at_top_level", "</a>" + deepest + "<b>", -1},
    };
}

TEST(MarkupScan, FindsTheFirstElementPastTheNestingLimit)
{
    for (const NestingCase& c : NestingCases()) {
        SCOPED_TRACE(c.name);
        const char* found = ScanMarkup(c.text.c_str()).too_deep;
        EXPECT_EQ(found ? found - c.text.c_str() : -1, c.overflow_at);
    }
}

// The kinds and names of the top-level nodes and of the first element's
// children, the nodes that the catalog walks over.
std::string Outline(rapidxml::xml_document<char>& document)
{
    std::string outline;
    auto list = [&outline](rapidxml::xml_node<char>* parent) {
        for (rapidxml::xml_node<char>* node = parent->first_node(); node; node = node->next_sibling())
            outline += std::to_string(node->type()) + ":" + node->name() + " ";
    };
    list(&document);
    outline += "| ";
    if (document.first_node())
        list(document.first_node());
    return outline;
}

TEST(MyRapid, ParseLeavesTheNodesTheCatalogWalksAsAFullParseDoes)
{
    const char* inputs[] = {
        "<CATALOG><PLANT/>text<FOOD>in<x/>side</FOOD><![CDATA[c]]> t <!--c--> u <BOOK/>tail</CATALOG>",
        "<CATALOG>lead<!-- c -->lead again<?pi x?><![CDATA[]]><![CDATA[x]]></CATALOG>",
        "<![CDATA[first]]><CATALOG>x</CATALOG><![CDATA[y]]><NOTE>z</NOTE><![CDATA[w]]>",
        "<?xml version='1.0'?><!DOCTYPE c [<!ELEMENT c ANY>]><CATALOG a='1' b=\"<x>\">\n  <PLANT/>\n</CATALOG>",
        "<CATALOG/><![CDATA[after]]>",
        "<CATALOG><a><b>deep text</b><![CDATA[deep]]></a>&amp;<c/>&#65;</CATALOG>",
        "",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        std::vector<char> text(input, input + std::strlen(input) + 1);
        std::vector<char> reference_text = text;
        rapidxml::xml_document<char> document;
        rapidxml::xml_document<char> reference;
        ASSERT_TRUE(MyRapid::Parse(document, text.data()));
        reference.parse<0>(reference_text.data());
        EXPECT_EQ(Outline(document), Outline(reference));
        // The root's own value is set, text nodes or not.
        if (document.first_node() && document.first_node()->type() == rapidxml::node_element) {
            EXPECT_STREQ(document.first_node()->value(), reference.first_node()->value());
        }
    }
}

}  // namespace
