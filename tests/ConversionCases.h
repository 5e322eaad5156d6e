#ifndef TESTS_CONVERSIONCASES_H
#define TESTS_CONVERSIONCASES_H

// The table of end-to-end conversion cases: catalogs with the exit status,
// standard output and document body each must give. The end-to-end tests
// run them, and they seed the fuzz target's corpus.

#include <string>
#include <utility>
#include <vector>

#include "Encoded.h"
#include "Repeat.h"

inline const int kWrongRoot = 236;  // exit(-20) as a POSIX parent sees it

// `text` with its first `from` replaced by `to`.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

inline std::string Catalog(const std::string& children) { return "<CATALOG>\n" + children + "\n</CATALOG>\n"; }

// The plant section up to its first row: each value column's width in
// points, as the converter settles it from the values, then the header row,
// the number column's label boxed as wide as the widest row number.
inline std::string PlantHead(const std::vector<std::string>& widths, const std::string& number = "10.28")
{
    std::string head = "\\section{Plants -- Table}\n\\begin{longtable}{c|";
    for (const std::string& width : widths)
        head += ">{\\raggedleft\\arraybackslash}p{" + width + "pt}";
    return head + "}\n\\makebox[" + number + "pt]{Nr} & Common & Botanic & Zone & Light & Price & Availabity\\\\\\hline\\endhead\n";
}

// Tables of Mint rows (and empty cells), and tables whose values are no
// wider than the header labels.
inline const std::string kPlantHead = PlantHead({"35.49", "61.76", "18.99", "20.87", "27.03", "39.48"});
inline const std::string kLabelPlantHead = PlantHead({"35.49", "30.36", "18.99", "20.87", "20.14", "39.48"});
inline const std::string kPlantTail = R"(\end{longtable}
)";
inline const std::string kFoodHead = R"(\section{My List of Foods}
\begin{enumerate}
)";
inline const std::string kFoodTail = R"(\end{enumerate}
)";
inline const std::string kBookHead = R"(\section{My Books}
\begin{itemize}
)";
inline const std::string kBookTail = R"(\end{itemize}
)";

inline const std::string kMint = "<PLANT><COMMON>Mint</COMMON><BOTANICAL>Mentha spicata</BOTANICAL><ZONE>5</ZONE>"
                                 "<LIGHT>Sun</LIGHT><PRICE>2.50</PRICE><AVAILABILITY>May</AVAILABILITY></PLANT>";
inline const std::string kMintRow = R"( & \COMMON{Mint} & \BOTANICAL{Mentha spicata} & \ZONE{5} & \LIGHT{Sun} & )"
                                    R"(\PRICE{2.50} & \AVAILABILITY{May}\\
)";
inline const std::string kTea = "<FOOD><NAME>Tea</NAME><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION>"
                                "<CALORIES>2</CALORIES></FOOD>";
inline const std::string kTeaItem = R"(\item\Food{\NAME{Tea}}{\PRICE{3}}{\DESCRIPTION{Green}}{\CALORIES{2}}
)";
inline const std::string kRoses = "<BOOK><AUTHOR>Ann Lee</AUTHOR><TITLE>Roses</TITLE><GENER>Botany</GENER>"
                                  "<PRICE>20</PRICE><DATE>2015-24-12</DATE></BOOK>";
inline const std::string kRosesItem = R"(\item[]\Book{\AUTHOR{Ann Lee}}{\TITLE{Roses}}{\GENER{Botany}}{\PRICE{20}})"
                                      R"({\DATE{24}{12}{2015}}
)";

// `word` as it is written when it is too wide for its place: a break point
// between every two characters, free after - / _ and ".".
inline std::string Broken(const std::string& word)
{
    std::string broken;
    for (std::size_t i = 0; i < word.size(); ++i) {
        broken += word[i];
        if (i + 1 < word.size())
            broken += std::string("-/_.").find(word[i]) != std::string::npos ? "\\BRKz " : "\\BRK ";
    }
    return broken;
}

// Prices of each kind, as written in the catalog and as the document
// writes them.
inline const std::vector<std::pair<std::string, std::string>> kPrices = {
    {"$2.44", "\\PRICEtext{\\$2.44}"},
    {"26,49 zł", "\\PRICEtext{26,49~zł}"},
    {"€", "\\PRICEtext{€}"},
    {"2.50 EUR", "\\PRICEtext{2.50~EUR}"},
    {"1e3", "\\PRICEtext{1e3}"},
    {"Sold out", "\\PRICEtext{Sold~out}"},
    // A price that names its currency keeps its words on one line: its
    // inner blanks, a line end among them, are unbreakable; blanks around it
    // stay as they are.
    {" 12 \n PLN ", "\\PRICEtext{ 12~PLN }"},
    {"", "\\PRICEtext{}"},
    {" \t ", "\\PRICEtext{}"},
    {"2.50", "\\PRICE{2.50}"},
    {"14,03", "\\PRICE{14,03}"},
    {"1 234,50", "\\PRICE{1 234,50}"},
    {"5-10", "\\PRICE{5-10}"},
    {"-5", "\\PRICE{-5}"},
    {"5&#1;", "\\PRICE{5[U+0001]}"},
    // Characters beyond ASCII that are neither letters nor currency signs
    // name no currency: still a bare amount, with the euro sign.
    {"½", "\\PRICE{½}"},
    {"１２", "\\PRICE{\\Cjk{gbsn}{１\\BRKz ２}{[U+FF11]\\BRK [U+FF12]}}"},
};

// One record of `kind` per price, its other fields around the price.
inline std::string PriceRows(const std::string& kind, const std::string& before, const std::string& after)
{
    std::string rows;
    for (const auto& price : kPrices)
        rows += "<" + kind + ">" + before + "<PRICE>" + price.first + "</PRICE>" + after + "</" + kind + ">";
    return rows;
}

// One line per price, in the order of kPrices, from `line`(row, price).
template <class Line>
std::string PricedLines(Line line)
{
    std::string lines;
    int row = 0;
    for (const auto& price : kPrices)
        lines += line(++row, price.second) + "\n";
    return lines;
}

// A garden centre's first plants, the first priced with its currency and
// its size, the rest with their currency alone: the catalog of the first
// `count` of them, and the table's rows, the first plant's price written as
// `long_price`.
inline const std::vector<std::vector<std::string>> kGardenPlants = {
    {"Ostróżka ogrodowa", "Delphinium ×cultorum Magic Fountains Dark Blue", "4", "pełne słońce", "35,00 zł (80–100 cm)",
        "czerwiec–sierpień"},
    {"Róża rabatowa", "Rosa Schneewittchen", "5", "pełne słońce", "29,90 zł", "maj–październik"},
    {"Hortensja bukietowa", "Hydrangea paniculata Vanille Fraise", "4", "półcień", "59,00 zł", "lipiec–wrzesień"},
    {"Funkia", "Hosta sieboldiana Elegans", "3", "cień, półcień", "24,50 zł", "kwiecień–wrzesień"},
    {"Lawenda wąskolistna", "Lavandula angustifolia Hidcote Blue", "5", "pełne słońce", "12,00 zł", "czerwiec–sierpień"},
    {"Tawułka Arendsa", "Astilbe ×arendsii Fanal", "4", "półcień, cień", "18,90 zł", "czerwiec–lipiec"},
    {"Jeżówka purpurowa", "Echinacea purpurea Magnus", "3", "pełne słońce", "16,50 zł", "lipiec–wrzesień"},
    {"Piwonia chińska", "Paeonia lactiflora Sarah Bernhardt", "3", "pełne słońce, półcień", "45,00 zł", "maj–czerwiec"},
};

