// Typesetting runs: convert a catalog with the real binary, typeset wynik.tex
// with pdflatex, and check with pdftotext that the values come out printed.
// Skipped, not passed, when pdflatex or pdftotext is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include <utf8proc.h>

#include "Encoded.h"
#include "Repeat.h"
#include "ScratchRun.h"
#include "Typeset.h"
#include "latex/Preamble.h"
#include "latex/TableLayout.h"
#include "latex/TypesetCharacters.h"

namespace {

// Text extraction breaks lines; Fraktur letters in math mode lose their
// spaces. So texts are compared without whitespace.
std::string Squeezed(const std::string& text)
{
    std::string squeezed;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != '\f')
            squeezed += c;
    return squeezed;
}

// Whitespace runs, line breaks included, made one space.
std::string Spaced(const std::string& text)
{
    std::string spaced;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
        if (!blank)
            spaced += c;
        else if (!spaced.empty() && spaced.back() != ' ')
            spaced += ' ';
    }
    return spaced;
}

std::string Field(const std::string& name, const std::string& value)
{
    return "<" + name + ">" + value + "</" + name + ">";
}

const std::vector<std::string> kPlantFields = {"COMMON", "BOTANICAL", "ZONE", "LIGHT", "PRICE", "AVAILABILITY"};
const std::vector<std::string> kFoodFields = {"NAME", "PRICE", "DESCRIPTION", "CALORIES"};
const std::vector<std::string> kBookFields = {"AUTHOR", "TITLE", "GENER", "PRICE", "DATE"};

// A record of `kind` whose fields hold `values` in order; an empty value
// leaves the field out altogether.
std::string Record(
    const std::string& kind, const std::vector<std::string>& fields, const std::vector<std::string>& values)
{
    std::string record = "<" + kind + ">";
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!values.at(i).empty())
            record += Field(fields[i], values[i]);
    return record + "</" + kind + ">\n";
}

// Records of `kind` each missing one field in turn, the last record
// included, with values tagged by record so that every one can be found.
std::string EachFieldMissing(
    const std::string& kind, const std::vector<std::string>& fields, std::vector<std::string>& printed)
{
    std::string records;
    for (std::size_t missing = 0; missing < fields.size(); ++missing) {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string value;
            if (fields[i] == "ZONE")
                value = "4";
            else if (fields[i] == "DATE")
                value = "2015-24-12";
            else
                value = fields[i].substr(0, 3) + "v" + std::to_string(missing);
            values.push_back(i == missing ? "" : value);
            if (i != missing && fields[i] != "ZONE" && fields[i] != "DATE")
                printed.push_back(value);
        }
        records += Record(kind, fields, values);
    }
    return records;
}

struct TypesetCase {
    std::string name;
    std::string input;
    std::vector<std::string> printed;  // texts that must appear in the PDF, spaces aside
    std::vector<std::string> spaced = {};  // texts that must appear with their spaces
    std::vector<std::string> words = {};  // texts that must appear as words of their own
};

const std::string kSpecials = "a\\b{c}$d&amp;e%f#g_h~i^j&lt;k&gt;l|m";
const std::string kSpecialsPrinted = "a\\b{c}$d&e%f#g_h~i^j<k>l|m";
const std::string kCommand = "\\input{/etc/hostname}";
const std::string kPolish = "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ";

