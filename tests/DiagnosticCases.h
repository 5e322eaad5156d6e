#ifndef TESTS_DIAGNOSTICCASES_H
#define TESTS_DIAGNOSTICCASES_H

// Catalogs with a problem, each with the exact standard error it must give
// beside its standard output, status and document. The end-to-end tests run
// them, and they seed the fuzz target's corpus.

#include <optional>
#include <string>
#include <vector>

#include "ConversionCases.h"
#include "Repeat.h"

struct DiagnosticCase {
    const char* name;
    std::string input;
    int status;
    std::string out;
    std::string err;
    std::optional<std::string> body;  // wynik.tex's body; none when it stays as it was
};

inline const std::string kAt = "SampleTest.xml:";
inline const std::string kEmptyFood = kFoodHead + "\\item\\Food{}{}{}{}\n" + kFoodTail;
inline const std::string kDateHint = "; dates are written YEAR-DAY-MONTH, such as 2015-24-12";

// A book with the given DATE text and all its other fields.
inline std::string BookDated(const std::string& date)
{
    return "<BOOK><AUTHOR>A</AUTHOR><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE><DATE>" + date + "</DATE></BOOK>";
}

inline const std::vector<DiagnosticCase>& DiagnosticCases()
{
    static const std::vector<DiagnosticCase> cases = {
        // ---- The root ----
        {"root_missing_in_empty_file", "", kWrongRoot, "",
            "SampleTest.xml: error: the file is empty; it must hold the element <CATALOG>\n", std::nullopt},
        {"root_missing_in_blank_lines", "\n\n \t\n<!-- nothing -->\n", kWrongRoot, "",
            "SampleTest.xml: error: the file holds no element; it must hold the element <CATALOG>\n", std::nullopt},
        {"root_in_lower_case", "<?xml version=\"1.0\"?>\n<catalog></catalog>", kWrongRoot, "",
            kAt + "2:1: error: the root element is <catalog>, but it must be <CATALOG> (case matters)\n", std::nullopt},
        {"root_other_with_catalog_inside", "<DATA>\n  <CATALOG/>\n</DATA>", kWrongRoot, "",
            kAt + "1:1: error: the root element is <DATA>, but it must be <CATALOG>\n" + kAt
                + "2:3: note: <CATALOG> stands here, inside it: make it the first element\n",
            std::nullopt},
        {"root_after_another_element", "<PLANTS/> <CATALOG></CATALOG>", kWrongRoot, "",
            kAt + "1:1: error: the root element is <PLANTS>, but it must be <CATALOG>\n" + kAt
                + "1:11: note: <CATALOG> stands here, after it: make it the first element\n",
            std::nullopt},
        {"root_after_cdata", "\n <![CDATA[x]]><CATALOG/>", kWrongRoot, "",
            kAt + "2:2: error: the file starts with a CDATA section, but its first node must be the element <CATALOG>\n",
            std::nullopt},

        // ---- Parse errors: the place, the source line and a caret ----
        {"parse_tag_not_ended_after_a_tab", "<CATALOG>\n\t<FOOD/ >\n</CATALOG>", 1,
            "|expected >| >\n</CATALOG>Unable to open SampleTest.xml",
            kAt + "2:8: error: expected \">\" to end the tag [expected >]\n\t<FOOD/ >\n\t      ^\n", std::nullopt},
        {"parse_end_inside_an_element", "<CATALOG>\n  <PLANT>\n    <COMMON>Mint</COMMON>\n", 1,
            "|unexpected end of data|Unable to open SampleTest.xml",
            kAt + "4:1: error: the file ends before its markup is complete [unexpected end of data]\n\n^\n" + kAt
                + "2:3: note: <PLANT> opened here is never closed\n",
            std::nullopt},
        {"parse_counts_characters_not_bytes", "<CATALOG>\n<FOOD><NAME>Żółw</NAME>x<</FOOD></CATALOG>", 1,
            "|expected >|FOOD></CATALOG>Unable to open SampleTest.xml",
            kAt + "2:25: error: a < in text must be written &lt; [expected >]\n"
                  "<FOOD><NAME>Żółw</NAME>x<</FOOD></CATALOG>\n                        ^\n",
            std::nullopt},
        {"parse_text_after_root_on_crlf_lines", "<CATALOG>\r\n</CATALOG>\r\nx\r\n", 1,
            "|expected <|x\r\nUnable to open SampleTest.xml",
            kAt + "3:1: error: text outside the root element: only markup may stand there [expected <]\nx\n^\n",
            std::nullopt},
        // Refused before the parse: the declaration that names an unknown
        // encoding, the reference whose entities cannot be expanded.
        {"refused_unknown_encoding", "<?xml version=\"1.0\" encoding=\"x-unknown-9\"?>\n<CATALOG/>", 1,
            "|unknown encoding x-unknown-9|<?xml version=\"1.0\" encoding=\"x-unknown-9\"?>\n<CATALOG/>Unable to open "
            "SampleTest.xml",
            kAt + "1:1: error: the declared encoding is not one iconv can convert; save the catalog as UTF-8, or "
                  "declare one such as windows-1250 or ISO-8859-2 [unknown encoding x-unknown-9]\n"
                  "<?xml version=\"1.0\" encoding=\"x-unknown-9\"?>\n^\n",
            std::nullopt},
        {"refused_recursive_entity",
            "<!DOCTYPE CATALOG [<!ENTITY a \"&a;\">]>\n<CATALOG>\n<FOOD><NAME>x &a;</NAME></FOOD></CATALOG>", 1,
            "|entity &a; refers to itself|&a;</NAME></FOOD></CATALOG>Unable to open SampleTest.xml",
            kAt + "3:15: error: the catalog's declared entities cannot be expanded; nothing is converted [entity &a; "
                  "refers to itself]\n<FOOD><NAME>x &a;</NAME></FOOD></CATALOG>\n              ^\n",
            std::nullopt},
        {"parse_nested_too_deep_on_a_long_line", Repeat("<a>", 300), 1,
            "|elements nested deeper than 256 levels|" + Repeat("<a>", 44) + "Unable to open SampleTest.xml",
            kAt + "1:769: error: elements are nested deeper than 256 levels here; a catalog needs 4 [elements nested "
                  "deeper than 256 levels]\n..." + Repeat("<a>", 20) + "<a>" + Repeat("<a>", 19) + "...\n"
                + std::string(63, ' ') + "^\n",
            std::nullopt},

        // ---- Records ----
        {"missing_field_same_letters_in_other_case", "<CATALOG>\n<FOOD><name>Tea</name></FOOD>\n</CATALOG>\n", 0,
            "Parser Error 7Parser Error 8Parser Error 9Parser Error 10",
            kAt + "2:1: warning: FOOD 1 has no NAME; its place is left empty [Parser Error 7]\n" + kAt
                + "2:7: note: it has <name>: did you mean <NAME>?\n" + kAt
                + "2:1: warning: FOOD 1 has no PRICE; its place is left empty [Parser Error 8]\n" + kAt
                + "2:1: warning: FOOD 1 has no DESCRIPTION; its place is left empty [Parser Error 9]\n" + kAt
                + "2:1: warning: FOOD 1 has no CALORIES; its place is left empty [Parser Error 10]\n"
                + "wynik.tex: 0 plants, 1 food, 0 books; 4 warnings\n",
            kEmptyFood},
        {"missing_field_letters_changed_or_swapped",
            Catalog(kMint + "\n<PLANT>\n<COMON>Mint</COMON><BOTANICAL/><ZONE/><LIGHT/><PRICE/><AVAILABILITY/></PLANT>\n"
                "<BOOK><AUTHOR>A</AUTHOR><TITLE>T</TITLE><GENRE>G</GENRE><NAME>N</NAME><PRICE>1</PRICE>"
                "<DATE>2015-24-12</DATE></BOOK>"),
            0, "Parser Error 1Parser Error 13",
            kAt + "3:1: warning: PLANT 2 has no COMMON; its cell is left empty [Parser Error 1]\n" + kAt
                + "4:1: note: it has <COMON>: did you mean <COMMON>?\n" + kAt
                + "5:1: warning: BOOK 1 has no GENER; its place is left empty [Parser Error 13]\n" + kAt
                + "5:41: note: it has <GENRE>: did you mean <GENER>?\n"
                + "wynik.tex: 2 plants, 0 foods, 1 book; 2 warnings\n",
            kPlantHead + "1" + kMintRow + R"(2 &  & \BOTANICAL{} & \ZONEtext{} & \LIGHT{} & \PRICEtext{} & \AVAILABILITY{}\\
)" + kPlantTail + kBookHead
                + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{}{\PRICE{1}}{\DATE{24}{12}{2015}}
)" + kBookTail},
        {"missing_field_with_nothing_close", Catalog("<FOOD><NAME>Tea</NAME><PRICE>3</PRICE><DESCRIPTION>Green"
                                                     "</DESCRIPTION><KCAL>2</KCAL></FOOD>"),
            0, "Parser Error 10",
            kAt + "2:1: warning: FOOD 1 has no CALORIES; its place is left empty [Parser Error 10]\n"
                + "wynik.tex: 0 plants, 1 food, 0 books; 1 warning\n",
            kFoodHead + "\\item\\Food{\\NAME{Tea}}{\\PRICE{3}}{\\DESCRIPTION{Green}}{}\n" + kFoodTail},
        {"field_given_twice", Catalog("<FOOD><NAME>Tea</NAME><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION>"
                                      "<CALORIES>2</CALORIES>\n  <NAME>Coffee</NAME></FOOD>"),
            0, "",
            kAt + "3:3: warning: FOOD 1 has <NAME> twice; this one is left out\n" + kAt
                + "2:7: note: the first, which is used, is here\n"
                + "wynik.tex: 0 plants, 1 food, 0 books; 1 warning\n",
            kFoodHead + kTeaItem + kFoodTail},
        {"children_that_are_no_records", Catalog("<NOTE/>\n  stray text  \n<![CDATA[c]]><Plant/>"), 0,
            "unknown type: NOTE\nunknown type: \nunknown type: \nunknown type: Plant\n",
            kAt + "2:1: warning: <NOTE> is not a record: a child of <CATALOG> is <PLANT>, <FOOD> or <BOOK> (upper case); "
                  "it is left out [unknown type]\n"
                + kAt + "3:3: warning: text directly in <CATALOG> is no record: \"stray text  \"; it is left out [unknown type]\n"
                + kAt + "4:1: warning: a CDATA section directly in <CATALOG> is no record; it is left out [unknown type]\n"
                + kAt + "4:14: warning: <Plant> is not a record: a child of <CATALOG> is <PLANT>, <FOOD> or <BOOK> "
                        "(upper case); it is left out [unknown type]\n"
                + "wynik.tex: 0 plants, 0 foods, 0 books; 4 warnings\n",
            ""},

        // ---- Dates ----
        {"dates_not_year_day_month",
            Catalog(BookDated("2000-12-31") + "\n" + BookDated("2015") + "\n" + BookDated("2015-24") + "\n"
                + BookDated("2015-45-Dec") + "\n" + BookDated("2015-31-12")),
            0, "date error 1date error 2",
            kAt + "2:73: warning: BOOK 1 has DATE \"2000-12-31\": \"31\" is no month" + kDateHint + "\n" + kAt
                + "3:73: warning: BOOK 2 has DATE \"2015\": it has no hyphen" + kDateHint + " [date error 1]\n" + kAt
                + "4:73: warning: BOOK 3 has DATE \"2015-24\": it has one hyphen only" + kDateHint + " [date error 2]\n"
                + kAt + "5:73: warning: BOOK 4 has DATE \"2015-45-Dec\": \"Dec\" is no month and no month has a day 45"
                + kDateHint + "\n" + "wynik.tex: 0 plants, 0 foods, 5 books; 4 warnings\n",
            kBookHead + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{12}{31}{2000}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{}{}{2015}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{24}{}{2015}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{45}{Dec}{2015}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{31}{12}{2015}}
)" + kBookTail},

        // ---- Entities, encodings, later elements ----
        {"undeclared_entities", Catalog("<FOOD><NAME>caf&eacute; &amp; &nbsp;</NAME></FOOD>"), 0,
            "Parser Error 8Parser Error 9Parser Error 10",
            kAt + "2:1: warning: FOOD 1 has no PRICE; its place is left empty [Parser Error 8]\n" + kAt
                + "2:1: warning: FOOD 1 has no DESCRIPTION; its place is left empty [Parser Error 9]\n" + kAt
                + "2:1: warning: FOOD 1 has no CALORIES; its place is left empty [Parser Error 10]\n" + kAt
                + "2:16: warning: the entity &eacute; is not declared; it is printed as written\n" + kAt
                + "2:31: warning: the entity &nbsp; is not declared; it is printed as written\n"
                + "wynik.tex: 0 plants, 1 food, 0 books; 5 warnings\n",
            kFoodHead + "\\item\\Food{\\NAME{caf\\&eacute; \\& \\&nbsp;}}{}{}{}\n" + kFoodTail},
        {"byte_that_is_not_utf8_without_declaration",
            "<CATALOG>\n<BOOK><AUTHOR>\xAF" "eromski</AUTHOR><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE>"
            "<DATE>2015-24-12</DATE></BOOK>\n</CATALOG>",
            0, "",
            kAt + "2:15: warning: byte 0xAF is not UTF-8 and prints as [0xAF]; if the catalog is in another encoding, "
                  "declare it in its first line, for instance <?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                  "wynik.tex: 0 plants, 0 foods, 1 book; 1 warning\n",
            kBookHead + R"(\item[]\Book{\AUTHOR{[0xAF]eromski}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{24}{12}{2015}}
)" + kBookTail},
        {"utf16_declared_on_single_bytes", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<CATALOG></CATALOG>", 0, "",
            kAt + "1:31: warning: the declaration says UTF-16, but the file is written in single bytes; it is read as "
                  "UTF-8\nwynik.tex: 0 plants, 0 foods, 0 books; 1 warning\n",
            ""},
        {"elements_after_the_root", "<CATALOG></CATALOG>\n<CATALOG/><!-- c --><NOTE/>", 0, "",
            kAt + "2:1: warning: <CATALOG> after the root element is left out: only the first element, <CATALOG>, is "
                  "read\n"
                + kAt + "2:21: warning: <NOTE> after the root element is left out: only the first element, <CATALOG>, "
                        "is read\nwynik.tex: 0 plants, 0 foods, 0 books; 2 warnings\n",
            ""},
        {"clean_catalog_says_nothing", Catalog(kMint + kTea + kRoses), 0, "", "",
            kPlantHead + "1" + kMintRow + kPlantTail + kFoodHead + kTeaItem + kFoodTail + kBookHead + kRosesItem
                + kBookTail},
    };
    return cases;
}

#endif