inline std::string GardenCatalog(std::size_t count)
{
    static const char* const elements[] = {"COMMON", "BOTANICAL", "ZONE", "LIGHT", "PRICE", "AVAILABILITY"};
    std::string plants;
    for (std::size_t row = 0; row < count; ++row) {
        plants += "<PLANT>";
        for (std::size_t field = 0; field < 6; ++field)
            plants += std::string("<") + elements[field] + ">" + kGardenPlants[row][field] + "</" + elements[field] + ">";
        plants += "</PLANT>";
    }
    return Catalog(plants);
}

inline std::string GardenRows(std::size_t count, const std::string& long_price)
{
    std::string rows;
    for (std::size_t row = 0; row < count; ++row) {
        const std::vector<std::string>& plant = kGardenPlants[row];
        std::string price = plant[4];
        price.replace(price.find(' '), 1, "~");
        rows += std::to_string(row + 1) + R"( & \COMMON{)" + plant[0] + R"(} & \BOTANICAL{)" + plant[1] + R"(} & \ZONE{)"
            + plant[2] + R"(} & \LIGHT{)" + plant[3] + R"(} & \PRICEtext{)" + (row == 0 ? long_price : price)
            + R"(} & \AVAILABILITY{)" + plant[5] + "}\\\\\n";
    }
    return rows;
}

inline std::string TenPlantRows()
{
    std::string rows;
    for (int i = 1; i <= 10; ++i)
        rows += std::to_string(i) + kMintRow;
    return rows;
}

struct Case {
    const char* name;
    std::string input;  // contents of SampleTest.xml
    int status;
    std::string out;  // exact standard output
    std::string body;  // wynik.tex between the frame lines; unused unless status is 0
};