std::vector<TypesetCase> Cases()
{
    std::vector<TypesetCase> cases;

    // Every special character and a LaTeX command, in every text field. The
    // plant table is wide, so its cells share the characters out between
    // them to stay on the page.
    {
        std::string input = "<CATALOG>\n";
        input += Record("PLANT", kPlantFields, {"a\\b{c}", "$d&amp;e%", "4", "f#g_h~", "i^j", "&lt;k&gt;l|m"});
        input += Record("PLANT", kPlantFields, {kCommand, "x", "4", "y", "1", "z"});
        input += Record("FOOD", kFoodFields, {kSpecials, kCommand, "para one\n  \n\tpara two " + kSpecials, "5"});
        input += Record("BOOK", kBookFields, {kSpecials, kCommand, kSpecials, kSpecials, "2015-24-12"});
        input += Record("BOOK", kBookFields, {"x", "y", kCommand, "1", "2015-24-12"});
        input += "</CATALOG>\n";
        std::vector<std::string> printed = {"a\\b{c}", "$d&e%", "f#g_h~", "i^j", "<k>l|m"};
        for (int i = 0; i < 4; ++i)
            printed.push_back(kSpecialsPrinted);
        printed.push_back("para one para two " + kSpecialsPrinted);
        for (int i = 0; i < 4; ++i)
            printed.push_back(kCommand);
        cases.push_back({"special_characters_and_commands_printed_literally", input, printed});
    }

    {
        std::string input = "<CATALOG>\n";
        input += Record("PLANT", kPlantFields, {kPolish, kPolish, "3", kPolish, "1", kPolish});
        input += Record("FOOD", kFoodFields, {kPolish, "1", kPolish, "2"});
        input += Record("BOOK", kBookFields, {kPolish, kPolish, "x", "1", "2015-24-12"});
        input += "</CATALOG>\n";
        cases.push_back({"polish_letters", input, std::vector<std::string>(7, kPolish)});
    }

    // A missing field must never take the next line with it, even in the
    // last record of a section.
    {
        std::vector<std::string> printed;
        std::string input = "<CATALOG>\n" + EachFieldMissing("PLANT", kPlantFields, printed)
            + EachFieldMissing("FOOD", kFoodFields, printed) + EachFieldMissing("BOOK", kBookFields, printed)
            + "<FOOD/><BOOK/><PLANT/></CATALOG>\n";
        printed.push_back("Plants");
        printed.push_back("My List of Foods");
        printed.push_back("My Books");
        cases.push_back({"each_field_missing_in_turn", input, printed});
    }

    // The zone as pretty-printed XML writes it, on a line of its own: "v"
    // must stand as a word (the header's "Availabity" holds a "v" anyway).
    const std::string plant = Record("PLANT", kPlantFields, {"Mint", "Mentha", "\n  5\n", "Sun", "2.50", "May"});
    const std::string food = Record("FOOD", kFoodFields, {"Tea", "3", "Green", "2"});
    const std::string book = Record("BOOK", kBookFields, {"Lee", "Roses", "Botany", "20", "2015-24-12"});
    cases.push_back(
        {"plants_only", "<CATALOG>" + plant + "</CATALOG>", {"Mint", "Mentha", "Sun", "May"}, {}, {"v", "Mint"}});
    // With their spaces too: the record macros' separators are part of what
    // the reader sees.
    cases.push_back({"foods_only", "<CATALOG>" + food + "</CATALOG>", {"Tea, 2kcal, Price: 3", "Green"},
        {"Tea, 2kcal, Price: 3"}});
    cases.push_back({"books_only", "<CATALOG>" + book + "</CATALOG>",
        {"Lee, Roses. Thematic category: Botany", "Purchased on: 24.XII.2015. Price: 20"},
        {"Lee, Roses. Thematic category: Botany. Purchased on: 24.XII.2015. Price: 20"}});

    // Every value reaches the page, whatever it holds.
    auto food_with = [](const std::string& description) {
        return "<CATALOG>" + Record("FOOD", kFoodFields, {"Dish", "1", description, "2"}) + "</CATALOG>";
    };
    auto plant_zone = [](const std::vector<std::string>& zones) {
        std::string input = "<CATALOG>";
        for (const std::string& zone : zones)
            input += "<PLANT><COMMON>Mint</COMMON><ZONE>" + zone + "</ZONE></PLANT>";
        return input + "</CATALOG>";
    };
    auto book_with = [](const std::string& genre, const std::string& date) {
        return "<CATALOG>" + Record("BOOK", kBookFields, {"Lee", "Roses", genre, "20", date}) + "</CATALOG>";
    };
    cases.push_back({"cdata_fields", book_with("<![CDATA[Gardening & Co]]>", "<![CDATA[2015-24-12]]>"),
        {"Gardening&Co", "24.XII.2015"}});
    cases.push_back({"comments_instructions_and_nested_elements",
        food_with("before<!-- c -->after N<?x y?>ame before<b>bold</b>after"), {}, {"beforeafter Name beforeboldafter"}});
    cases.push_back({"nul_character", food_with("visible&#0;more"), {"visible[U+0000]more"}});
    // Old Mac line ends, at the end of the value too, make no blank line.
    cases.push_back({"old_mac_line_ends", food_with("one\n\rtwo\n\r"), {}, {"one two"}});
    cases.push_back({"zones_that_are_no_numbers",
        plant_zone({"Annual", "", "abc", "4-9", "3 - 5", "-5", "'17", "\"FF", "`a", "99999999999", "0", "12"}),
        {"Annual", "abc", "4-9", "3-5", "-5", "99999999999", "'17", "\"FF", "`a", "xii"}});
    cases.push_back({"months_that_are_no_numbers", "<CATALOG>" + Record("BOOK", kBookFields, {"A", "T", "G", "1", "2019-05"})
            + Record("BOOK", kBookFields, {"B", "T", "G", "1", "2015"})
            + Record("BOOK", kBookFields, {"C", "T", "G", "1", "2015-24-"})
            + Record("BOOK", kBookFields, {"D", "T", "G", "1", "2015-24-Dec"}) + "</CATALOG>",
        {"on:05.2019.", "on:2015.", "on:24.2015.", "on:24.Dec.2015."}});
    // A date prints the parts it has, a full stop between each two: one
    // that is no YEAR-DAY-MONTH is the year as written.
    cases.push_back({"dates_print_only_their_parts", "<CATALOG>" + Record("BOOK", kBookFields, {"A", "T", "G", "1", "24.12.2015"})
            + Record("BOOK", kBookFields, {"B", "T", "G", "1", "2016-05"})
            + Record("BOOK", kBookFields, {"C", "T", "G", "1", "2018/24/12"})
            + Record("BOOK", kBookFields, {"D", "T", "G", "1", "2015--12"})
            + Record("BOOK", kBookFields, {"E", "T", "G", "1", "-24-12"}) + "</CATALOG>",
        {}, {"Purchased on: 24.12.2015. Price", "Purchased on: 05.2016. Price", "Purchased on: 2018/24/12. Price",
            "Purchased on: XII.2015. Price", "Purchased on: 24.XII. Price"}});
    // A field missing or empty leaves out its label and punctuation: the
    // line reads on from the field before to the field after.
    {
        const std::vector<std::string> book = {"Lee", "Roses", "Botany", "20", "2015-24-12"};
        const std::vector<std::string> food = {"Tea", "3", "Green", "2"};
        const std::vector<std::string> book_lines = {"Roses. Thematic category: Botany. Purchased on: 24.XII.2015. Price: 20 €.",
            "Lee. Thematic category: Botany. Purchased on: 24.XII.2015. Price: 20 €.",
            "Lee, Roses. Purchased on: 24.XII.2015. Price: 20 €.", "Lee, Roses. Thematic category: Botany. Purchased on: 24.XII.2015.",
            "Lee, Roses. Thematic category: Botany. Price: 20 €."};
        const std::vector<std::string> food_lines = {"2kcal, Price: 3 €.", "Tea, 2kcal.", "Tea, 2kcal, Price: 3 €.", "Tea, Price: 3 €."};
        for (const bool empty : {false, true}) {
            std::string input = "<CATALOG>";
            std::vector<std::string> spaced;
            // One record of `kind` a field, each leaving that one out.
            auto each_left_out = [&](const std::string& kind, const std::vector<std::string>& fields,
                                     const std::vector<std::string>& full, const std::vector<std::string>& lines) {
                for (std::size_t left_out = 0; left_out < fields.size(); ++left_out) {
                    input += "<" + kind + ">";
                    for (std::size_t i = 0; i < fields.size(); ++i)
                        if (i != left_out)
                            input += Field(fields[i], full[i]);
                        else if (empty)
                            input += Field(fields[i], "");
                    input += "</" + kind + ">\n";
                    spaced.push_back(lines[left_out]);
                }
            };
            each_left_out("BOOK", kBookFields, book, book_lines);
            each_left_out("FOOD", kFoodFields, food, food_lines);
            // The description stands on its own line: without it, the next
            // record follows at once.
            spaced.push_back("Tea, 2kcal, Price: 3 €. 4. Tea, Price: 3 €. Green");
            cases.push_back({empty ? "each_field_empty_leaves_out_its_label" : "each_field_missing_leaves_out_its_label",
                input + "</CATALOG>", {}, spaced});
        }
    }
    // A value that ends a sentence of its own, with a full stop, question
    // mark, exclamation mark or ellipsis of any script (the ellipsis
    // written through ActualText), gets no second full stop, also where
    // closing quotes of any kind follow the mark; a value that ends in a
    // closing bracket gets one, whatever the bracket holds, and so does a
    // colon, and "kcal" after a value's own full stop.
    cases.push_back({"no_full_stop_after_a_value_that_ends_in_one",
        "<CATALOG>" + Record("BOOK", kBookFields, {"Lee Jr.", "2nd ed.", "Gen.", "20", ""})
            + Record("BOOK", kBookFields, {"Lee", "dalej?", "Wow!", "", "2015-24-12"})
            + Record("BOOK", kBookFields, {"Lee", "Hard to Find…", "U.S.A.", "", ""})
            + Record("BOOK", kBookFields, {"Lee", "Note:", "", "", ""})
            + Record("FOOD", kFoodFields, {"Cake.", "", "", "120 kcal."})
            + Record("BOOK", kBookFields, {"Ann", "Say \u201CHi!\u201D", "Quote.\u2019", "", ""})
            + Record("BOOK", kBookFields, {"Bob", "Works (2nd ed.)", "[sic.]", "", ""})
            + Record("BOOK", kBookFields, {"Cid", "'Hi!'", "", "Sold out!", ""})
            + Record("BOOK", kBookFields, {"Dan", "\u00AB Fin. \u00BB", "", "", "2015-24-Dec."})
            + Record("BOOK", kBookFields, {"Eve", "\u4F60\u597D\u3002", "\u4F55\uFF1F", "", ""})
            + Record("BOOK", kBookFields, {"Fay", "\u300C\u4F60\u597D\uFF01\u300D", "", "", ""})
            + Record("BOOK", kBookFields, {"Gus", "End", "", "", ""}) + "</CATALOG>",
        {"Eve,\u4F60\u597D\u3002Thematiccategory:\u4F55\uFF1FFay", "Fay,\u300C\u4F60\u597D\uFF01\u300DGus"},
        {"Lee Jr., 2nd ed. Thematic category: Gen. Price: 20 €.",
            "Lee, dalej? Thematic category: Wow! Purchased on: 24.XII.2015.", "Lee, Hard to Find… Thematic category: U.S.A. Lee",
            "Lee, Note:.", "Cake., 120 kcal.kcal.", "Ann, Say \u201CHi!\u201D Thematic category: Quote.\u2019 Bob",
            "Bob, Works (2nd ed.). Thematic category: [sic.]. Cid", "Cid, 'Hi!' Price: Sold out! Dan",
            "Dan, \u00AB Fin. \u00BB Purchased on: 24.Dec..2015. Eve"}});
    cases.push_back({"genre_keeps_every_character", book_with("Science Fiction, Poezja łódzka, Children's 1-2: x", "2015-24-12"),
        {}, {"Science Fiction, Poezja łódzka, Children's 1-2: x"}});
    cases.push_back({"characters_beyond_the_fonts",
        food_with("seed 🌱 한글 αβ ящик ⩽ ₹ bell&#7; del&#127; end"), {},
        {"seed [U+1F331] [U+D55C][U+AE00] αβ ящик [U+2A7D] [U+20B9] bell[U+0007] del[U+007F] end"}});
    // Saved by a Polish Windows editor: letters as letters, an undefined
    // byte as its value, a declared entity as its text.
    cases.push_back({"windows_1250_catalog",
        Encoded("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<!DOCTYPE CATALOG [<!ENTITY shop \"Ogród\">]>\n"
                + food_with("Zażółć gęślą jaźń w &shop;"),
            "WINDOWS-1250"),
        {}, {"Zażółć gęślą jaźń w Ogród"}});
    cases.push_back({"invalid_utf8_and_surrogate", food_with("Zupa \xBF\xB3\xEA z &#xD800; koniec"), {},
        {"Zupa [0xBF][0xB3][0xEA] z [0xED][0xA0][0x80] koniec"}});
    // Numbers stay whole, and nothing runs past its column or line (every
    // case checks the log): a zone or month with zeros in front prints as
    // its numeral, in a column that wraps; a numeral of 15 letters in a
    // column whose other words cannot fit; placeholders, which cannot
    // break, alone in columns of a table too wide for the line; date parts
    // that the macro glues into one long word, and a long word that runs
    // on into the book's full stop.
    const std::string lines = "Morning sun with afternoon shade in most gardens of the north";
    const std::string long_zone = "Perennialinmostclimatesofthenorthernhemisphereandthesouthernone";
    const std::string wide = "Hydrangeamacrophyllaendlesssummer";  // 33 letters
    cases.push_back({"zero_padded_zones_and_months_print_as_numerals",
        "<CATALOG>" + Record("PLANT", kPlantFields, {lines, lines, "0000000000000005", lines, "2.50", lines})
            + Record("PLANT", kPlantFields, {"Mint", "Mentha", "Annual to perennial in most climates", "Sun", "1", "May"})
            + Record("BOOK", kBookFields, {"A", "T", "G", "1", "2015-24-" + Repeat("0", 100) + "12"}) + "</CATALOG>",
        {"24.XII.2015"}, {}, {"v"}});
    cases.push_back({"numeral_of_15_letters_in_a_wrapping_table",
        "<CATALOG>" + Record("PLANT", kPlantFields, {wide + " " + lines, wide + " " + lines, "3888", lines, "2.50", lines})
            + Record("PLANT", kPlantFields, {lines, lines, long_zone, lines, "2.50", lines}) + "</CATALOG>",
        {}, {}, {"mmmdccclxxxviii"}});
    cases.push_back({"placeholders_in_columns_narrower_than_them",
        "<CATALOG>" + Record("PLANT", kPlantFields, {wide.substr(0, 31), wide.substr(0, 31), "5", "\u2603", "\u263A", "\u2602"})
            + Record("PLANT", kPlantFields, {"a", "b", long_zone, long_zone, long_zone, long_zone}) + "</CATALOG>",
        {}, {}, {"[U+2603]", "[U+263A]", "[U+2602]"}});
    cases.push_back({"long_date_parts_and_words_before_a_full_stop",
        "<CATALOG>" + Record("BOOK", kBookFields, {"A", "T", "G", "1", "2015-" + Repeat("1234567890", 20) + "-abc"})
            + Record("BOOK", kBookFields, {"A", "T", "G", "1", Repeat("x", 60) + "-" + Repeat("y", 60) + "-" + Repeat("z", 60)})
            + Record("BOOK", kBookFields, {"Author", "Reading list at https://example.org/" + Repeat("abcdefghij/", 7) + "index", "G",
                "1", "2015-24-12"})
            + "</CATALOG>",
        {Repeat("1234567890", 20) + ".abc.2015", Repeat("y", 60) + "." + Repeat("z", 60) + "." + Repeat("x", 60),
            "https://example.org/" + Repeat("abcdefghij/", 7) + "index."}});
    // The review's food line: a name, then a word of 80 letters that fits
    // the line alone but not after the name; it must break, not run off
    // the paper.
    cases.push_back({"long_word_after_a_short_start_in_a_list",
        "<CATALOG>" + Record("FOOD", kFoodFields, {"ABCDEFGHIJKLMNOPQRSTU", "3", "d", "5 " + Repeat("ä", 80)}) + "</CATALOG>",
        {"ABCDEFGHIJKLMNOPQRSTU, 5 " + Repeat("ä", 80) + "kcal, Price: 3"}});
    // No line starts with closing punctuation nor ends with opening, but a
    // value of nothing else must still break, in a column and on a line.
    cases.push_back({"runs_of_chinese_punctuation_break",
        "<CATALOG>" + Record("PLANT", kPlantFields, {Repeat("\u3002", 300), "x", "1", Repeat("\u300C", 200), "1", "May"})
            + Record("BOOK", kBookFields, {Repeat("\u3001", 400), "T", "G", "1", "2015-01-01"})
            + Record("FOOD", kFoodFields, {"Tea", "1", Repeat("\uFF09", 300), "2"}) + "</CATALOG>",
        {}});
    // Half-width and full-width punctuation that the CJK families lack
    // prints as placeholders, which break from each other like any
    // placeholders, in every column and list field.
    {
        std::string input = "<CATALOG>";
        for (const char* mark : {"\uFF70", "\uFF61", "\uFF62", "\uFF63", "\uFF64", "\uFF67", "\uFF9E", "\uFF9F",
                 "\uFF5F", "\uFF60"}) {
            const std::string run = Repeat(mark, 20);
            input += Record("PLANT", kPlantFields, {run, run, run, run, run, run});
            input += Record("BOOK", kBookFields, {run, run, run, run, ""});
        }
        cases.push_back({"halfwidth_and_fullwidth_punctuation_in_every_field", input + "</CATALOG>",
            {"[U+FF70][U+FF70]", "[U+FF61][U+FF61]", "[U+FF62][U+FF62]", "[U+FF63][U+FF63]", "[U+FF64][U+FF64]",
                "[U+FF67][U+FF67]", "[U+FF9E][U+FF9E]", "[U+FF9F][U+FF9F]", "[U+FF5F][U+FF5F]", "[U+FF60][U+FF60]"}});
    }
    // A soft hyphen at the end of a cell whose column is as wide as its
    // word is no place to break: no hyphen after the word, nothing over.
    cases.push_back({"soft_hyphen_at_the_end_of_a_cell",
        "<CATALOG>" + Record("PLANT", kPlantFields, {lines + " " + lines, lines, "Supercalifragilistic&#xAD;", lines,
            "1", lines}) + "</CATALOG>",
        {}, {}, {"Supercalifragilistic"}});
    // Catalogs of hostile values in every list field: a short start, then
    // a long run of one letter, dash, quote or emoji, of lengths that put
    // its end anywhere on the line. No line may run past its edge (every
    // case checks the log).
    {
        const std::vector<std::string> runs = {"ä", "W", "m", "-", "\u2014", "\"", "'", "\u201E", "\U0001F331", "/", "_",
            "i", "\u017B", "ab-", "."};
        std::uint32_t state = 39;
        auto next = [&state](std::uint32_t bound) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % bound;
        };
        for (int catalog = 1; catalog <= 20; ++catalog) {
            auto value = [&]() {
                std::string text = Repeat("a", next(12)) + (next(2) ? " " : "");
                return text + Repeat(runs[next(static_cast<std::uint32_t>(runs.size()))], 5 + next(110));
            };
            std::string input = "<CATALOG>";
            for (int record = 0; record < 3; ++record) {
                input += Record("FOOD", kFoodFields, {value(), value(), value(), value()});
                input += Record("BOOK", kBookFields, {value(), value(), value(), value(), value()});
            }
            cases.push_back({"hostile_list_values_" + std::to_string(catalog), input + "</CATALOG>", {}});
        }
    }
    // Lines of the document stay short however long a value is. A word
    // longer than the line runs into the margin, so of the long words here
    // only a start that fits the line is looked for; the long values made of
    // words must be there whole, page numbers between them or not.
    {
        std::vector<std::string> printed = {"Backslashes", Repeat("x", 60)};
        printed.insert(printed.end(), 10000 + 60, "\\");
        printed.insert(printed.end(), 50000, "word");
        cases.push_back({"very_long_values",
            "<CATALOG>" + Record("FOOD", kFoodFields, {Repeat("\\", 10000), "1", Repeat("word ", 50000), "2"})
                + Record("FOOD", kFoodFields, {"Backslashes", "1", Repeat("\\ ", 10000), Repeat("x", 300000)})
                + "</CATALOG>",
            printed});
    }
    return cases;
}