inline const std::vector<Case>& ConversionCases()
{
    static const std::vector<Case> cases = {
        // Root element check: anything but a first node named exactly CATALOG
        // ends the run silently, leaving wynik.tex alone.
        {"empty_file", "", kWrongRoot, "", ""},
        {"only_bom_blanks_declaration_comments", "\xEF\xBB\xBF <?xml version=\"1.0\"?>\n<!-- c -->\n \t", kWrongRoot,
            "", ""},
        {"root_lower_case", "<catalog></catalog>", kWrongRoot, "", ""},
        {"root_mixed_case", "<Catalog></Catalog>", kWrongRoot, "", ""},
        {"root_longer_name", "<CATALOGUE></CATALOGUE>", kWrongRoot, "", ""},
        {"cdata_before_root", "<![CDATA[x]]><CATALOG></CATALOG>", kWrongRoot, "", ""},
        {"other_element_before_root", "<NOTE/><CATALOG>" + kMint + "</CATALOG>", kWrongRoot, "", ""},

        // Parse errors: the parser's message and the rest of the input, then
        // the loader's own message.
        {"root_never_closed", "<CATALOG>" + kMint, 1, "|unexpected end of data|Unable to open SampleTest.xml", ""},
        {"stray_letter_after_root", "<CATALOG></CATALOG>x\nyz\n", 1, "|expected <|x\nyz\nUnable to open SampleTest.xml",
            ""},
        {"numeric_reference_past_unicode", "<CATALOG>&#x110000;</CATALOG>", 1,
            "|invalid numeric character entity|&#x110000;</CATALOG>Unable to open SampleTest.xml", ""},
        // A reference past U+10FFFF is refused however many digits it has,
        // never read as the character that its number wraps around to in 64
        // bits; the echo starts where the parser's own error would.
        {"reference_of_2_pow_64_plus_65", Catalog("<PLANT><COMMON>&#18446744073709551681;x</COMMON></PLANT>"), 1,
            "|invalid numeric character entity|&#18446744073709551681;x</COMMON></PLANT>\n</CATALOG>\n"
            "Unable to open SampleTest.xml",
            ""},
        {"reference_of_2_pow_64", Catalog("<PLANT><COMMON>&#18446744073709551616;</COMMON></PLANT>"), 1,
            "|invalid numeric character entity|&#18446744073709551616;</COMMON></PLANT>\n</CATALOG>\n"
            "Unable to open SampleTest.xml",
            ""},
        {"hexadecimal_reference_of_2_pow_64_plus_65", Catalog("<PLANT><COMMON>&#x10000000000000041;x</COMMON></PLANT>"),
            1,
            "|invalid numeric character entity|&#x10000000000000041;x</COMMON></PLANT>\n</CATALOG>\n"
            "Unable to open SampleTest.xml",
            ""},
        // Hexadecimal digits A to F count as digits: in 64 bits these wrap to "J".
        {"hexadecimal_reference_with_upper_case_digits",
            Catalog("<PLANT><COMMON>&#x1000000000000004A;x</COMMON></PLANT>"), 1,
            "|invalid numeric character entity|&#x1000000000000004A;x</COMMON></PLANT>\n</CATALOG>\n"
            "Unable to open SampleTest.xml",
            ""},
        {"hexadecimal_reference_with_lower_case_digits",
            Catalog("<PLANT><COMMON>&#x1000000000000004a;</COMMON></PLANT>"), 1,
            "|invalid numeric character entity|&#x1000000000000004a;</COMMON></PLANT>\n</CATALOG>\n"
            "Unable to open SampleTest.xml",
            ""},
        {"reference_of_40_digits_after_another_reference",
            Catalog("<PLANT><COMMON>a&amp;b&#1234567890123456789012345678901234567890;</COMMON></PLANT>"), 1,
            "|invalid numeric character entity|mp;b&#1234567890123456789012345678901234567890;</COMMON></PLANT>\n"
            "</CATALOG>\nUnable to open SampleTest.xml",
            ""},
        {"overflowing_reference_in_attribute", Catalog("<PLANT a=\"&#18446744073709551681;\"/>"), 1,
            "|invalid numeric character entity|&#18446744073709551681;\"/>\n</CATALOG>\nUnable to open SampleTest.xml", ""},
        {"reference_with_leading_zeros", Catalog("<FOOD><NAME>&#00000000000000000000000000065;</NAME></FOOD>"), 0,
            "Parser Error 8Parser Error 9Parser Error 10", kFoodHead + R"(\item\Food{\NAME{A}}{}{}{}
)" + kFoodTail},
        {"numeric_reference_without_semicolon", "<CATALOG>&#65 </CATALOG>", 1,
            "|expected ;| </CATALOG>Unable to open SampleTest.xml", ""},

        // The frame alone, and what the loader skips ahead of the root.
        {"empty_catalog", "<CATALOG></CATALOG>", 0, "", ""},
        {"catalog_with_blanks_and_comments", "<CATALOG>\n  <!-- nothing yet -->\n\t</CATALOG>", 0, "", ""},
        {"prolog_before_root",
            "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE CATALOG [<!ELEMENT CATALOG ANY>]><!-- c --><?pi x?>"
                + Catalog(kMint),
            0, "", kPlantHead + "1" + kMintRow + kPlantTail},
        {"later_top_level_elements_ignored", Catalog(kMint) + "<CATALOG>" + kTea + "</CATALOG><PLANT/>", 0, "",
            kPlantHead + "1" + kMintRow + kPlantTail},

        // What the parser reads although XML forbids it: a closing tag closes
        // the innermost element whatever its name; a reference to an entity
        // it does not know (a DOCTYPE's declarations are not applied) and a
        // lone "&" are text; "]]>" in text, "<" in an attribute value, an
        // attribute given twice and "--" in a comment pass. What it refuses:
        // a closing tag with no element open, an attribute value without
        // quotes.
        {"closing_tag_of_another_name_closes_the_innermost_element",
            Catalog("<PLANT><COMMON>Mint</BOTANICAL><ZONE>5</ZONE></FOOD>" + kTea), 0,
            "Parser Error 2Parser Error 4Parser Error 5Parser Error 6",
            kLabelPlantHead + "1 & \\COMMON{Mint} &  & \\ZONE{5} &  &  & \\\\\n" + kPlantTail + kFoodHead + kTeaItem
                + kFoodTail},
        // A declared entity prints its text.
        {"unknown_entities_and_lone_ampersands_are_text",
            "<!DOCTYPE CATALOG [<!ENTITY e 'x'>]>" + Catalog("<FOOD><NAME>a&nbsp;b &e; & c &amp d</NAME></FOOD>"), 0,
            "Parser Error 8Parser Error 9Parser Error 10",
            kFoodHead + "\\item\\Food{\\NAME{a\\&nbsp;b x \\& c \\&amp d}}{}{}{}\n" + kFoodTail},
        {"markup_oddities_pass", Catalog("<FOOD a='<' a='2'><NAME>x]]>y</NAME><!-- a -- b --></FOOD>"), 0,
            "Parser Error 8Parser Error 9Parser Error 10",
            kFoodHead + "\\item\\Food{\\NAME{x]]\\mbox{\\textgreater}y}}{}{}{}\n" + kFoodTail},
        {"closing_tag_with_no_element_open", Catalog(kTea) + "</CATALOG>", 1,
            "|expected element name|/CATALOG>Unable to open SampleTest.xml", ""},
        {"attribute_value_without_quotes", "<CATALOG a=1></CATALOG>", 1,
            "|expected ' or \"|1></CATALOG>Unable to open SampleTest.xml", ""},

        // The worked plant table; a missing field keeps its column empty.
        {"plant_worked_example",
            Catalog(kMint
                + "\n<PLANT><COMMON>Ivy</COMMON><ZONE>6</ZONE><LIGHT>Shade</LIGHT><PRICE>3.10</PRICE>"
                  "<AVAILABILITY>June</AVAILABILITY></PLANT>"),
            0, "Parser Error 2",
            PlantHead({"35.49", "61.76", "18.99", "25.17", "27.03", "39.48"}) + "1" + kMintRow
                + R"(2 & \COMMON{Ivy} &  & \ZONE{6} & \LIGHT{Shade} & \PRICE{3.10} & \AVAILABILITY{June}\\
)"
                + kPlantTail},
        {"plant_without_fields", Catalog("<PLANT>just text</PLANT>"), 0,
            "Parser Error 1Parser Error 2Parser Error 3Parser Error 4Parser Error 5Parser Error 6",
            kLabelPlantHead + R"(1 &  &  &  &  &  & \\
)" + kPlantTail},
        {"plant_fields_out_of_order_duplicated_and_miscased",
            Catalog(
                "<PLANT a=\"1\"><AVAILABILITY>May</AVAILABILITY><PRICE>2.50</PRICE><LIGHT>Sun</LIGHT><ZONE>5</ZONE>"
                "<Common>No</Common><BOTANICAL>Mentha spicata</BOTANICAL><BOTANICAL>Second</BOTANICAL><X/></PLANT>"),
            0, "Parser Error 1",
            kPlantHead
                + R"(1 &  & \BOTANICAL{Mentha spicata} & \ZONE{5} & \LIGHT{Sun} & \PRICE{2.50} & )"
                  R"(\AVAILABILITY{May}\\
)"
                + kPlantTail},
        {"plant_missing_zone_then_unknown_child",
            Catalog("<PLANT><COMMON>Mint</COMMON><BOTANICAL>M</BOTANICAL><LIGHT>Sun</LIGHT><PRICE>1</PRICE>"
                    "<AVAILABILITY>May</AVAILABILITY></PLANT><NOTE/>"),
            0, "Parser Error 3unknown type: NOTE\n",
            kLabelPlantHead
                + R"(1 & \COMMON{Mint} & \BOTANICAL{M} &  & \LIGHT{Sun} & \PRICE{1} & \AVAILABILITY{May}\\
)"
                + kPlantTail},
        {"plants_numbered_without_gaps_across_other_children", Catalog(Repeat(kMint + "<NOTE/>", 10)), 0,
            Repeat("unknown type: NOTE\n", 10), kPlantHead + TenPlantRows() + kPlantTail},
        // Record names are compared whole: a longer name is no record.
        {"names_that_start_with_a_record_name", Catalog("<PLANTS/><FOODS/><BOOKS/><PLANT_/>"), 0,
            "unknown type: PLANTS\nunknown type: FOODS\nunknown type: BOOKS\nunknown type: PLANT_\n", ""},
        {"unknown_children_text_cdata_wrapped_and_miscased_records",
            Catalog("text<plant/><![CDATA[c]]><WRAP>" + kMint + "</WRAP>"), 0,
            "unknown type: \nunknown type: plant\nunknown type: \nunknown type: WRAP\n", ""},

        // A table too wide for the line: the columns with long values wrap,
        // each its minimum and a share of the rest in proportion to its
        // longest value minus its minimum; the short ones stay as they are.
        {"plant_table_wraps_long_columns",
            Catalog("<PLANT><COMMON>Hydrangea macrophylla Endless Summer BloomStruck, the reblooming bigleaf kind"
                    "</COMMON><BOTANICAL>Hydrangea macrophylla</BOTANICAL><ZONE>5</ZONE><LIGHT>Morning sun, "
                    "afternoon shade</LIGHT><PRICE>24.90</PRICE><AVAILABILITY>All year round in garden centres"
                    "</AVAILABILITY></PLANT><PLANT/>"),
            0, "Parser Error 1Parser Error 2Parser Error 3Parser Error 4Parser Error 5Parser Error 6",
            PlantHead({"172.11", "68.21", "20.49", "73.28", "31.53", "78.33"}) + R"(1 & \COMMON{Hydrangea macrophylla Endless Summer BloomStruck, the reblooming bigleaf kind} & \BOTANICAL{Hydrangea macrophylla} & \ZONE{5} & \LIGHT{Morning sun, afternoon shade} & \PRICE{24.90} & \AVAILABILITY{All year round in garden centres}\\
2 &  &  &  &  &  & \\
)" + kPlantTail},

        // A word too wide for its column, or for a third of a list's line
        // (what precedes it on its line may leave it no more), may break
        // between any two characters; the one that fits stays whole.
        {"words_too_wide_break_inside",
            Catalog("<PLANT><COMMON>PN-" + Repeat("0123456789", 12) + "</COMMON><BOTANICAL>Mentha</BOTANICAL>"
                "<ZONE>5</ZONE><LIGHT>Sun</LIGHT><PRICE>1</PRICE><AVAILABILITY>May</AVAILABILITY></PLANT>"
                "<FOOD><NAME>" + Repeat("x", 90) + "</NAME><PRICE>1</PRICE><DESCRIPTION>" + Repeat("x", 20)
                + "</DESCRIPTION><CALORIES>2</CALORIES></FOOD>"),
            0, "",
            PlantHead({"306.61", "31.86", "20.49", "22.37", "21.64", "40.98"}) + "1 & \\COMMON{PN-\\BRKz " + Broken(Repeat("0123456789", 12))
                + "} & \\BOTANICAL{Mentha} & \\ZONE{5} & \\LIGHT{Sun} & \\PRICE{1} & \\AVAILABILITY{May}\\\\\n"
                + kPlantTail + kFoodHead + "\\item\\Food{\\NAME{" + Broken(Repeat("x", 90)) + "}}{\\PRICE{1}}{\\DESCRIPTION{"
                + Repeat("x", 20) + "}}{\\CALORIES{2}}\n" + kFoodTail},

        // In the plant table a word breaks where its column needs, although
        // the list's line would hold it: the columns that fit their words
        // (COMMON, BOTANICAL, LIGHT) keep them whole.
        {"plant_words_break_where_their_column_needs",
            Catalog("<PLANT><COMMON>" + Repeat("abcdefghij", 3) + "</COMMON><BOTANICAL>" + Repeat("abcdefghij", 3)
                + "</BOTANICAL><ZONE>" + Repeat("abcdefghij", 3) + "</ZONE><LIGHT>" + Repeat("abcdefghij", 3)
                + "</LIGHT><PRICE>" + Repeat("abcdefghij", 3) + "</PRICE><AVAILABILITY>" + Repeat("abcdefghij", 3)
                + "</AVAILABILITY></PLANT>"),
            0, "",
            PlantHead({"122.22", "115.93", "23.18", "115.93", "23.90", "42.81"}) + "1 & \\COMMON{"
                + Repeat("abcdefghij", 3) + "} & \\BOTANICAL{" + Repeat("abcdefghij", 3) + "} & \\ZONEtext{"
                + Broken(Repeat("abcdefghij", 3)) + "} & \\LIGHT{" + Repeat("abcdefghij", 3)
                + "} & \\PRICEtext{" + Broken(Repeat("abcdefghij", 3)) + "} & \\AVAILABILITY{"
                + Broken(Repeat("abcdefghij", 3)) + "}\\\\\n" + kPlantTail},

        // Values: all the character data of the field, text runs and CDATA
        // sections, nested ones included, in document order, taken whole with
        // their whitespace; comments and processing instructions add nothing.
        {"plant_value_shapes",
            Catalog("<PLANT><COMMON>\n  Mint\n</COMMON><BOTANICAL><![CDATA[cd]]></BOTANICAL><ZONE/><LIGHT> </LIGHT>"
                    "<PRICE>1<B/>2</PRICE><AVAILABILITY><B/>late</AVAILABILITY></PLANT>"),
            0, "",
            kLabelPlantHead
                + R"(1 & \COMMON{
  Mint
} & \BOTANICAL{cd} & \ZONEtext{} & \LIGHT{} & \PRICE{12} & \AVAILABILITY{late}\\
)" + kPlantTail},
        {"field_value_joins_text_cdata_and_nested_elements",
            Catalog("<FOOD><NAME>before<!-- c -->after</NAME><PRICE>N<?x y?>ame</PRICE>"
                    "<DESCRIPTION><![CDATA[Fish & Chips]]> <b>bold <i>and</i></b> <![CDATA[ ]]>more</DESCRIPTION>"
                    "<CALORIES> <![CDATA[ ]]> <!-- only blanks --> </CALORIES></FOOD>"),
            0, "",
            kFoodHead + R"(\item\Food{\NAME{beforeafter}}{\PRICEtext{Name}}{\DESCRIPTION{Fish \& Chipsbold and more}}{\CALORIES{}}
)" + kFoodTail},
        // Whitespace alone is an empty value however it is written: as
        // references, in CDATA, or padded with zeros; next to text it stays.
        // Text next to a CDATA section of blanks keeps them.
        {"text_then_blank_cdata",
            Catalog("<FOOD><NAME>Tea<![CDATA[ ]]></NAME><PRICE><![CDATA[\t]]>3</PRICE>"
                    "<DESCRIPTION>Green<!-- c --><![CDATA[ ]]><![CDATA[ ]]></DESCRIPTION><CALORIES>2</CALORIES></FOOD>"),
            0, "",
            kFoodHead + "\\item\\Food{\\NAME{Tea }}{\\PRICE{\t3}}{\\DESCRIPTION{Green  }}{\\CALORIES{2}}\n" + kFoodTail},
        {"blank_references_are_empty_plant",
            Catalog("<PLANT><COMMON>&#32;</COMMON><BOTANICAL>&#x20;</BOTANICAL><ZONE>&#9;</ZONE>"
                    "<LIGHT>&#10;</LIGHT><PRICE> &#9; </PRICE><AVAILABILITY>a&#32;</AVAILABILITY></PLANT>"),
            0, "",
            kLabelPlantHead + R"(1 & \COMMON{} & \BOTANICAL{} & \ZONEtext{} & \LIGHT{} & \PRICEtext{} & \AVAILABILITY{a }\\
)" + kPlantTail},
        {"blank_references_are_empty_food",
            Catalog("<FOOD><NAME><![CDATA[ \t ]]></NAME><PRICE>&#x20;&#x9;&#13;</PRICE><DESCRIPTION>a&#32;</DESCRIPTION>"
                    "<CALORIES>&#0000000000000000000000000010;</CALORIES></FOOD>"),
            0, "",
            kFoodHead + R"(\item\Food{\NAME{}}{\PRICEtext{}}{\DESCRIPTION{a }}{\CALORIES{}}
)" + kFoodTail},
        // Found by fuzzing: a padded blank reference, then a closing tag of
        // another name, and a second NAME that is not the field.
        {"blank_reference_before_mismatched_closing_tag",
            Catalog("<FOOD><NAME>&#00000000000000000000000000032;</NAOD><NAME>&#0000000000000000000000065;</NAME></FOOD>"),
            0, "Parser Error 8Parser Error 9Parser Error 10",
            kFoodHead + R"(\item\Food{\NAME{}}{}{}{}
)" + kFoodTail},
        {"blank_references_are_empty_book",
            Catalog("<BOOK><AUTHOR> &#9; </AUTHOR><TITLE>a&#32;</TITLE><GENER>&#x20;</GENER><PRICE>&#32;&#32;</PRICE>"
                    "<DATE>&#10;</DATE></BOOK>"),
            0, "date error 1",
            kBookHead + R"(\item[]\Book{\AUTHOR{}}{\TITLE{a }}{\GENER{}}{\PRICEtext{}}{\DATEtext{}{}{}}
)" + kBookTail},
        {"cdata_date_and_nul_in_value",
            Catalog("<BOOK><AUTHOR>visible&#0;more</AUTHOR><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE>"
                    "<DATE><![CDATA[2015-24-12]]></DATE></BOOK>"),
            0, "",
            kBookHead + R"(\item[]\Book{\AUTHOR{visible[U+0000]more}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{24}{12}{2015}}
)" + kBookTail},
        // A value that ends a sentence, closing quotes after its mark
        // included, says so, and the record's macro sets no second full
        // stop after it; one that ends in a closing bracket does not, nor a
        // bare amount, which the euro sign follows, nor calories, which
        // "kcal" follows, nor a date whose last part does not, nor the
        // description, after which the record prints nothing.
        {"values_that_end_a_sentence",
            Catalog("<BOOK><AUTHOR>Lee Jr.</AUTHOR><TITLE>Say \u201CHi!\u201D</TITLE><GENER>Works (2nd ed.)</GENER>"
                    "<PRICE>Sold out!</PRICE><DATE>2015-24-Dec.</DATE></BOOK>"
                    "<BOOK><AUTHOR>A</AUTHOR><TITLE>\u4F60\u597D\u3002</TITLE><GENER>\u00AB Fin. \u00BB</GENER><PRICE>5.</PRICE>"
                    "<DATE>-24.-</DATE></BOOK>"
                    "<FOOD><NAME>Tea!</NAME><PRICE>3</PRICE><DESCRIPTION>Good.</DESCRIPTION><CALORIES>5!</CALORIES></FOOD>"),
            0, "",
            kFoodHead + R"(\item\Food{\NAME{Tea!\HASSTOP}}{\PRICE{3}}{\DESCRIPTION{Good.}}{\CALORIES{5!}}
)" + kFoodTail + kBookHead
                + R"(\item[]\Book{\AUTHOR{Lee Jr.\HASSTOP}}{\TITLE{Say “Hi!”\HASSTOP}}{\GENER{Works \textnormal{(}2nd ed\textnormal{.)}}})"
                  R"({\PRICEtext{Sold~out!\HASSTOP}}{\DATEtext{24}{Dec.}{2015}}