void PrintTo(const TypesetCase& c, std::ostream* os) { *os << c.name; }

// Every test here typesets; where pdflatex or pdftotext is missing, it is
// skipped, not passed.
class WithPdflatex : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("pdflatex") || !OnPath("pdftotext"))
            GTEST_SKIP() << "pdflatex or pdftotext is not installed";
    }
};

// Nothing runs past its column or line: pdflatex's log of the run that
// `run` made last holds no overfull line wider than 1 pt.
void ExpectNoOverfullBox(ScratchRun& run)
{
    const std::string log = run.ReadFile("wynik.log").value_or("");
    const std::string mark = "Overfull \\hbox (";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const double too_wide = std::stod(log.substr(at + mark.size()));
        EXPECT_LE(too_wide, 1.0) << log.substr(at, log.find("\n\n", at) - at).substr(0, 2000);
    }
}

// Converts `input` and typesets wynik.tex as users do: plain pdflatex, in
// errorstop mode with no input, where the first error stops it without a
// PDF.
void ConvertAndTypeset(ScratchRun& run, const std::string& input)
{
    run.WriteFile("SampleTest.xml", input);
    run.Run(ConverterPath());
    ASSERT_EQ(run.status, 0) << run.out;
    run.Run("pdflatex", {"wynik.tex"}, 240);
    ASSERT_EQ(run.status, 0) << run.ReadFile("wynik.log").value_or("") << "\n--- wynik.tex:\n"
                             << run.ReadFile("wynik.tex").value_or("").substr(0, 20000);
    ASSERT_TRUE(run.ReadFile("wynik.pdf")) << run.out;
    ExpectNoOverfullBox(run);
}

// Checks the text of the typeset PDF for what `c` says must be printed.
void ExpectPrinted(ScratchRun& run, const TypesetCase& c)
{
    run.Run("pdftotext", {"-enc", "UTF-8", "wynik.pdf", "wynik.txt"});
    ASSERT_EQ(run.status, 0);
    const std::string text = Squeezed(run.ReadFile("wynik.txt").value_or(""));
    // Table cells come out of the PDF in no reliable order, so each text is
    // counted: it must appear at least as often as the case lists it.
    std::map<std::string, int> wanted;
    for (const std::string& printed : c.printed)
        ++wanted[Squeezed(printed)];
    for (const auto& [printed, times] : wanted) {
        int found = 0;
        for (std::size_t at = text.find(printed); at != std::string::npos; at = text.find(printed, at + printed.size()))
            ++found;
        EXPECT_GE(found, times) << "printed too rarely: " << printed << "\nPDF text: " << text.substr(0, 5000);
    }
    const std::string spaced = Spaced(run.ReadFile("wynik.txt").value_or(""));
    for (const std::string& printed : c.spaced)
        EXPECT_NE(spaced.find(Spaced(printed)), std::string::npos) << "not printed: " << printed << "\nPDF text: " << spaced;
    std::set<std::string> words;
    std::istringstream text_words(spaced);
    for (std::string word; text_words >> word;)
        words.insert(word);
    for (const std::string& word : c.words)
        EXPECT_TRUE(words.count(word)) << "no word " << word << "\nPDF text: " << spaced;
}

class Typesetting : public WithPdflatex, public testing::WithParamInterface<TypesetCase> { };

TEST_P(Typesetting, DocumentTypesetsAndPrintsValues)
{
    ScratchRun run;
    ConvertAndTypeset(run, GetParam().input);
    if (HasFatalFailure())
        return;
    ExpectPrinted(run, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, Typesetting, testing::ValuesIn(Cases()),
    [](const testing::TestParamInfo<TypesetCase>& info) { return std::string(info.param.name); });

// One word of the typeset PDF with its box, in PostScript points from the
// page's top left corner, as pdftotext -bbox reports it.
struct Word {
    int page;
    double x_min, y_min, x_max, y_max;
    std::string text;
};

double Attribute(const std::string& line, const std::string& name)
{
    const std::size_t at = line.find(name + "=\"");
    return at == std::string::npos ? 0 : std::stod(line.substr(at + name.size() + 2));
}

// Every word of the PDF that `run` typeset last, read through pdftotext.
std::vector<Word> ReadWords(ScratchRun& run)
{
    run.Run("pdftotext", {"-bbox", "wynik.pdf", "words.html"});
    EXPECT_EQ(run.status, 0);
    std::vector<Word> words;
    int page = 0;
    std::istringstream html(run.ReadFile("words.html").value_or(""));
    for (std::string line; std::getline(html, line);) {
        if (line.find("<page ") != std::string::npos)
            ++page;
        const std::size_t open = line.find("<word ");
        if (open == std::string::npos)
            continue;
        const std::size_t text = line.find('>', open) + 1;
        words.push_back({page, Attribute(line, "xMin"), Attribute(line, "yMin"), Attribute(line, "xMax"),
            Attribute(line, "yMax"), line.substr(text, line.find("</word>") - text)});
    }
    return words;
}

// Converts `input`, typesets it with plain pdflatex and reads back every
// word of the PDF.
std::vector<Word> TypesetWords(ScratchRun& run, const std::string& input)
{
    ConvertAndTypeset(run, input);
    if (testing::Test::HasFatalFailure())
        return {};
    return ReadWords(run);
}

// The text block of the A4 page with 15 mm margins, in PostScript points.
constexpr double kBlockLeft = 15 / 25.4 * 72;
constexpr double kBlockRight = (210 - 15) / 25.4 * 72;
constexpr double kTolerance = 2 / 72.27 * 72;  // 2 TeX points

std::string Plant(const std::vector<std::string>& values) { return Record("PLANT", kPlantFields, values); }

// Every word inside the text block, give or take 2 pt.
void ExpectInsideTextBlock(const std::vector<Word>& words)
{
    ASSERT_FALSE(words.empty());
    for (const Word& word : words) {
        EXPECT_GE(word.x_min, kBlockLeft - kTolerance) << word.text << " on page " << word.page;
        EXPECT_LE(word.x_max, kBlockRight + kTolerance) << word.text << " on page " << word.page;
    }
}

// The widths of the value columns, from wynik.tex's column line.
std::vector<double> ColumnLine(const std::string& document)
{
    std::vector<double> columns;
    const std::size_t line = document.find("\\begin{longtable}");
    const std::size_t line_end = document.find('\n', line);
    for (std::size_t at = document.find("p{", line); at < line_end; at = document.find("p{", at + 1))
        columns.push_back(std::stod(document.substr(at + 2)));
    return columns;
}

class PlantTable : public WithPdflatex { };

TEST_F(PlantTable, ContinuesOverPagesWithItsHeaderOnEachPage)
{
    std::string input = "<CATALOG>\n";
    for (int i = 1; i <= 300; ++i)
        input += Plant({"Plant" + std::to_string(i) + "x", "Mentha spicata", "5", "Sun", "2.50", "May"});
    input += "</CATALOG>\n";
    ScratchRun run;
    const std::vector<Word> words = TypesetWords(run, input);

    std::set<std::string> seen;
    std::set<int> pages, pages_with_header;
    for (const Word& word : words) {
        seen.insert(word.text);
        pages.insert(word.page);
        if (word.text == "Availabity")
            pages_with_header.insert(word.page);
    }
    for (int i = 1; i <= 300; ++i)
        EXPECT_TRUE(seen.count("Plant" + std::to_string(i) + "x")) << "row " << i << " is missing";
    EXPECT_GE(pages.size(), 5u);
    EXPECT_EQ(pages_with_header, pages);
    ExpectInsideTextBlock(words);
}

// Words of 3 to 15 letters making up a value of `length` characters.
std::string LongValue(std::size_t length, unsigned seed)
{
    std::string value;
    while (value.size() < length) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t letters = 3 + (seed >> 16) % 13;
        if (!value.empty())
            value += ' ';
        for (std::size_t i = 0; i < letters; ++i) {
            seed = seed * 1103515245u + 12345u;
            value += static_cast<char>("abcdefghijklmnopqrstuvwxyzMW"[(seed >> 16) % 28]);
        }
    }
    return value.substr(0, length);
}

TEST_F(PlantTable, LongValuesWrapInsideTheTextBlock)
{
    std::string input = "<CATALOG>\n";
    std::set<std::string> values;
    for (unsigned i = 0; i < 12; ++i) {
        std::vector<std::string> row = {LongValue(60 + i, 4 * i), LongValue(80 - i, 4 * i + 1), "7",
            LongValue(70, 4 * i + 2), "12.50", LongValue(66 + i, 4 * i + 3)};
        for (const std::string& value : row)
            values.insert(value);
        input += Plant(row);
    }
    // Placeholders are far wider than the characters they stand for.
    input += Plant({Repeat("漢字 ", 12), "Mentha", "Annual", Repeat("🌱 ", 12), "1", Repeat("🌱🌱 ", 8)});
    input += "<PLANT/>\n</CATALOG>\n";
    ScratchRun run;
    const std::vector<Word> words = TypesetWords(run, input);
    ExpectInsideTextBlock(words);
    // Tables that are only a little too wide must wrap as well: one by a
    // fifth, one whose width comes from placeholders alone.
    for (const std::string& narrow : {Plant({LongValue(30, 100), LongValue(30, 101), "7", LongValue(20, 102), "12.50",
                                           LongValue(20, 103)}),
             Plant({"Mint", "Mentha spicata", "5", "Sun", "1", Repeat("🌱🌱🌱 ", 4)})}) {
        SCOPED_TRACE(narrow);
        ScratchRun other;
        ExpectInsideTextBlock(TypesetWords(other, "<CATALOG>" + narrow + "</CATALOG>"));
    }
    // And every word of every value is there.
    std::multiset<std::string> printed;
    for (const Word& word : words)
        printed.insert(word.text);
    for (const std::string& value : values) {
        std::istringstream value_words(value);
        for (std::string word; value_words >> word;)
            EXPECT_TRUE(printed.count(word)) << "missing: " << word;
    }
}

// The shipped example, typeset once: its values are printed, and its plant
// table sets one line per row inside the text block.
TEST_F(PlantTable, ShippedExamplePrintsItsValuesOneLinePerRow)
{
    const std::string input = Slurp(TestsPath("../examples/SampleTest.xml"));
    std::size_t plants = 0;
    for (std::size_t at = input.find("<PLANT>"); at != std::string::npos; at = input.find("<PLANT>", at + 1))
        ++plants;
    ScratchRun run;
    const std::vector<Word> words = TypesetWords(run, input);
    ExpectPrinted(run,
        {"shipped_example", input,
            {"Peppermint", "Konwalia majowa", "Półcień", "Fish & Chips", "Osiem pierogów", "Żółkiewska, Łucja",
                "Ogród w cieniu", "24.XII.2015", "Herbs_&_Spices: A {Field} Guide"}});
    ExpectInsideTextBlock(words);
    // The table runs from its header down to the next section's heading;
    // with no row wrapped it has one text line per plant below the header.
    double header = -1, next_section = -1;
    for (const Word& word : words) {
        if (word.page == 1 && word.text == "Availabity")
            header = word.y_min;
        if (word.page == 1 && word.text == "Foods" && next_section < 0)
            next_section = word.y_min;
    }
    ASSERT_GT(header, 0);
    ASSERT_GT(next_section, header);
    std::vector<double> bottoms;
    for (const Word& word : words)
        if (word.page == 1 && word.y_min > header + 1 && word.y_max < next_section - 12)
            bottoms.push_back(word.y_max);
    // Words of one line differ by a point or two between fonts; lines are
    // about 11 points apart.
    std::sort(bottoms.begin(), bottoms.end());
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bottoms.size(); ++i)
        if (i == 0 || bottoms[i] - bottoms[i - 1] > 5)
            ++lines;
    EXPECT_EQ(lines, plants);
}

// Runs pdflatex once more in `run`'s directory and reads back the words.
std::vector<Word> TypesetAgain(ScratchRun& run)
{
    run.Run("pdflatex", {"wynik.tex"}, 240);
    EXPECT_EQ(run.status, 0);
    ExpectNoOverfullBox(run);
    return ReadWords(run);
}

std::string Plants(int count, const std::vector<std::string>& values)
{
    std::string plants;
    for (int i = 0; i < count; ++i)
        plants += Plant(values);
    return "<CATALOG>\n" + plants + "</CATALOG>\n";
}

// One plain pdflatex run gives the finished pages: the converter writes every
// column's width, so longtable has nothing to learn for a second run, and
// the header labels stand over their columns from the first page on.
TEST_F(PlantTable, OneRunGivesTheFinishedPage)
{
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"one_plant", Plants(1, {"Mint", "Mentha spicata", "5", "Sun", "2.50", "May"})},
        {"shipped_example", Slurp(TestsPath("../examples/SampleTest.xml"))},
        {"several_pages", Plants(150, {"Lavender", "Lavandula angustifolia", "5", "Full sun", "4.80", "June"})},
        // The number column widens with four-digit row numbers.
        {"over_999_rows", Plants(1005, {"Ivy", "Hedera helix", "6", "Shade", "3.10", "all year"})},
        {"wrapping_columns", Plants(60, {LongValue(70, 1), LongValue(80, 2), "7", LongValue(60, 3), "12.50",
                                             LongValue(50, 4)})},
    };
    const char* const labels[] = {"Common", "Botanic", "Zone", "Light", "Price", "Availabity"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchRun run;
        const std::vector<Word> first = TypesetWords(run, c.input);
        const std::string log = run.ReadFile("wynik.log").value_or("");
        EXPECT_EQ(log.find("Rerun"), std::string::npos);
        EXPECT_EQ(log.find("have changed"), std::string::npos);
        const std::vector<Word> second = TypesetAgain(run);
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(first[i].text, second[i].text) << "word " << i;
            EXPECT_EQ(first[i].page, second[i].page) << first[i].text;
            for (auto [a, b] : {std::pair(first[i].x_min, second[i].x_min), std::pair(first[i].y_min, second[i].y_min),
                     std::pair(first[i].x_max, second[i].x_max), std::pair(first[i].y_max, second[i].y_max)})
                EXPECT_NEAR(a, b, 0.5) << first[i].text << " on page " << first[i].page;
        }
        // The value columns are set flush right: on every page, each label
        // ends where the cells of its column end, within a point; an italic
        // cell's last glyph ends its italic correction (about a point) short
        // of that.
        for (const Word& label : first) {
            if (std::find(std::begin(labels), std::end(labels), label.text) == std::end(labels))
                continue;
            const double tolerance = label.text == "Botanic" || label.text == "Light" ? 1.5 : 1.0;
            const auto aligned = std::count_if(first.begin(), first.end(), [&](const Word& word) {
                return word.page == label.page && word.y_min > label.y_max
                    && std::abs(word.x_max - label.x_max) <= tolerance;
            });
            EXPECT_GT(aligned, 0) << label.text << " stands over no cell on page " << label.page;
        }
    }
}

// The plant table's estimate of each cell against pdflatex, for values in
// every font of the table: the width pdflatex gives a cell (the extent of its
// words) is never more than the estimate without its slack, nor more than
// its column, and the estimate is close above it, kerning and ligatures
// counted.
TEST_F(PlantTable, EstimatesCellsAsPdflatexSetsThem)
{
    const std::vector<std::vector<std::string>> rows = {
        {"AVAWAY", "Mentha spicata", "Halfhardy", "Full sun", "2.50", "Wolfflin office"},
        {"Typewriter fjord", "Aquilegia vulgaris", "LATE", "Partial shade", "12.00", "AVAVAVAV"},
        {"Toffee waffle", "Affinis officinalis", "Wavy", "Yew-tree, dappled", "99.99", "Quiet, flowing"},
    };
    std::string input = "<CATALOG>";
    for (const std::vector<std::string>& row : rows)
        input += Plant(row);
    input += "</CATALOG>";
    ScratchRun run;
    const std::vector<Word> words = TypesetWords(run, input);
    ASSERT_FALSE(words.empty());
    // The columns' widths, from the table's column line.
    const std::vector<double> columns = ColumnLine(run.ReadFile("wynik.tex").value_or(""));
    ASSERT_EQ(columns.size(), TableLayout::kColumns);
    constexpr double kTeXPointsPerBigPoint = 72.27 / 72;
    ValueBuffers buffers;
    TableLayout layout(buffers);
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t column = 0; column < TableLayout::kColumns; ++column) {
            const std::string& value = row[column];
            SCOPED_TRACE(value);
            // Each word of the table is unique: the cell runs from its
            // first word's left edge to its last word's right edge.
            std::istringstream value_words(value);
            std::vector<std::string> wanted;
            for (std::string word; value_words >> word;)
                wanted.push_back(word);
            double left = 1e9, right = -1e9;
            for (const Word& word : words) {
                if (word.text == wanted.front())
                    left = word.x_min;
                if (word.text == wanted.back() || (column == 4 && word.text == "€"))
                    right = std::max(right, word.x_max);
            }
            ASSERT_LT(left, right) << "cell not found";
            const double set = (right - left) * kTeXPointsPerBigPoint;
            const double estimate = layout.Measure(column, value).whole - TableLayout::kCellSlack;
            EXPECT_LE(set, estimate + 0.01);
            EXPECT_LE(set, columns[column] + 0.01);
            EXPECT_LE(estimate, set * 1.03 + 1);
        }
    }
}