\item[]\Book{\AUTHOR{A}}{\TITLE{\Cjk{gbsn}{你\BRKz 好。}{[U+4F60]\BRK [U+597D]\BRK [U+3002]}\HASSTOP}})"
                  R"({\GENER{\textnormal{«} Fin\textnormal{.} \textnormal{»}\HASSTOP}}{\PRICE{5.}}{\DATEtext{24.\HASSTOP}{}{}}
)" + kBookTail},
        // A price that names its currency and its size is kept whole where
        // the table takes no more lines so; where its width would wrap other
        // rows, it may break between its words, its amount and its currency
        // together, and its column is narrower.
        {"long_price_kept_whole_where_it_costs_no_line", GardenCatalog(7), 0, "",
            PlantHead({"70.28", "151.85", "20.49", "45.03", "83.75", "72.55"})
                + GardenRows(7, "35,00~zł~(80–100~cm)") + kPlantTail},
        {"long_price_breaks_where_whole_costs_lines", GardenCatalog(8), 0, "",
            PlantHead({"70.18", "151.45", "20.49", "64.73", "64.55", "72.55"})
                + GardenRows(8, "35,00~zł (80–100 cm)") + kPlantTail},
        // A price that names its own currency, or is empty, is printed as
        // written; only a bare amount is followed by the euro sign.
        {"prices_plant",
            Catalog(PriceRows("PLANT", "<COMMON>A</COMMON><BOTANICAL>B</BOTANICAL><ZONE>5</ZONE><LIGHT>L</LIGHT>",
                "<AVAILABILITY>M</AVAILABILITY>")),
            0, "",
            PlantHead({"35.49", "30.36", "18.99", "20.87", "90.02", "39.48"})
                + PricedLines([](int row, const std::string& price) {
                      return std::to_string(row) + R"( & \COMMON{A} & \BOTANICAL{B} & \ZONE{5} & \LIGHT{L} & )" + price
                          + R"( & \AVAILABILITY{M}\\)";
                  })
                + kPlantTail},
        {"prices_food",
            Catalog(PriceRows("FOOD", "<NAME>N</NAME>", "<DESCRIPTION>D</DESCRIPTION><CALORIES>1</CALORIES>")), 0,
            "",
            kFoodHead + PricedLines([](int, const std::string& price) {
                return R"(\item\Food{\NAME{N}}{)" + price + R"(}{\DESCRIPTION{D}}{\CALORIES{1}})";
            }) + kFoodTail},
        {"prices_book",
            Catalog(PriceRows("BOOK", "<AUTHOR>A</AUTHOR><TITLE>T</TITLE><GENER>G</GENER>", "<DATE>2015-24-12</DATE>")),
            0, "",
            kBookHead + PricedLines([](int, const std::string& price) {
                return R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{)" + price + R"(}{\DATE{24}{12}{2015}})";
            }) + kBookTail},
        // Cyrillic and Greek runs in both forms, in every kind of record. A
        // column is sized for the wider form, the placeholders, as far as
        // the line allows, and at least for the letters' longest word.
        {"cyrillic_and_greek_runs",
            Catalog("<PLANT><COMMON>Żółw Черепаха χελώνα</COMMON><BOTANICAL>Testudo</BOTANICAL><ZONE>5</ZONE>"
                    "<LIGHT>Сонце</LIGHT><PRICE>2.50</PRICE><AVAILABILITY>Μάιος</AVAILABILITY></PLANT>"
                    "<FOOD><NAME>Борщ</NAME><PRICE>3 грн</PRICE><DESCRIPTION>Суп</DESCRIPTION><CALORIES>2</CALORIES></FOOD>"
                    "<BOOK><AUTHOR>Ὅμηρος</AUTHOR><TITLE>Ἰλιάς</TITLE><GENER>Эпос</GENER><PRICE>20</PRICE>"
                    "<DATE>2015-24-12</DATE></BOOK>"),
            0, "",
            PlantHead({"191.37", "32.65", "20.49", "85.04", "27.03", "87.38"})
                + R"(1 & \COMMON{Żółw \Cyr{Черепаха}{[U+0427]\BRK [U+0435]\BRK [U+0440]\BRK [U+0435]\BRK [U+043F]\BRK )"
                  R"([U+0430]\BRK [U+0445]\BRK [U+0430]} \Grk{χελώνα}{[U+03C7]\BRK [U+03B5]\BRK [U+03BB]\BRK [U+03CE]\BRK )"
                  R"([U+03BD]\BRK [U+03B1]}} & \BOTANICAL{Testudo} & \ZONE{5} & \LIGHT{\Cyr{Сонце}{[U+0421]\BRK [U+043E]\BRK )"
                  R"([U+043D]\BRK [U+0446]\BRK [U+0435]}} & \PRICE{2.50} & \AVAILABILITY{\Grk{Μάιος}{[U+039C]\BRK )"
                  R"([U+03AC]\BRK [U+03B9]\BRK [U+03BF]\BRK [U+03C2]}}\\
)" + kPlantTail + kFoodHead
                + R"(\item\Food{\NAME{\Cyr{Борщ}{[U+0411]\BRK [U+043E]\BRK [U+0440]\BRK [U+0449]}}}{\PRICEtext{3~)"
                  R"(\Cyr{грн}{[U+0433]\BRK [U+0440]\BRK [U+043D]}}}{\DESCRIPTION{\Cyr{Суп}{[U+0421]\BRK [U+0443]\BRK )"
                  R"([U+043F]}}}{\CALORIES{2}}
)" + kFoodTail + kBookHead
                + R"(\item[]\Book{\AUTHOR{\Grk{\AT{1F4D}{Ὅ}μηρος}{[U+1F4D]\BRK [U+03BC]\BRK [U+03B7]\BRK [U+03C1]\BRK )"
                  R"([U+03BF]\BRK [U+03C2]}}}{\TITLE{\Grk{\AT{1F38}{Ἰ}λιάς}{[U+1F38]\BRK [U+03BB]\BRK [U+03B9]\BRK )"
                  R"([U+03AC]\BRK [U+03C2]}}}{\GENER{\textnormal{\Cyr{Эпос}{[U+042D]\BRK [U+043F]\BRK [U+043E]\BRK )"
                  R"([U+0441]}}}}{\PRICE{20}}{\DATE{24}{12}{2015}}
)" + kBookTail},
        // Chinese and Japanese runs in both forms, in every kind of field:
        // each value in the first family that has all its characters (gbsn,
        // then bsmi, then min), in min wherever a kana stands (a decomposed
        // one too), a character no family has as its placeholder. They
        // break freely between any two characters, never before closing
        // punctuation nor after opening punctuation.
        {"cjk_runs_of_each_family",
            Catalog("<PLANT><COMMON>红楼梦 Red</COMMON><BOTANICAL>紅樓夢 Hong</BOTANICAL><ZONE>五区</ZONE>"
                    "<LIGHT>ひ\u304B\u3099り Sun</LIGHT><PRICE>500円</PRICE><AVAILABILITY>「五月」。</AVAILABILITY></PLANT>"
                    "<FOOD><NAME>绿茶 Tea</NAME><PRICE>3元</PRICE><DESCRIPTION>好喝的茶。Good</DESCRIPTION>"
                    "<CALORIES>二百</CALORIES></FOOD>"
                    "<BOOK><AUTHOR>峠 Pass</AUTHOR><TITLE>ノルウェイの森</TITLE><GENER>小說 Novel</GENER><PRICE>20</PRICE>"
                    "<DATE>2015-24-五月</DATE></BOOK>"
                    "<BOOK><AUTHOR>Lee</AUTHOR><TITLE>红䶵</TITLE><GENER>Roman</GENER><PRICE>20</PRICE>"
                    "<DATE>2015-24-12</DATE></BOOK>"),
            0, "",
            PlantHead({"77.01", "77.99", "62.56", "75.75", "51.73", "98.91"})
                + R"(1 & \COMMON{\Cjk{gbsn}{红\BRKz 楼\BRKz 梦}{[U+7EA2]\BRK [U+697C]\BRK [U+68A6]} Red} & )"
                  R"(\BOTANICAL{\Cjk{bsmi}{紅\BRKz 樓\BRKz 夢}{[U+7D05]\BRK [U+6A13]\BRK [U+5922]} Hong} & )"
                  R"(\ZONEtext{\Cjk{gbsn}{五\BRKz 区}{[U+4E94]\BRK [U+533A]}} & )"
                  R"(\LIGHT{\Cjk{min}{ひ\BRKz が\BRKz り}{[U+3072]\BRK [U+304C]\BRK [U+308A]} Sun} & )"
                  R"(\PRICEtext{500\Cjk{min}{円}{[U+5186]}} & )"
                  R"(\AVAILABILITY{\Cjk{gbsn}{「五\BRKz 月」。}{[U+300C]\BRK [U+4E94]\BRK [U+6708]\BRK [U+300D]\BRK [U+3002]}}\\
)" + kPlantTail + kFoodHead
                + R"(\item\Food{\NAME{\Cjk{gbsn}{绿\BRKz 茶}{[U+7EFF]\BRK [U+8336]} Tea}}{\PRICEtext{3\Cjk{gbsn}{元}{[U+5143]}}})"
                  R"({\DESCRIPTION{\Cjk{gbsn}{好\BRKz 喝\BRKz 的\BRKz 茶。}{[U+597D]\BRK [U+559D]\BRK [U+7684]\BRK )"
                  R"([U+8336]\BRK [U+3002]}Good}}{\CALORIES{\Cjk{gbsn}{二\BRKz 百}{[U+4E8C]\BRK [U+767E]}}}
)" + kFoodTail + kBookHead
                + R"(\item[]\Book{\AUTHOR{\Cjk{min}{峠}{[U+5CE0]} Pass}}{\TITLE{\Cjk{min}{ノ\BRKz ル\BRKz ウェ\BRKz イ\BRKz )"
                  R"(の\BRKz 森}{[U+30CE]\BRK [U+30EB]\BRK [U+30A6]\BRK [U+30A7]\BRK [U+30A4]\BRK [U+306E]\BRK )"
                  R"([U+68EE]}}}{\GENER{\textnormal{\Cjk{bsmi}{小\BRKz 說}{[U+5C0F]\BRK [U+8AAA]}} Novel}}{\PRICE{20}})"
                  R"({\DATEtext{24}{\Cjk{gbsn}{五\BRKz 月}{[U+4E94]\BRK [U+6708]}}{2015}}