// Columns are raised to their longest words, the shortest first, so that
// as few words break as can: here only the first plant's common name is too
// long for any room the line leaves; every other word stays whole.
TEST_F(PlantTable, RaisesColumnsToTheirLongestWordsShortestFirst)
{
    const std::string lines = "Columbine in the borders of the wood";
    const struct {
        std::string input;
        std::vector<std::string> whole;
    } cases[] = {
        {"<CATALOG>"
                + Plant({"Pneumonoultramicroscopicsilicovolcanoconiosislongwordxxxxxxxxxx", "Sanguinariacanadensisvariegata",
                    "5", "Partialsunpreferred", "1", "May"})
                + Plant({"Columbine", "Aquilegia canadensis", "5", "Mostly Shady", "2", "June"}) + "</CATALOG>",
            {"Sanguinariacanadensisvariegata", "Partialsunpreferred", "Columbine", "Aquilegia", "canadensis", "Mostly",
                "Shady"}},
        // A long word that would fit alone, but would leave too little room
        // for the two shorter ones.
        {"<CATALOG>"
                + Plant({"Pneumonoultramicroscopicsilicovolcano " + lines, "Sanguinariacanadensisvariegata " + lines, "5",
                    "Partialsunpreferredhere " + lines, "1", "May"})
                + "</CATALOG>",
            {"Sanguinariacanadensisvariegata", "Partialsunpreferredhere", "Columbine", "borders"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        ScratchRun run;
        const std::vector<Word> words = TypesetWords(run, c.input);
        std::set<std::string> seen;
        for (const Word& word : words)
            seen.insert(word.text);
        for (const std::string& whole : c.whole)
            EXPECT_TRUE(seen.count(whole)) << "broken: " << whole;
    }
}

// No word is printed over another or off the paper, however long it is and
// whatever it is made of.
// How many lines the table takes: the distinct baselines, page by page, of
// the words right of the number column.
std::size_t TableLines(const std::vector<Word>& words, double values_left)
{
    std::set<std::pair<int, long>> lines;
    for (const Word& word : words)
        if (word.x_min > values_left)
            lines.insert({word.page, std::lround(word.y_max * 2)});
    return lines.size();
}

// A garden centre's catalog, long values in every column: the columns share
// the line by content (each its minimum and a share in proportion to its
// maximum minus its minimum), so the table takes fewer lines than with one
// common width capping every column, and every word stays within its
// column.
TEST_F(PlantTable, ColumnsSharedByContentTakeFewerLinesThanOneCommonWidth)
{
    const std::string input = Slurp(TestsPath("layout/garden_centre.xml"));
    ScratchRun run;
    const std::vector<Word> words = TypesetWords(run, input);
    ASSERT_FALSE(words.empty());
    const std::string document = run.ReadFile("wynik.tex").value_or("");
    const std::vector<double> columns = ColumnLine(document);
    ASSERT_EQ(columns.size(), TableLayout::kColumns);

    // Where each column stands: the table is centred on the text block.
    constexpr double kBigPointsPerTeXPoint = 72 / 72.27;
    const double number = std::stod(document.substr(document.find("\\makebox[") + 9));
    const double gap = 2 * Preamble::kColumnSeparation;
    double total = number + gap + Preamble::kRuleWidth;
    for (double width : columns)
        total += width + gap;
    double left = kBlockLeft + (Preamble::kLineWidth - total) / 2 * kBigPointsPerTeXPoint;
    left += (number + gap + Preamble::kRuleWidth) * kBigPointsPerTeXPoint;
    const double values_left = left;
    std::vector<std::pair<double, double>> spans;
    for (double width : columns) {
        const double start = left + Preamble::kColumnSeparation * kBigPointsPerTeXPoint;
        spans.push_back({start, start + width * kBigPointsPerTeXPoint});
        left += (width + gap) * kBigPointsPerTeXPoint;
    }
    // The table starts at its header, below the section's title.
    double table_top = 0;
    for (const Word& word : words)
        if (word.page == 1 && word.text == "Nr" && table_top == 0)
            table_top = word.y_min;
    for (const Word& word : words) {
        if (word.x_min <= values_left || (word.page == 1 && word.y_max < table_top))
            continue;
        bool inside = false;
        for (const auto& [start, end] : spans)
            inside = inside || (word.x_min >= start - kTolerance && word.x_max <= end + kTolerance);
        EXPECT_TRUE(inside) << word.text << " at " << word.x_min << "-" << word.x_max << " on page " << word.page;
    }
    const std::size_t shared = TableLines(words, values_left);

    // The same table with one common width: every column as wide as its
    // longest value but no wider than a cap common to all, the cap that
    // fills the same width.
    ValueBuffers buffers;
    TableLayout layout(buffers);
    std::vector<double> longest(TableLayout::kColumns);
    for (std::size_t column = 0; column < TableLayout::kColumns; ++column)
        longest[column] = layout.Measure(column, FieldTable::kPlant[column].header).whole;
    for (std::size_t at = input.find("<PLANT>"); at != std::string::npos; at = input.find("<PLANT>", at + 1)) {
        for (std::size_t column = 0; column < TableLayout::kColumns; ++column) {
            const std::string open = std::string("<") + FieldTable::kPlant[column].element + ">";
            const std::size_t start = input.find(open, at) + open.size();
            longest[column] = std::max(longest[column], layout.Measure(column, input.substr(start, input.find('<', start) - start)).whole);
        }
    }
    double filled = 0;
    for (double width : columns)
        filled += width;
    double low = 0, high = filled;
    for (int step = 0; step < 60; ++step) {
        const double cap = (low + high) / 2;
        double sum = 0;
        for (double width : longest)
            sum += std::min(width, cap);
        (sum <= filled ? low : high) = cap;
    }
    std::string common_line = "\\begin{longtable}{c|";
    for (double width : longest) {
        char text[64];
        std::snprintf(text, sizeof text, ">{\\raggedleft\\arraybackslash}p{%.2fpt}", std::min(width, low));
        common_line += text;
    }
    common_line += "}";
    std::string common = document;
    const std::size_t line = common.find("\\begin{longtable}");
    common.replace(line, common.find('\n', line) - line, common_line);
    run.WriteFile("wynik.tex", common);
    run.Run("pdflatex", {"wynik.tex"}, 240);
    ASSERT_EQ(run.status, 0);
    const std::size_t one_width = TableLines(ReadWords(run), values_left);
    EXPECT_LT(shared, one_width) << shared << " lines shared by content, " << one_width << " with one common width of " << low << " pt";
}

// A price that names its currency and its size, kept whole, would make its
// column so wide that other rows wrap: the garden centre's plants, every
// price cut to its amount and currency but the first. It breaks between its
// words instead, its amount and currency together, and the table takes
// fewer lines than with the same price held whole by no-break spaces.
TEST_F(PlantTable, APriceKeptWholeCostsNoLinesElsewhere)
{
    std::string input = Slurp(TestsPath("layout/garden_centre.xml"));
    const std::string long_price = "35,00 zł (80–100 cm)";
    const std::size_t first = input.find(long_price);
    ASSERT_NE(first, std::string::npos);
    for (std::size_t at = input.find("<PRICE>", first + long_price.size()); at != std::string::npos;
         at = input.find("<PRICE>", at + 1)) {
        const std::size_t end = input.find("</PRICE>", at);
        const std::size_t size = input.find(" (", at);
        if (size < end)
            input.erase(size, end - size);
    }
    std::string held = input;
    held.replace(first, long_price.size(), "35,00\u00A0zł\u00A0(80–100\u00A0cm)");
    const auto lines = [](const std::string& catalog, const std::string& price, bool& together) {
        ScratchRun run;
        const std::vector<Word> words = TypesetWords(run, catalog);
        EXPECT_NE(run.ReadFile("wynik.tex").value_or("").find(price), std::string::npos) << price;
        double values_left = 0;
        for (const Word& word : words)
            if (word.text == "Nr" && values_left == 0)
                values_left = word.x_max + 1;
        together = false;
        for (std::size_t k = 0; k + 1 < words.size(); ++k)
            together = together
                || (words[k].text == "35,00" && words[k + 1].text == "zł" && words[k].y_max == words[k + 1].y_max);
        return TableLines(words, values_left);
    };
    bool together = false, held_together = false;
    const std::size_t broken = lines(input, "\\PRICEtext{35,00~zł (80–100 cm)}", together);
    const std::size_t whole = lines(held, "\\PRICEtext{35,00\u00A0zł\u00A0(80–100\u00A0cm)}", held_together);
    EXPECT_TRUE(together) << "35,00 and zł on one line";
    EXPECT_LT(broken, whole) << broken << " lines where the price breaks, " << whole << " where it is held whole";
}

TEST_F(PlantTable, NoTextOverprintsOrLeavesThePaper)
{
    const std::string cyrillic = "Черепаха";
    const std::string controls = "&#1;&#2;&#3;&#4;&#5;&#6;&#7;&#8;&#11;&#12;&#14;&#15;&#16;&#17;&#18;&#19;&#20;"
                                 "&#21;&#22;&#23;";
    const std::string part = "PN-" + Repeat("0123456789", 19) + "ABCDEFG";
    const std::string input = "<CATALOG>\n" + Plant({cyrillic + " " + cyrillic, "Testudo", "5", "Sun", "1", "May"})
        + Plant({controls, "Testudo", "5", "Sun", "1", "May"}) + Plant({part, "Testudo", "5", "Sun", "1", "May"})
        + Record("FOOD", kFoodFields, {Repeat("q", 60000), "1", "Long name", "2"})
        + Record("BOOK", kBookFields, {Repeat("a-", 300), "T", Repeat("G", 400), "1", Repeat("9", 500) + "-24-12"})
        + "</CATALOG>\n";
    ScratchRun run;
    const std::vector<Word> words = TypesetWords(run, input);
    // A4 in PostScript points.
    constexpr double kPaperWidth = 595.28, kPaperHeight = 841.89;
    std::string all;
    for (const Word& word : words) {
        EXPECT_GE(word.x_min, 0) << word.text.substr(0, 40);
        EXPECT_LE(word.x_max, kPaperWidth) << word.text.substr(0, 40);
        EXPECT_GE(word.y_min, 0) << word.text.substr(0, 40);
        EXPECT_LE(word.y_max, kPaperHeight) << word.text.substr(0, 40);
        all += word.text;
    }
    // Top to bottom, each word against those that start above its foot.
    std::vector<Word> sorted = words;
    std::sort(sorted.begin(), sorted.end(),
        [](const Word& a, const Word& b) { return std::tie(a.page, a.y_min) < std::tie(b.page, b.y_min); });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Word& a = sorted[i];
        for (std::size_t j = i + 1; j < sorted.size() && sorted[j].page == a.page && sorted[j].y_min < a.y_max; ++j) {
            const Word& b = sorted[j];
            const double across = std::min(a.x_max, b.x_max) - std::max(a.x_min, b.x_min);
            // Boxes are as tall as their font's ascent and descent, which
            // for some fonts reach into the next line: words overprint when
            // they share more than half the height of the smaller.
            const double down = std::min(a.y_max, b.y_max) - std::max(a.y_min, b.y_min);
            const double height = std::min(a.y_max - a.y_min, b.y_max - b.y_min);
            EXPECT_FALSE(across > 0.5 && down > height / 2)
                << a.text.substr(0, 40) << " over " << b.text.substr(0, 40) << " on page " << a.page << " at " << a.x_min
                << "," << a.y_min << " and " << b.x_min << "," << b.y_min;
        }
    }
    // Every character is still there, in order, only spread over lines.
    EXPECT_NE(all.find(part), std::string::npos);
    EXPECT_EQ(std::count(all.begin(), all.end(), 'q'), 60000);
    for (int code = 1; code <= 23; ++code) {
        if (code == 9 || code == 10 || code == 13)
            continue;
        char placeholder[16];
        std::snprintf(placeholder, sizeof placeholder, "[U+%04X]", code);
        EXPECT_NE(all.find(placeholder), std::string::npos) << placeholder;
    }
}

// Runs pdflatex on `run`'s wynik.tex and returns the PDF's text, blanks made
// single spaces.
std::string TypesetText(ScratchRun& run)
{
    run.Run("pdflatex", {"wynik.tex"}, 240);
    EXPECT_EQ(run.status, 0) << run.ReadFile("wynik.log").value_or("");
    ExpectNoOverfullBox(run);
    run.Run("pdftotext", {"-enc", "UTF-8", "wynik.pdf", "wynik.txt"});
    return Spaced(run.ReadFile("wynik.txt").value_or(""));
}

// A price that names its currency is printed as written, with no euro sign
// after it; a bare amount is followed by a euro sign that reads as "€",
// whatever the font. Odd prices still give a sound page.
class Prices : public WithPdflatex { };

TEST_F(Prices, PrintAsWrittenAndTheEuroSignReadsAsEuro)
{
    ScratchRun run;
    run.WriteFile("SampleTest.xml",
        "<CATALOG>" + Plant({"Mint", "Mentha", "5", "Sun", "$2.44", "May"})
            + Plant({"Mint", "Mentha", "5", "Sun", "2.50", "May"}) + Plant({"Mint", "Mentha", "5", "Sun", "€", "May"})
            + Record("FOOD", kFoodFields, {"Tea", "$2.44", "Green", "2"})
            + Record("FOOD", kFoodFields, {"Tea", "2.50", "Green", "2"})
            + Record("FOOD", kFoodFields, {"Tea", "5&#1;", "Green", "2"})
            + Record("BOOK", kBookFields, {"Lee", "Roses", "Botany", "$2.44", "2015-24-12"})
            + Record("BOOK", kBookFields, {"Lee", "Roses", "Botany", "2.50", "2015-24-12"})
            + Record("BOOK", kBookFields, {"Lee", "Roses", "Botany", Repeat("9", 10000), "2015-24-12"})
            + "</CATALOG>");
    run.Run(ConverterPath());
    ASSERT_EQ(run.status, 0);
    std::string text = TypesetText(run);
    EXPECT_EQ(text.find("$2.44 €"), std::string::npos) << text;
    std::size_t dollars = 0, euros = 0;
    for (std::size_t at = text.find("$2.44"); at != std::string::npos; at = text.find("$2.44", at + 1))
        ++dollars;
    for (std::size_t at = text.find("2.50 €"); at != std::string::npos; at = text.find("2.50 €", at + 1))
        ++euros;
    EXPECT_EQ(dollars, 3u) << text;  // the table, the food list, the book list
    EXPECT_EQ(euros, 3u) << text;
    EXPECT_NE(text.find("5[U+0001] €"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '9'), 10000) << "the long price whole";

    // The euro sign's bold and slanted fonts, in the document's own preamble.
    const std::string document = run.ReadFile("wynik.tex").value_or("");
    run.WriteFile("wynik.tex", document.substr(0, document.find("\\begin{document}"))
            + "\\begin{document}\n\\textbf{\\PRICE{7.25}} \\textit{\\PRICE{7.26}} \\textbf{\\textit{\\PRICE{7.27}}} "
              "\\emph{\\PRICE{7.28}}\n\\end{document}\n");
    text = TypesetText(run);
    for (const char* price : {"7.25 €", "7.26 €", "7.27 €", "7.28 €"})
        EXPECT_NE(text.find(price), std::string::npos) << price << " in " << text;
}

// A catalog with Cyrillic, Greek and Vietnamese in every kind of field,
// upright, italic, bold, emphasised and in the genre, and a euro sign inside
// a value.
std::string ScriptsCatalog()
{
    return "<CATALOG>" + Plant({"Черепаха", "χελώνα", "Зона", "Ὅμηρος", "5 грн", "Μάιος"})
        + Plant({"Rau thơm", "Ngò gai", "Cả năm", "Nửa bóng", "15.000 ₫", "Tháng Tư"})
        + Record("FOOD", kFoodFields, {"Ἰλιάς", "20 €", "Суп әө", "ζωμός"})
        + Record("BOOK", kBookFields, {"Іван Франко", "Ἄρης", "Эпос ἔπος", "2.50", "2015-24-Ιούνιος"})
        + Record("BOOK", kBookFields, {"Nguyễn Du", "Truyện Kiều", "Tiểu thuyết", "3", "2015-24-12"})
        + "</CATALOG>";
}

// Where TeX has the Cyrillic, Greek and Vietnamese encodings, their letters
// print as themselves in every field, in Type 1 fonts, and the PDF's text
// reads as the catalog wrote it, the value's euro sign included.
class Scripts : public WithPdflatex { };

TEST_F(Scripts, CyrillicAndGreekPrintAsWrittenInType1Fonts)
{
    if (!OnPath("pdffonts"))
        GTEST_SKIP() << "pdffonts is not installed";
    ScratchRun run;
    run.Run("kpsewhich", {"t2aenc.def", "lgrenc.def", "t5enc.def"});
    if (run.status != 0)
        GTEST_SKIP() << "TeX lacks the Cyrillic, Greek or Vietnamese encoding (texlive-lang-cyrillic, "
                        "texlive-lang-greek, texlive-lang-other)";
    run.WriteFile("SampleTest.xml", ScriptsCatalog());
    run.Run(ConverterPath());
    ASSERT_EQ(run.status, 0);
    const std::string text = TypesetText(run);
    // Table cells come out of the PDF in no reliable order: their words are
    // looked for one by one.
    for (const char* printed : {"Черепаха", "χελώνα", "Зона", "Ὅμηρος", "грн", "Μάιος", "Ἰλιάς", "20 €",
             "Суп әө", "ζωμός", "Іван Франко", "Ἄρης", "Эпос ἔπος", "24.Ιούνιος.2015", "Rau thơm", "Ngò gai",
             "Cả năm", "Nửa bóng", "Tháng Tư", "Nguyễn Du", "Truyện Kiều", "Tiểu thuyết"})
        EXPECT_NE(text.find(printed), std::string::npos) << printed << " not in " << text;
    EXPECT_EQ(text.find("[U+"), std::string::npos) << text;
    run.Run("pdffonts", {"wynik.pdf"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("Type 3"), std::string::npos) << run.out;
}

// Typesets wynik.tex in `run` as if the packages in TeX's folders whose
// paths end in a match of `hidden` (an extended regular expression) were not
// installed: they are hidden from TeX rather than removed, by a search path
// without them. Fails where one of the `probes` (files of theirs, separated
// by blanks) is still found.
void TypesetHiding(ScratchRun& run, const std::string& hidden, const std::string& probes)
{
    run.Run("sh", {"-c",
        "TEXINPUTS=\".:$(ls -d $(kpsewhich -var-value TEXMFDIST)/tex/*/* $(kpsewhich -var-value TEXMFDEBIAN)/tex/*/* "
        "| grep -vE '(" + hidden + ")$' | sed 's|$|//|' | paste -sd: -):$(kpsewhich -var-value TEXMFSYSCONFIG)/tex//\"\n"
        "export TEXINPUTS\n"
        "kpsewhich " + probes + " && exit 99\n"
        "exec pdflatex wynik.tex"}, 240);
    ASSERT_EQ(run.status, 0) << run.ReadFile("wynik.log").value_or("");
}

// Where TeX lacks them, the same document still typesets, with placeholders.
TEST_F(Scripts, TypesetAsPlaceholdersWhereTeXLacksThem)
{
    ScratchRun run;
    run.WriteFile("SampleTest.xml", ScriptsCatalog());
    run.Run(ConverterPath());
    ASSERT_EQ(run.status, 0);
    TypesetHiding(run, "/latex/(cyrillic|greek-fontenc|greek-inputenc|vntex)", "t2aenc.def lgrenc.def t5enc.def");
    if (HasFatalFailure())
        return;
    run.Run("pdftotext", {"-enc", "UTF-8", "wynik.pdf", "wynik.txt"});
    const std::string text = Spaced(run.ReadFile("wynik.txt").value_or(""));
    for (const char* printed : {"[U+0427]", "[U+03C7]", "[U+1F4D]", "[U+0433]", "20 €", "[U+04D9]", "Price: 2.50 €",
             "th[U+01A1]m", "Nguy[U+1EC5]n Du", "Truy[U+1EC7]n Ki[U+1EC1]u", "Ngò gai"})
        EXPECT_NE(text.find(printed), std::string::npos) << printed << " not in " << text;
    EXPECT_EQ(text.find("Черепаха"), std::string::npos);
}

// Text as an exact search of the PDF compares it: character for character,
// without normalisation (a letter that reads back as a letter and a
// combining mark is not found), without blanks (whitespace, Unicode's
// spaces, and the characters that print nothing: the zero-width space, the
// word joiner, the soft hyphen, the joiners, variation selectors and tags
// that shape an emoji or a formula), and, with `join_hyphenated`, without a
// hyphen that ends a line.
std::string Searchable(const std::string& text, bool join_hyphenated)
{
    const std::string& nfc = text;
    std::string searchable;
    for (std::size_t i = 0; i < nfc.size();) {
        if (join_hyphenated && nfc.compare(i, 2, "-\n") == 0) {
            i += 2;
            continue;
        }
        utf8proc_int32_t code;
        const utf8proc_ssize_t size = utf8proc_iterate(
            reinterpret_cast<const utf8proc_uint8_t*>(nfc.data() + i), static_cast<utf8proc_ssize_t>(nfc.size() - i), &code);
        if (size <= 0) {
            searchable += nfc[i++];
            continue;
        }
        const utf8proc_category_t category = utf8proc_category(code);
        const bool blank = code == '\t' || code == '\n' || code == '\r' || code == '\f' || code == 0xAD
            || category == UTF8PROC_CATEGORY_ZS || code == 0x200B || code == 0x2060 || code == 0x200D
            || (code >= 0x2061 && code <= 0x2064) || (code >= 0xFE00 && code <= 0xFE0F)
            || (code >= 0xE0020 && code <= 0xE007F);
        if (!blank)
            searchable.append(nfc, i, static_cast<std::size_t>(size));
        i += static_cast<std::size_t>(size);
    }
    return searchable;
}

std::string WithoutHyphens(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    return text;
}

int Occurrences(const std::string& text, const std::string& part)
{
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// Whether TeX has the CJK package and its three families.
bool HasCjkFamilies()
{
    ScratchRun run;
    run.Run("kpsewhich", {"CJKutf8.sty", "c70gbsn.fd", "c70bsmi.fd", "c70min.fd"});
    return run.status == 0;
}

// A Chinese and a Japanese bookshelf and plant list, with foods, as people
// write them: titles with their punctuation, Latin names beside Han ones,
// prices in yuan and yen, a zone and months in Han numerals, and full-width
// forms. Every value stands in an upright, an italic and a bold field.
const std::vector<std::string> kCjkValues = {"红楼梦", "曹雪芹", "三国演义", "历史小说", "《呐喊》", "鲁迅", "天龍八部",
    "武俠小說", "金庸", "牡丹", "四月至五月", "全日照", "120元", "绿茶。", "吾輩は猫である", "夏目漱石", "ノルウェイの森",
    "村上春樹", "「雪国」", "桜", "日なた", "三月～四月", "千円", "あさがお（朝顔）", "京都の抹茶です。", "五区", "ＡＢＣ１２"};

std::string CjkCatalog()
{
    std::string catalog = "<CATALOG>";
    for (std::size_t i = 0; i < kCjkValues.size(); ++i) {
        const std::string& value = kCjkValues[i];
        const std::string& other = kCjkValues[(i + 1) % kCjkValues.size()];
        // The plant's bold zone, italic botanical name and upright common name.
        catalog += Plant({value, value, value, other, "5", value});
        // The food's bold name and italic description; the book's upright
        // author and title and the genre, in Fraktur around them.
        catalog += Record("FOOD", kFoodFields, {value, "3", value + " Tea", "2"});
        catalog += Record("BOOK", kBookFields, {value, other, value + " Roman", "20", "2015-24-12"});
    }
    return catalog + "</CATALOG>";
}

TEST_F(Scripts, ChineseAndJapaneseReadAsWrittenInEveryField)
{
    if (!OnPath("pdffonts"))
        GTEST_SKIP() << "pdffonts is not installed";
    if (!HasCjkFamilies())
        GTEST_SKIP() << "TeX has no CJK package or families (latex-cjk-*)";
    ScratchRun run;
    ConvertAndTypeset(run, CjkCatalog());
    if (HasFatalFailure())
        return;
    const std::string log = run.ReadFile("wynik.log").value_or("");
    EXPECT_EQ(log.find("Font Warning"), std::string::npos) << log;
    run.Run("pdffonts", {"wynik.pdf"});
    EXPECT_EQ(run.out.find("Type 3"), std::string::npos) << run.out;
    // In the order of the page's content, where the CJK package's bold,
    // each glyph printed thrice over, would read back as each character
    // thrice.
    run.Run("pdftotext", {"-raw", "-enc", "UTF-8", "wynik.pdf", "wynik.txt"});
    ASSERT_EQ(run.status, 0);
    const std::string text = Searchable(run.ReadFile("wynik.txt").value_or(""), false);
    // Each value in the plant's four cells and as the next one's light, the
    // food's two fields, the book's author, genre and the title before it.
    for (const std::string& value : kCjkValues)
        EXPECT_EQ(Occurrences(text, Searchable(value, false)), 10) << value << " in " << text;
    EXPECT_EQ(text.find("[U+"), std::string::npos) << text;
}

// Where TeX lacks the CJK package, the same document still typesets, with
// the characters' placeholders.
TEST_F(Scripts, ChineseAndJapaneseTypesetAsPlaceholdersWhereTeXLacksThem)
{
    ScratchRun run;
    run.WriteFile("SampleTest.xml", CjkCatalog());
    run.Run(ConverterPath());
    ASSERT_EQ(run.status, 0);
    TypesetHiding(run, "/latex/CJK", "CJKutf8.sty");
    if (HasFatalFailure())
        return;
    ExpectNoOverfullBox(run);
    run.Run("pdftotext", {"-enc", "UTF-8", "wynik.pdf", "wynik.txt"});
    const std::string text = Searchable(run.ReadFile("wynik.txt").value_or(""), false);
    for (const char* printed : {"[U+7EA2][U+697C][U+68A6]", "[U+30CE][U+30EB][U+30A6][U+30A7][U+30A4][U+306E][U+68EE]",
             "[U+300A][U+5450][U+558A][U+300B]", "120[U+5143]", "[U+FF21][U+FF22][U+FF23][U+FF11][U+FF12]"})
        EXPECT_GE(Occurrences(text, printed), 3) << printed << " not in " << text;
    EXPECT_EQ(text.find("红楼梦"), std::string::npos) << text;
}

// A bookshelf of 2,000 books with Chinese and Japanese titles and authors
// typesets in the one run that catalog2pdf makes.
TEST_F(Scripts, TwoThousandChineseAndJapaneseBooksTypesetInOneRun)
{
    if (!HasCjkFamilies())
        GTEST_SKIP() << "TeX has no CJK package or families (latex-cjk-*)";
    std::string catalog = "<CATALOG>";
    for (int i = 0; i < 2000; ++i) {
        const std::string& title = kCjkValues[static_cast<std::size_t>(i) % kCjkValues.size()];
        const std::string& author = kCjkValues[static_cast<std::size_t>(i * 7 + 3) % kCjkValues.size()];
        catalog += Record("BOOK", kBookFields, {author, title + std::to_string(i), "小说", "20", "2015-24-12"});
    }
    ScratchRun run;
    ConvertAndTypeset(run, catalog + "</CATALOG>");
    if (HasFatalFailure())
        return;
    run.Run("pdftotext", {"-enc", "UTF-8", "wynik.pdf", "wynik.txt"});
    const std::string text = Searchable(run.ReadFile("wynik.txt").value_or(""), false);
    EXPECT_NE(text.find(Searchable(kCjkValues[1999 % kCjkValues.size()] + "1999", false)), std::string::npos) << text;
    EXPECT_EQ(text.find("[U+"), std::string::npos);
}

// Each of `wanted`'s values reads back from the PDF's text `raw` at least as
// often as it says, and no placeholder does. A hyphen at a line end is taken
// either way: as the catalog's, or as TeX's where it hyphenated a word.
// pdftotext itself drops one that ends a line, so the text is also compared
// without hyphens.
void ExpectReadBack(const std::string& raw, const std::map<std::string, int>& wanted)
{
    const std::string as_printed = Searchable(raw, false);
    const std::string joined = Searchable(raw, true);
    const std::string unhyphenated = WithoutHyphens(as_printed);
    for (const auto& [value, times] : wanted) {
        const int found = std::max({Occurrences(as_printed, value), Occurrences(joined, value),
            Occurrences(unhyphenated, WithoutHyphens(value))});
        EXPECT_GE(found, times) << "read back too rarely: " << value;
    }
    EXPECT_EQ(as_printed.find("[U+"), std::string::npos) << as_printed;
}

// The text of `name`.pdf, which pdflatex typeset from `name`.tex with no
// line over the margin, in Type 1 fonts only.
std::string CheckedText(ScratchRun& run, const std::string& name)
{
    const std::string log = run.ReadFile(name + ".log").value_or("");
    EXPECT_EQ(log.find("Overfull"), std::string::npos) << log;
    run.Run("pdffonts", {name + ".pdf"});
    EXPECT_EQ(run.out.find("Type 3"), std::string::npos) << run.out;
    run.Run("pdftotext", {"-enc", "UTF-8", name + ".pdf", name + ".txt"});
    EXPECT_EQ(run.status, 0);
    return run.ReadFile(name + ".txt").value_or("");
}

// Converts `catalog`, typesets it in one pdflatex run and reads `wanted`'s
// values back.
void TypesetAndReadBack(const std::string& catalog, const std::map<std::string, int>& wanted)
{
    ScratchRun run;
    ConvertAndTypeset(run, catalog);
    if (!testing::Test::HasFatalFailure())
        ExpectReadBack(CheckedText(run, "wynik"), wanted);
}

// Values as catalogs really hold them, each of which TeX's ligatures, active
// characters, built accents or glyph names once changed, or its fonts lacked.
const std::vector<std::string> kReadBackValues = {
    "Lavandula angustifolia 'Hidcote'", "O'Brien", "Jacob's Ladder", "\"The Big One\"", "5' 6\"", "a--b", "a---b",
    "Why?`", "Oh!`", ",,x''", "``y''", "<<a>> >>b<<", "García", "naïve", "L'Étranger", "ș ț", "Ǆ ǅ ǆ", "Đ đ",
    "part_no_42", "Þór", "ð", "į", "ų", "−5 °C", "5′ 6″", "‹a›", "✓", "₲", "1\u2009000 zł", "«\u202FGéant\u202F»",
    "a\u200Bb", "a\u2060b", "soft\u00ADhyphen", "figure\u2007space", "en\u2002space", "Mi‑ombre", "3‒5", "Soleil…",
    "₱5", "14.50", "69,99 zł", "!\"#$%&'()*+,-./", ":;<=>?@[\\]^_`{|}~",
    // Symbols, a group a value: relations, operators and arrows; stars,
    // suits and shapes; the vulgar fractions and the degree Fahrenheit.
    "≤ ≥ ≠ ≈ ∞ √ ∓ ≡", "∼ ∈ ∉ ∅ ∆ ∑ ⇒ ⇔", "★ ☆ ♥ ♦ ♣ ♠ ■ □ ● ◆ ⌀", "Sun≥8h", "⅐ ⅑ ⅒ ⅓ ⅔ ⅕ ⅖ ⅗", "⅘ ⅙ ⅚ ⅛ ⅜ ⅝ ⅞ ℉",
    "⅓♥", "40℉",
    // The text companion font's fractions and superscripts, which the CJK
    // package would make formulas; letters that T1 builds from a letter and
    // an accent; curly quotes, two of which a ligature would join.
    "½ + ¾ = 1¼", "a² + b³ = c¹", "µ ± × ÷ ¬", "Kakuzō", "Ĉu Ĝ Ŝ Ŭ", "Ǎ ǒ Ḃ ẏ", "O’Brien", "‘‘x’’ “y”",
    // Joiners and selectors print nothing.
    "a\u200Db", "x\uFE0Fy", "f\u2061x", "t\U000E0067\U000E007Fg",
};

// Values written with combining marks, and the one character each mark
// composes into with the letter before it, which is what prints and reads
// back: a decomposed "ó" as macOS writes it, and a Vietnamese letter from a
// precomposed vowel and its tone mark, or from a vowel and both marks.
const std::vector<std::pair<std::string, std::string>> kComposedValues = {
    {"Po\u0301łcien\u0301", "Półcień"},
    {"Vi\u00EA\u0323t", "Việt"},
    {"Nguye\u0323\u0302n", "Nguyện"},
    {"\u01A1\u0301t", "ớt"},
};

// Every character that the measured tables say the fonts print (those that
// print as blanks or nothing left out): letters in words of eight, other
// characters in groups of eight between blanks.
std::vector<std::string> PrintedCharacterGroups()
{
    std::vector<std::string> letters, others;
    std::size_t letter_count = 0, other_count = 0;
    auto add = [&](const auto& table) {
        for (const CharacterRange& range : table) {
            for (char32_t code = range.first; code <= range.last; ++code) {
                const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
                if (category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_CF)
                    continue;
                const bool letter = category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
                std::vector<std::string>& groups = letter ? letters : others;
                if ((letter ? letter_count++ : other_count++) % 8 == 0)
                    groups.emplace_back();
                else if (!letter)
                    groups.back() += ' ';
                utf8proc_uint8_t bytes[4];
                const utf8proc_ssize_t size = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes);
                groups.back().append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
            }
        }
    };
    add(kTypesetCharacters);
    add(kCyrillicLetters);
    add(kGreekLetters);
    add(kVietnameseLetters);
    letters.insert(letters.end(), others.begin(), others.end());
    return letters;
}

// Every letter of Latin-1 Supplement and Latin Extended-A but those that no
// installed font holds (Ħ ħ ĸ Ŀ ŀ ŉ Ŧ ŧ ſ), in words of eight.
std::vector<std::string> LatinLetterWords()
{
    std::vector<std::string> words(1);
    for (char32_t code = 0xC0; code <= 0x17F; ++code) {
        if (code == 0xD7 || code == 0xF7 || code == 0x126 || code == 0x127 || code == 0x138 || code == 0x13F
            || code == 0x140 || code == 0x149 || code == 0x166 || code == 0x167 || code == 0x17F)
            continue;
        utf8proc_uint8_t bytes[4];
        const utf8proc_ssize_t size = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes);
        if (words.back().size() >= 16)
            words.emplace_back();
        words.back().append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    }
    return words;
}

// The 146 letters of the Vietnamese alphabet that are no ASCII letter: each
// vowel with each of its five tones and without, and đ, in both cases, in
// words of eight.
std::vector<std::string> VietnameseLetters()
{
    const std::vector<std::string> vowels = {"a", "ă", "â", "e", "ê", "i", "o", "ô", "ơ", "u", "ư", "y"};
    const std::vector<std::string> tones = {"", "\u0300", "\u0301", "\u0309", "\u0303", "\u0323"};
    std::vector<utf8proc_int32_t> codes;
    for (const std::string& vowel : vowels) {
        for (const std::string& tone : tones) {
            utf8proc_uint8_t* letter = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>((vowel + tone).c_str()));
            utf8proc_int32_t code;
            EXPECT_EQ(utf8proc_iterate(letter, -1, &code), utf8proc_ssize_t(std::strlen(reinterpret_cast<char*>(letter))));
            std::free(letter);
            codes.push_back(code);
        }
    }
    codes.push_back(0x111);  // đ
    std::vector<std::string> letters;
    for (const bool capital : {false, true}) {
        for (utf8proc_int32_t code : codes) {
            utf8proc_uint8_t bytes[4];
            const utf8proc_ssize_t size = utf8proc_encode_char(capital ? utf8proc_toupper(code) : code, bytes);
            letters.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
        }
    }
    return letters;
}

std::vector<std::string> VietnameseLetterWords()
{
    std::vector<std::string> words;
    const std::vector<std::string> letters = VietnameseLetters();
    for (std::size_t k = 0; k < letters.size(); ++k) {
        if (k % 8 == 0)
            words.emplace_back();
        words.back() += letters[k];
    }
    return words;
}

// Each value is written in every kind of field: the plant table's six cells
// (a value longer than 12 bytes in the first only, so that no cell wraps), a food's and a
// book's lines, the genre in Fraktur. One pdflatex run prints them all, in
// Type 1 fonts, with no line over the margin, and the PDF's text reads each
// value exactly as the catalog wrote it in every field, however it was set
// (a letter and the marks that compose with it as the one letter printed).
class ReadBack : public WithPdflatex { };

// The catalog of every value that must read back as written, in every
// kind of field, and how often each must read back.
std::string ReadBackCatalog(std::map<std::string, int>& wanted)
{
    // Each value as written and as it reads back.
    std::vector<std::pair<std::string, std::string>> values = kComposedValues;
    for (const std::vector<std::string>& words :
        {kReadBackValues, LatinLetterWords(), VietnameseLetterWords(), PrintedCharacterGroups()})
        for (const std::string& word : words)
            values.emplace_back(word, word);
    std::string catalog = "<CATALOG>";
    for (const auto& [value, printed] : values) {
        std::string escaped;
        for (char c : value)
            escaped += c == '<' ? "&lt;" : c == '&' ? "&amp;" : std::string(1, c);
        // How many of the table's cells hold the value: a long one stands in
        // the first only; one with an en space, about as wide as the gap
        // between two cells across which the text extraction reads a row,
        // in the lists only.
        const bool wide_blank = value.find("\u2002") != std::string::npos;
        const int cells = wide_blank ? 0 : value.size() > 12 ? 1 : 6;
        const std::string other = cells == 6 ? escaped : "x";
        catalog += Plant({cells > 0 ? escaped : "x", other, other, other, other, other});
        catalog += Record("FOOD", kFoodFields, {escaped, escaped, escaped, escaped});
        catalog += Record("BOOK", kBookFields, {escaped, escaped, escaped, escaped, "2015-24-12"});
        wanted[Searchable(printed, false)] += cells + 4 + 4;
    }
    return catalog + "</CATALOG>";
}