\item[]\Book{\AUTHOR{Lee}}{\TITLE{\Cjk{gbsn}{红}{[U+7EA2]}\BRKz \Script{䶵}{[U+4DB5]}}}{\GENER{Roman}}{\PRICE{20}})"
                  R"({\DATE{24}{12}{2015}}
)" + kBookTail},
        // Vietnamese letters that T1 lacks are written in both forms, in
        // every field kind and the genre; those T1 has (ò, á, đ) stay as
        // they are.
        {"vietnamese_runs",
            Catalog("<PLANT><COMMON>Rau thơm</COMMON><BOTANICAL>Ngò gai</BOTANICAL><ZONE>Cả năm</ZONE>"
                    "<LIGHT>Nửa bóng</LIGHT><PRICE>15.000 ₫</PRICE><AVAILABILITY>Tháng Tư</AVAILABILITY></PLANT>"
                    "<FOOD><NAME>Phở bò</NAME><PRICE>40.000 đồng</PRICE><DESCRIPTION>Nước dùng hầm xương</DESCRIPTION>"
                    "<CALORIES>450</CALORIES></FOOD>"
                    "<BOOK><AUTHOR>Nguyễn Du</AUTHOR><TITLE>Truyện Kiều</TITLE><GENER>Tiểu thuyết</GENER>"
                    "<PRICE>20</PRICE><DATE>2015-24-12</DATE></BOOK>"),
            0, "",
            PlantHead({"75.60", "33.12", "78.55", "77.44", "34.49", "75.10"})
                + R"(1 & \COMMON{Rau th\Viet{ơ}{[U+01A1]}m} & \BOTANICAL{Ngò gai} & \ZONEtext{C\Viet{ả}{[U+1EA3]} năm} & )"
                  R"(\LIGHT{N\Viet{ử}{[U+1EED]}a bóng} & \PRICEtext{15.000~₫} & \AVAILABILITY{Tháng T\Viet{ư}{[U+01B0]}}\\
)" + kPlantTail + kFoodHead
                + R"(\item\Food{\NAME{Ph\Viet{ở}{[U+1EDF]} bò}}{\PRICEtext{40.000~đ\Viet{ồ}{[U+1ED3]}ng}}{\DESCRIPTION{)"
                  R"(N\Viet{ướ}{[U+01B0]\BRK [U+1EDB]}c dùng h\Viet{ầ}{[U+1EA7]}m x\Viet{ươ}{[U+01B0]\BRK [U+01A1]}ng}})"
                  R"({\CALORIES{450}}
)" + kFoodTail + kBookHead
                + R"(\item[]\Book{\AUTHOR{Nguy\Viet{ễ}{[U+1EC5]}n Du}}{\TITLE{Truy\Viet{ệ}{[U+1EC7]}n Ki\Viet{ề}{[U+1EC1]}u}})"
                  R"({\GENER{Ti\textnormal{\Viet{ể}{[U+1EC3]}}u thuy\textnormal{\Viet{ế}{[U+1EBF]}}t}}{\PRICE{20}})"
                  R"({\DATE{24}{12}{2015}}
)" + kBookTail},
        // Pasted symbols print as themselves, those whose glyphs read back as
        // another wrapped in the span that says what they are: relations,
        // operators and arrows; stars, suits and shapes; the vulgar fractions
        // and the degree Fahrenheit.
        {"symbols_relations_operators_arrows",
            Catalog("<FOOD><NAME>Sun ≥ 8 h, pH ≈ 4</NAME><PRICE>3</PRICE>"
                    "<DESCRIPTION>≤ ≠ ∞ √ ∓ ≡ ∼ ∈ ∉ ∅ ∆ ∑ ⇒ ⇔</DESCRIPTION><CALORIES>2</CALORIES></FOOD>"),
            0, "",
            kFoodHead
                + R"(\item\Food{\NAME{Sun ≥ 8 h, pH ≈ 4}}{\PRICE{3}}{\DESCRIPTION{≤ \AT{2260}{≠} ∞ \AT{221A}{√} \AT{2213}{∓} ≡ ∼ )"
                  R"(∈ \AT{2209}{∉} ∅ ∆ \AT{2211}{∑} ⇒ ⇔}}{\CALORIES{2}}
)" + kFoodTail},
        {"symbols_stars_suits_shapes",
            Catalog("<FOOD><NAME>★ ☆ Hearts ♥</NAME><PRICE>3</PRICE><DESCRIPTION>♦ ♣ ♠ ■ □ ● ◆ ⌀ 5 cm</DESCRIPTION>"
                    "<CALORIES>2</CALORIES></FOOD>"),
            0, "",
            kFoodHead
                + R"(\item\Food{\NAME{★ \AT{2606}{☆} Hearts ♥}}{\PRICE{3}}{\DESCRIPTION{♦ ♣ ♠ ■ □ ● ◆ \AT{2300}{⌀} 5 cm}})"
                  R"({\CALORIES{2}}
)" + kFoodTail},
        {"symbols_fractions_and_fahrenheit",
            Catalog("<FOOD><NAME>⅓ cup</NAME><PRICE>3</PRICE><DESCRIPTION>⅐ ⅑ ⅒ ⅓ ⅔ ⅕ ⅖ ⅗ ⅘ ⅙ ⅚ ⅛ ⅜ ⅝ ⅞, at 40 ℉</DESCRIPTION>"
                    "<CALORIES>2</CALORIES></FOOD>"),
            0, "",
            kFoodHead
                + R"(\item\Food{\NAME{\AT{2153}{⅓} cup}}{\PRICE{3}}{\DESCRIPTION{\AT{2150}{⅐} \AT{2151}{⅑} \AT{2152}{⅒} )"
                  R"(\AT{2153}{⅓} \AT{2154}{⅔} \AT{2155}{⅕} \AT{2156}{⅖} \AT{2157}{⅗} \AT{2158}{⅘} \AT{2159}{⅙} )"
                  R"(\AT{215A}{⅚} \AT{215B}{⅛} \AT{215C}{⅜} \AT{215D}{⅝} \AT{215E}{⅞}, at 40 \AT{2109}{℉}}}{\CALORIES{2}}
)" + kFoodTail},
        // Zones and months that are no whole number in range are printed as
        // written, through macros that do not read them as numbers.
        {"zone_and_month_that_are_not_numbers",
            Catalog("<PLANT><COMMON>A</COMMON><BOTANICAL>B</BOTANICAL><ZONE>Annual</ZONE><LIGHT>L</LIGHT>"
                    "<PRICE>1</PRICE><AVAILABILITY>M</AVAILABILITY></PLANT>"
                    "<PLANT><COMMON>A</COMMON><BOTANICAL>B</BOTANICAL><ZONE> 3999\n</ZONE><LIGHT>L</LIGHT>"
                    "<PRICE>1</PRICE><AVAILABILITY>M</AVAILABILITY></PLANT>"
                    "<BOOK><AUTHOR>A</AUTHOR><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE><DATE>2015-24-Dec</DATE>"
                    "</BOOK><BOOK><AUTHOR>A</AUTHOR><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE>"
                    "<DATE>2015-24-13</DATE></BOOK>"),
            0, "",
            PlantHead({"35.49", "30.36", "58.98", "20.87", "20.14", "39.48"}) + R"(1 & \COMMON{A} & \BOTANICAL{B} & \ZONEtext{Annual} & \LIGHT{L} & \PRICE{1} & \AVAILABILITY{M}\\
2 & \COMMON{A} & \BOTANICAL{B} & \ZONE{3999} & \LIGHT{L} & \PRICE{1} & \AVAILABILITY{M}\\
)" + kPlantTail + kBookHead
                + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{24}{Dec}{2015}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{24}{13}{2015}}
)" + kBookTail},
        // Pretty-printed XML: a zone on a line of its own is still a number,
        // written as the number alone.
        {"zone_written_over_several_lines",
            Catalog("<PLANT>\n  <COMMON>Mint</COMMON>\n  <BOTANICAL>M</BOTANICAL>\n  <ZONE>\n    5\n  </ZONE>\n"
                    "  <LIGHT>Sun</LIGHT>\n  <PRICE>1</PRICE>\n  <AVAILABILITY>May</AVAILABILITY>\n</PLANT>"),
            0, "",
            kLabelPlantHead + "1 & \\COMMON{Mint} & \\BOTANICAL{M} & \\ZONE{5} & \\LIGHT{Sun} & \\PRICE{1} & "
                         "\\AVAILABILITY{May}\\\\\n" + kPlantTail},
        {"latex_special_characters_escaped",
            Catalog(R"(<PLANT><COMMON>Fish &amp; Chips</COMMON><BOTANICAL>\input{/etc/hostname}</BOTANICAL>)"
                    "<ZONE>100% #1_a</ZONE><LIGHT>~^&lt;&gt;|</LIGHT><PRICE>$2.44</PRICE>"
                    "<AVAILABILITY>&unknown; &#x105;&#322;</AVAILABILITY></PLANT>"),
            0, "",
            PlantHead({"53.96", "93.22", "55.96", "27.50", "21.99", "57.01"})
                + R"(1 & \COMMON{Fish \& Chips} & \BOTANICAL{\mbox{\textbackslash}input\{/etc/hostname\}} & )"
                  R"(\ZONEtext{100\% \#1\_a} & \LIGHT{\texttt{\char126}\texttt{\char94}\mbox{\textless})"
                  R"(\mbox{\textgreater}\mbox{\textbar}} & \PRICEtext{\$2.44} & )"
                  "\\AVAILABILITY{\\&unknown; \xC4\x85\xC5\x82}\\\\\n"
                + kPlantTail},

        // Foods: the worked list; a missing field keeps its argument position.
        {"food_worked_example",
            Catalog("<FOOD><NAME>Apple pie</NAME><PRICE>4.50</PRICE><DESCRIPTION>Baked</DESCRIPTION>"
                    "<CALORIES>320</CALORIES></FOOD>\n"
                    "<FOOD><CALORIES>2</CALORIES><NAME>Tea</NAME><DESCRIPTION>Green</DESCRIPTION></FOOD>"),
            0, "Parser Error 8",
            kFoodHead + R"(\item\Food{\NAME{Apple pie}}{\PRICE{4.50}}{\DESCRIPTION{Baked}}{\CALORIES{320}}
)"
                + R"(\item\Food{\NAME{Tea}}{}{\DESCRIPTION{Green}}{\CALORIES{2}}
)" + kFoodTail},
        {"food_without_fields_then_unknown_child", Catalog("<FOOD/><NOTE/>"), 0,
            "Parser Error 7Parser Error 8Parser Error 9Parser Error 10unknown type: NOTE\n",
            kFoodHead + R"(\item\Food{}{}{}{}
)" + kFoodTail},
        {"food_miscased_and_duplicated_fields",
            Catalog("<FOOD><Name>No</Name><PRICE>3</PRICE><PRICE>4</PRICE><DESCRIPTION>Green</DESCRIPTION>"
                    "<CALORIES>2</CALORIES></FOOD>"),
            0, "Parser Error 7",
            kFoodHead + R"(\item\Food{}{\PRICE{3}}{\DESCRIPTION{Green}}{\CALORIES{2}}
)" + kFoodTail},
        {"food_description_with_blank_line",
            Catalog("<FOOD><NAME>Soup</NAME><PRICE>5</PRICE><DESCRIPTION>Hot.\r\n  \r\n\tServed daily.\n"
                    "Fresh</DESCRIPTION><CALORIES>90</CALORIES></FOOD>"),
            0, "",
            kFoodHead
                + R"(\item\Food{\NAME{Soup}}{\PRICE{5}}{\DESCRIPTION{Hot.
Served daily.
Fresh}}{\CALORIES{90}}
)"
                + kFoodTail},

        // Old Mac line ends: LF then a lone CR is two line breaks, closed up
        // to one, at the end of the value too.
        {"food_description_with_old_mac_line_ends",
            Catalog("<FOOD><NAME>Soup</NAME><PRICE>5</PRICE><DESCRIPTION>Hot.\n\rServed daily.\n\r</DESCRIPTION>"
                    "<CALORIES>90</CALORIES></FOOD>"),
            0, "",
            kFoodHead + "\\item\\Food{\\NAME{Soup}}{\\PRICE{5}}{\\DESCRIPTION{Hot.\nServed daily.\n}}{\\CALORIES{90}}\n"
                + kFoodTail},

        // Books: the worked list; a missing field keeps its argument position,
        // the date is split and reordered for \DATE.
        {"book_worked_example",
            Catalog(
                "<BOOK><AUTHOR>A. Writer</AUTHOR><TITLE>Gardens</TITLE><GENER>Botany</GENER><PRICE>25</PRICE>"
                "<DATE>2015-24-12</DATE></BOOK>\n"
                "<BOOK><DATE>2016</DATE><AUTHOR>B. Reader</AUTHOR><TITLE>Roses</TITLE><GENER>Botany</GENER></BOOK>"),
            0, "Parser Error 14date error 1",
            kBookHead
                + R"(\item[]\Book{\AUTHOR{A. )"
                  R"(Writer}}{\TITLE{Gardens}}{\GENER{Botany}}{\PRICE{25}}{\DATE{24}{12}{2015}}
)"
                  R"(\item[]\Book{\AUTHOR{B. Reader}}{\TITLE{Roses}}{\GENER{Botany}}{}{\DATEtext{}{}{2016}}
)"
                + kBookTail},
        {"book_without_fields", Catalog("<BOOK/>"), 0,
            "Parser Error 11Parser Error 12Parser Error 13Parser Error 14Parser Error 14",
            kBookHead + R"(\item[]\Book{}{}{}{}{}
)" + kBookTail},
        {"book_without_price_and_date_miscased_genre",
            Catalog("<BOOK><AUTHOR>Ann Lee</AUTHOR><TITLE>Roses</TITLE><GENRE>Botany</GENRE></BOOK>"), 0,
            "Parser Error 13Parser Error 14Parser Error 14",
            kBookHead + R"(\item[]\Book{\AUTHOR{Ann Lee}}{\TITLE{Roses}}{}{}{}
)" + kBookTail},
        {"book_date_with_one_hyphen_and_a_one_digit_day",
            Catalog("<BOOK><AUTHOR>A</AUTHOR><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE><DATE>2015-5</DATE></BOOK>"),
            0, "date error 2",
            kBookHead + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{5}{}{2015}}
)" + kBookTail},
        {"book_second_date_ignored",
            Catalog("<BOOK><DATE>2015-24-12</DATE><DATE>bad</DATE><AUTHOR>Ann Lee</AUTHOR><TITLE>Roses</TITLE>"
                    "<GENER>Botany</GENER><PRICE>20</PRICE></BOOK>"),
            0, "", kBookHead + kRosesItem + kBookTail},
        {"book_date_parts_escaped",
            Catalog("<BOOK><AUTHOR>A</AUTHOR><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE>"
                    "<DATE>20$5-2%-1_</DATE></BOOK>"),
            0, "",
            kBookHead + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{2\%}{1\_}{20\$5}}
)"
                + kBookTail},

        // Sections always come plants, foods, books, each holding its records in
        // document order, whatever the order in the file.
        {"kinds_interleaved", Catalog(kRoses + kTea + kMint + "<FOOD><NAME>Pie</NAME></FOOD>" + kRoses + kMint + kTea),
            0, "Parser Error 8Parser Error 9Parser Error 10",
            kPlantHead + "1" + kMintRow + "2" + kMintRow + kPlantTail + kFoodHead + kTeaItem
                + R"(\item\Food{\NAME{Pie}}{}{}{}
)" + kTeaItem + kFoodTail + kBookHead + kRosesItem + kRosesItem
                + kBookTail},
        {"foods_and_books_without_plants", Catalog(kRoses + kTea), 0, "",
            kFoodHead + kTeaItem + kFoodTail + kBookHead + kRosesItem + kBookTail},

        // Other encodings are read as UTF-8 text; declared entities print
        // their text, markup read as markup, undeclared and external ones
        // stay as written.
        {"utf16be_catalog_with_lone_surrogate_and_nul",
            Replaced(Encoded("\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + Catalog("<FOOD><NAME>Żur|</NAME></FOOD>"),
                         "UTF-16BE"),
                Encoded("|", "UTF-16BE"), std::string("\xDC\x00\x00\x00", 4)),
            0, "Parser Error 8Parser Error 9Parser Error 10",
            kFoodHead + "\\item\\Food{\\NAME{Żur[U+DC00][U+0000]}}{}{}{}\n" + kFoodTail},
        {"declared_entities",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE CATALOG [\n<!ENTITY shop \"Ogród &amp; &#x17B;ur\">\n"
            "<!ENTITY two \"&shop;+&shop;\">\n<!ENTITY ext SYSTEM \"ext.xml\">\n<!ENTITY mk \"<b>x</b>\">\n]>\n"
                + Catalog("<FOOD><NAME>&two;</NAME><PRICE>&ext;</PRICE><DESCRIPTION>&mk; &nbsp;</DESCRIPTION>"
                          "<CALORIES><![CDATA[&shop;]]></CALORIES></FOOD>"),
            0, "",
            kFoodHead + R"(\item\Food{\NAME{Ogród \& Żur+Ogród \& Żur}}{\PRICEtext{\&ext;}}{\DESCRIPTION{x \&nbsp;}})"
                        R"({\CALORIES{\&shop;}}
)" + kFoodTail},
        // The internal subset ends at its first "]" outside quoted literals,
        // comments and processing instructions; a quoted ">" does not end
        // the declaration either.
        {"doctype_brackets_in_literals_comments_and_instructions",
            "<!DOCTYPE CATALOG [<!ENTITY rsqb \"]\"><!ENTITY x '[[x]'><!-- ]] --><?pi ] ?>"
            "<!ATTLIST CATALOG a CDATA \"]>\">]>\n"
                + Catalog("<FOOD><NAME>&rsqb;&x;</NAME></FOOD>"),
            0, "Parser Error 8Parser Error 9Parser Error 10",
            kFoodHead + "\\item\\Food{\\NAME{][[x]}}{}{}{}\n" + kFoodTail},
        {"doctype_brackets_with_nothing_to_expand",
            "<!DOCTYPE CATALOG SYSTEM \"a]b>\" [<!-- ] --><!ENTITY e SYSTEM \"x]\">]>\n" + Catalog(kTea), 0, "",
            kFoodHead + kTeaItem + kFoodTail},
        // After a parse error the rest is echoed in UTF-8, its references
        // as written.
        {"windows_1250_parse_error_echoes_utf8",
            Encoded("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<!DOCTYPE CATALOG [<!ENTITY z \"źdźbło\">]>\n"
                    "<CATALOG><FOOD><NAME>&z; łąka</NAME></FOOD></CATALOG>\nżółw &z; łąka\n",
                "WINDOWS-1250"),
            1, "|expected <|żółw &z; łąka\nUnable to open SampleTest.xml", ""},
    };
    return cases;
}

#endif