TEST_F(ReadBack, EveryValueReadsAsWrittenInEveryField)
{
    if (!OnPath("pdffonts"))
        GTEST_SKIP() << "pdffonts is not installed";
    std::map<std::string, int> wanted;
    const std::string catalog = ReadBackCatalog(wanted);
    TypesetAndReadBack(catalog, wanted);
}

// A Vietnamese bookshelf, plant list and menu as a shop would write them:
// every value reads back as written, in Type 1 fonts.
TEST_F(ReadBack, VietnameseCatalogReadsAsWritten)
{
    if (!OnPath("pdffonts"))
        GTEST_SKIP() << "pdffonts is not installed";
    const std::vector<std::vector<std::string>> plants = {
        {"Rau muống", "Ipomoea", "Cả năm", "Nắng", "15.000 ₫", "Tháng Năm"},
        {"Húng quế", "Ocimum", "Nhiệt đới", "Nắng nhẹ", "8", "Quanh năm"},
        {"Hoa sen", "Nelumbo", "Ao hồ", "Đủ nắng", "30", "Mùa hè"},
        {"Tía tô", "Perilla", "Vườn", "Nửa bóng", "5", "Tháng Sáu"},
    };
    const std::vector<std::vector<std::string>> foods = {
        {"Phở bò", "40.000 đồng", "Nước dùng hầm xương, bánh phở và thịt bò tái", "450"},
        {"Bánh mì thịt", "25", "Bánh mì giòn với pa-tê, rau thơm và ớt", "300"},
    };
    const std::vector<std::vector<std::string>> books = {
        {"Nguyễn Du", "Truyện Kiều", "Thơ lục bát", "120.000 ₫", "2015-24-12"},
        {"Tô Hoài", "Dế Mèn phiêu lưu ký", "Thiếu nhi", "45", "2019-05-03"},
        {"Vũ Trọng Phụng", "Số đỏ", "Tiểu thuyết trào phúng", "30", "2020-01-11"},
        {"Hồ Xuân Hương", "Thơ Nôm", "Thơ", "18", "2018-17-06"},
        {"Nguyễn Nhật Ánh", "Tôi thấy hoa vàng trên cỏ xanh", "Tiểu thuyết", "99", "2016-02-02"},
    };
    std::string catalog = "<CATALOG>";
    std::map<std::string, int> wanted;
    auto add = [&](const char* kind, const std::vector<std::string>& fields, const std::vector<std::string>& values,
                   std::size_t date) {
        catalog += Record(kind, fields, values);
        for (std::size_t k = 0; k < values.size(); ++k)
            if (k != date && values[k].find_first_not_of("0123456789") != std::string::npos)
                ++wanted[Searchable(values[k], false)];
    };
    for (const std::vector<std::string>& plant : plants)
        add("PLANT", kPlantFields, plant, plant.size());
    for (const std::vector<std::string>& food : foods)
        add("FOOD", kFoodFields, food, food.size());
    for (const std::vector<std::string>& book : books)
        add("BOOK", kBookFields, book, 4);
    catalog += "</CATALOG>";
    TypesetAndReadBack(catalog, wanted);
}

// All the Vietnamese letters, as the converter writes them, read back in
// every shape the fonts have: upright, italic, bold, bold italic and small
// caps, all in Type 1 fonts.
TEST_F(ReadBack, VietnameseLettersReadAsWrittenInEveryShape)
{
    if (!OnPath("pdffonts"))
        GTEST_SKIP() << "pdffonts is not installed";
    std::string letters;
    for (const std::string& word : VietnameseLetterWords())
        letters += word + " ";
    ScratchRun run;
    run.WriteFile("SampleTest.xml", "<CATALOG>" + Record("FOOD", kFoodFields, {"x", "1", letters, "1"}) + "</CATALOG>");
    run.Run(ConverterPath());
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string document = run.ReadFile("wynik.tex").value_or("");
    const std::size_t body = document.find("\\begin{document}");
    const std::size_t first = document.find("\\DESCRIPTION{");
    const std::size_t last = document.find("}}{\\CALORIES", first);
    ASSERT_NE(last, std::string::npos) << document;
    const std::string written = document.substr(first + 13, last - first - 13);
    std::string shapes = document.substr(0, body) + "\\begin{document}\\raggedright\\hyphenpenalty=10000\n";
    for (const char* shape : {"\\textup{", "\\textit{", "\\textbf{", "\\textbf{\\textit{", "\\textsc{"})
        shapes += shape + written + std::string(std::count(shape, shape + std::strlen(shape), '{'), '}') + "\\par\n";
    run.WriteFile("shapes.tex", shapes + "\\end{document}\n");
    run.Run("pdflatex", {"shapes.tex"}, 240);
    ASSERT_EQ(run.status, 0) << run.ReadFile("shapes.log").value_or("");
    const std::string text = CheckedText(run, "shapes");
    EXPECT_EQ(Occurrences(Searchable(text, false), Searchable(letters, false)), 5) << text;
}

// The genre's Fraktur words hyphenate at line ends like any other, and the
// hyphen there reads as a hyphen, not as the minus sign that the Fraktur
// font draws for it.
TEST_F(ReadBack, FrakturHyphenReadsAsAHyphen)
{
    // Long words, though narrower than the third of a line past which a
    // list word gets break points of its own: however far the lines may
    // stretch, TeX fills them better by hyphenating some.
    const std::string word = "Bestimmungsnaturgeschichte";
    std::string genre;
    for (int i = 0; i < 12; ++i)
        genre += word + " ";
    ScratchRun run;
    ConvertAndTypeset(run, "<CATALOG>" + Record("BOOK", kBookFields, {"A", "T", genre, "1", "2015-24-12"}) + "</CATALOG>");
    if (HasFatalFailure())
        return;
    run.Run("pdftotext", {"-raw", "-enc", "UTF-8", "wynik.pdf", "wynik.txt"});
    ASSERT_EQ(run.status, 0);
    const std::string raw = run.ReadFile("wynik.txt").value_or("");
    EXPECT_NE(raw.find("-\n"), std::string::npos) << "no Fraktur word was hyphenated: " << raw;
    EXPECT_EQ(raw.find("\u2212"), std::string::npos) << raw;
    EXPECT_EQ(Occurrences(Searchable(raw, true), word), 12) << raw;
}

// The catalogs above, typeset in one LuaLaTeX run of the same wynik.tex:
// Latin and Polish, LaTeX's special characters, prices, Cyrillic, Greek and
// Vietnamese, Chinese and Japanese, and every value that reads back as
// written under pdflatex, in every kind of field and in the genre. They
// read back as written, with no placeholder, no overfull box, no missing
// character and no Type 3 font.
class UnderLuaLaTeX : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = MissingForTypesetting(Engine::lualatex);
        if (!missing.empty())
            GTEST_SKIP() << "LuaLaTeX cannot typeset here; missing: " << missing;
    }
};

std::string Inner(const std::string& catalog)
{
    const std::string open = "<CATALOG>", close = "</CATALOG>";
    return catalog.substr(open.size(), catalog.size() - open.size() - close.size());
}

TEST_F(UnderLuaLaTeX, EarlierCatalogsReadBackInOneRun)
{
    std::map<std::string, int> wanted;
    std::string catalog = "<CATALOG>" + Inner(ReadBackCatalog(wanted)) + Inner(ScriptsCatalog()) + Inner(CjkCatalog());
    for (const char* printed : {"Черепаха", "χελώνα", "Зона", "Ὅμηρος", "грн", "Μάιος", "Ἰλιάς", "20€", "Супәө",
             "ζωμός", "ІванФранко", "Ἄρης", "Эпосἔπος", "24.Ιούνιος.2015", "Rauthơm", "Ngògai", "Cảnăm", "Nửabóng",
             "ThángTư", "NguyễnDu", "TruyệnKiều", "Tiểuthuyết"})
        ++wanted[printed];
    for (const std::string& value : kCjkValues)
        wanted[Searchable(value, false)] += 10;
    catalog += Record("PLANT", kPlantFields, {kPolish, kPolish, "3", kPolish, "1", kPolish});
    catalog += Record("FOOD", kFoodFields, {kPolish, "1", kPolish, "2"});
    catalog += Record("BOOK", kBookFields, {kPolish, kPolish, "x", "1", "2015-24-12"});
    wanted[Searchable(kPolish, false)] += 7;
    catalog += Record("BOOK", kBookFields, {"Lee", "Roses", "Botany", "2.50", "2015-24-12"});
    catalog += Record("FOOD", kFoodFields, {"Tea", "$2.44", "Green", "2"});
    wanted["Price:2.50€"] += 1;
    wanted["Price:$2.44."] += 1;
    catalog += "</CATALOG>";

    ScratchRun run;
    run.WriteFile("SampleTest.xml", catalog);
    run.Run(ConverterPath());
    ASSERT_EQ(run.status, 0) << run.out;
    const Typeset typeset = TypesetDocument(run, Engine::lualatex);
    ExpectSoundTypesetting(typeset);
    ExpectReadBack(typeset.raw, wanted);
    EXPECT_EQ(typeset.raw.find("\uFB01gure"), std::string::npos) << "a ligature read back as one character";
    // The PDF's fonts are Latin Modern's OpenType ones and their fallbacks.
    EXPECT_NE(typeset.fonts.find("LMRoman10-Regular"), std::string::npos) << typeset.fonts;
    EXPECT_NE(typeset.fonts.find("NotoSerif-Regular"), std::string::npos) << typeset.fonts;
    EXPECT_NE(typeset.fonts.find("NotoSerifCJK"), std::string::npos) << typeset.fonts;
}

}  // namespace
