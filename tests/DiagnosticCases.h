#ifndef TESTS_DIAGNOSTICCASES_H
#define TESTS_DIAGNOSTICCASES_H

// Catalogs with a problem, each with the exact standard error it must give
// beside its standard output, status and document. The end-to-end tests run
// them, and they seed the fuzz target's corpus.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ConversionCases.h"
#include "Encoded.h"
#include "Repeat.h"

struct DiagnosticCase {
    const char* name;
    std::string input;
    int status;
    std::string out;
    std::string err;
    std::optional<std::string> body;  // wynik.tex's body; none when it stays as it was
    std::vector<std::string> args = {};  // given to the converter
    std::vector<std::string> beside = {};  // files made beside the catalog, holding the same
};

inline const std::string kAt = "SampleTest.xml:";
inline const std::string kEmptyFood = kFoodHead + "\\item\\Food{}{}{}{}\n" + kFoodTail;
inline const std::string kDateHint = "; dates are written YEAR-DAY-MONTH, such as 2015-24-12";

// A book with the given DATE text and all its other fields.
inline std::string BookDated(const std::string& date)
{
    return "<BOOK><AUTHOR>A</AUTHOR><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE><DATE>" + date + "</DATE></BOOK>";
}

// A value holding `bytes`, a lead whose second byte is out of its range,
// before a parse error: the warning names the lead at its column, and the
// error's column counts each of the bytes as one character.
inline DiagnosticCase Utf8SecondByteOutOfRange(const char* name, const std::string& bytes)
{
    char lead[8];
    std::snprintf(lead, sizeof lead, "0x%02X", static_cast<unsigned char>(bytes[0]));
    const std::string line = "<FOOD><NAME>a" + bytes + "b</NAME><PRICE x></FOOD>";
    const std::size_t column = 13 + bytes.size() + 17;  // the ">" after "x"
    return {name, Catalog(line), 1,
        "|expected =|></FOOD>\n</CATALOG>\nUnable to open SampleTest.xml",
        kAt + "2:14: warning: byte " + lead + " is not UTF-8 and prints as [" + lead
            + "]; if the catalog is in another encoding, declare it in its first line, for instance <?xml "
              "version=\"1.0\" encoding=\"windows-1250\"?>\n"
            + kAt + "2:" + std::to_string(column) + ": error: expected \"=\" after the attribute's name [expected =]\n"
            + line + "\n" + std::string(column - 1, ' ') + "^\n",
        std::nullopt};
}

// 101 foods, each with a child of a name of its own that no field has: a
// hundred lines, at the first places, then how many more; the summary
// counts them all.
inline DiagnosticCase UnprintedPastTheCap()
{
    std::string foods;
    std::string err;
    for (int food = 1; food <= 101; ++food) {
        const std::string name = "N" + std::to_string(food);
        foods += Replaced(kTea, "</FOOD>", "<" + name + "/></FOOD>") + "\n";
        if (food <= 100)
            err += kAt + std::to_string(food + 1) + ":93: warning: <" + name + "> in FOOD is not printed (1 record has it)\n";
    }
    std::string items;
    for (int food = 1; food <= 101; ++food)
        items += kTeaItem;
    return {"children_not_printed_past_the_cap", Catalog(foods), 0, "",
        err + "SampleTest.xml: note: 1 more elements in records that are not printed not shown\n"
            + "wynik.tex: 0 plants, 101 foods, 0 books; 101 warnings\n",
        kFoodHead + items + kFoodTail};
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
        // A closing tag with no element open is no "<" meant as text.
        {"parse_closing_tag_with_no_element_open", Catalog(kTea) + "</CATALOG>", 1,
            "|expected element name|/CATALOG>Unable to open SampleTest.xml",
            kAt + "4:2: error: expected an element name after \"<\" [expected element name]\n</CATALOG>\n ^\n",
            std::nullopt},
        // A quoted literal never closed in the document type declaration
        // runs to the end of the file.
        {"parse_doctype_literal_never_closed", "<!DOCTYPE CATALOG [<!ENTITY a \"]>\n<CATALOG/>\n", 1,
            "|unexpected end of data|Unable to open SampleTest.xml",
            kAt + "3:1: error: the file ends before its markup is complete [unexpected end of data]\n\n^\n",
            std::nullopt},
        // The first closing tag that closes an element of another name is
        // where the markup went wrong; the end of the file is only noted.
        {"markup_title_never_closed",
            "<CATALOG>\n<BOOK><AUTHOR>A</AUTHOR>\n<TITLE>Roses for Small Gardens\n"
            "<GENER>G</GENER><PRICE>1</PRICE><DATE>2015-24-12</DATE></BOOK>\n</CATALOG>\n",
            1, "|unexpected end of data|Unable to open SampleTest.xml",
            kAt + "4:56: error: </BOOK> closes <TITLE>, opened at 3:1; is </TITLE> missing?\n"
                  "<GENER>G</GENER><PRICE>1</PRICE><DATE>2015-24-12</DATE></BOOK>\n"
                + std::string(55, ' ') + "^\n" + kAt
                + "6:1: note: the file ends before its markup is complete [unexpected end of data]\n",
            std::nullopt},
        {"markup_plant_never_closed",
            "<CATALOG>\n<PLANT><COMMON>Mint</COMMON><BOTANICAL/><ZONE/><LIGHT/><PRICE/><AVAILABILITY/>\n"
            "<PLANT><COMMON>Sage</COMMON></PLANT>\n</CATALOG>\n",
            1, "|unexpected end of data|Unable to open SampleTest.xml",
            kAt + "4:1: error: </CATALOG> closes <PLANT>, opened at 2:1; is </PLANT> missing?\n</CATALOG>\n^\n" + kAt
                + "5:1: note: the file ends before its markup is complete [unexpected end of data]\n",
            std::nullopt},
        {"markup_field_opened_again_for_closing",
            "<CATALOG>\n<PLANT><COMMON>Mint<COMMON><BOTANICAL/><ZONE/><LIGHT/><PRICE/><AVAILABILITY/></PLANT>\n"
            "</CATALOG>\n",
            1, "|unexpected end of data|Unable to open SampleTest.xml",
            kAt + "2:78: error: </PLANT> closes <COMMON>, opened at 2:20; is </COMMON> missing?\n"
                  "...nt<COMMON><BOTANICAL/><ZONE/><LIGHT/><PRICE/><AVAILABILITY/></PLANT>\n"
                + std::string(63, ' ') + "^\n" + kAt
                + "4:1: note: the file ends before its markup is complete [unexpected end of data]\n",
            std::nullopt},
        // A misspelt closing tag parses (any closing tag closes), and is
        // warned about at its place among the other warnings.
        {"markup_closing_tag_misspelt_parses",
            Catalog("<FOOD><NAME>Tea</NAMEE><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION>"
                    "<CALORIES>2</CALORIES></FOOD>\n<NOTE/>"),
            0, "unknown type: NOTE\n",
            kAt + "2:16: warning: </NAMEE> closes <NAME>, opened at 2:7; is </NAME> missing?\n" + kAt
                + "3:1: warning: <NOTE> is not a record: a child of <CATALOG> is <PLANT>, <FOOD> or <BOOK> (upper case); "
                  "it is left out [unknown type]\n"
                + "wynik.tex: 0 plants, 1 food, 0 books; 2 warnings\n",
            kFoodHead + kTeaItem + kFoodTail},
        {"lt_meant_as_text", Catalog("<PLANT><AVAILABILITY>Protect when <5 °C</AVAILABILITY></PLANT>"), 1,
            "|expected =|</AVAILABILITY></PLANT>\n</CATALOG>\nUnable to open SampleTest.xml",
            kAt + "2:35: error: a < in text must be written &lt; [expected =]\n"
                  "<PLANT><AVAILABILITY>Protect when <5 °C</AVAILABILITY></PLANT>\n"
                + std::string(34, ' ') + "^\n",
            std::nullopt},
        {"nul_byte_in_a_value", Catalog(std::string("<PLANT><COMMON>Mi\0nt</COMMON></PLANT>", 37)), 1,
            "|unexpected end of data|Unable to open SampleTest.xml",
            kAt + "2:18: error: a NUL byte, which XML does not allow; the catalog is read only up to it "
                  "[unexpected end of data]\n" + std::string("<PLANT><COMMON>Mi\0nt</COMMON></PLANT>", 37) + "\n"
                + std::string(17, ' ') + "^\n",
            std::nullopt},
        // Places and source lines in the file as saved: after an entity of
        // several lines, after placeholders of bytes that the declared
        // encoding cannot decode, in UTF-16 past a lone surrogate.
        {"entity_of_lines_before_an_error",
            "<!DOCTYPE CATALOG [<!ENTITY shop \"Garden\n\n\n\nShop\">]>\n<CATALOG>\n"
            "<FOOD><NAME>&shop;</NAME><PRICE>3</PRICE x></FOOD>\n</CATALOG>\n",
            1, "|expected >|x></FOOD>\n</CATALOG>\nUnable to open SampleTest.xml",
            kAt + "7:42: error: expected \">\" to end the tag [expected >]\n"
                  "<FOOD><NAME>&shop;</NAME><PRICE>3</PRICE x></FOOD>\n"
                + std::string(41, ' ') + "^\n",
            std::nullopt},
        {"windows1250_undecodable_before_an_error",
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<CATALOG>\n"
            "<FOOD><NAME>\x98\x98\xB3</NAME><PRICE>3</PRICE x></FOOD>\n</CATALOG>\n",
            1, "|expected >|x></FOOD>\n</CATALOG>\nUnable to open SampleTest.xml",
            kAt + "3:13: warning: what stands here cannot be decoded as windows-1250 and prints as [0x98]; 2 places "
                  "in all cannot be decoded\n"
                + kAt + "3:39: error: expected \">\" to end the tag [expected >]\n"
                  "<FOOD><NAME>[0x98][0x98]ł</NAME><PRICE>3</PRICE x></FOOD>\n"
                + std::string(48, ' ') + "^\n",
            std::nullopt},
        {"shift_jis_undecodable_before_an_error",
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<CATALOG>\n"
            "<FOOD><NAME>\x82\xA0\xFF\x82\xA2</NAME><PRICE>3</PRICE x></FOOD>\n</CATALOG>\n",
            1, "|expected >|x></FOOD>\n</CATALOG>\nUnable to open SampleTest.xml",
            kAt + "3:14: warning: what stands here cannot be decoded as Shift_JIS and prints as [0xFF]\n" + kAt
                + "3:39: error: expected \">\" to end the tag [expected >]\n"
                  "<FOOD><NAME>あ[0xFF]い</NAME><PRICE>3</PRICE x></FOOD>\n"
                + std::string(45, ' ') + "^\n",  // あ and い two columns each
            std::nullopt},
        {"utf16_lone_surrogate_before_an_error",
            "\xFF\xFE" + Encoded("<CATALOG>\n<FOOD><NAME>Żółw", "UTF-16LE") + std::string("\x00\xD8", 2)
                + Encoded("</NAME><PRICE>3</PRICE x></FOOD>\n</CATALOG>\n", "UTF-16LE"),
            1, "|expected >|x></FOOD>\n</CATALOG>\nUnable to open SampleTest.xml",
            kAt + "2:17: warning: what stands here cannot be decoded as UTF-16LE and prints as [U+D800]\n" + kAt
                + "2:41: error: expected \">\" to end the tag [expected >]\n"
                  "<FOOD><NAME>Żółw[U+D800]</NAME><PRICE>3</PRICE x></FOOD>\n"
                + std::string(47, ' ') + "^\n",
            std::nullopt},
        // The column counts characters; the caret stands where a terminal
        // shows the place: Chinese and full-width letters take two columns,
        // half-width kana one, a combining mark none, and a tab stays one.
        {"parse_caret_under_wide_characters",
            Catalog("\t<FOOD><NAME>红楼梦 Ａ ｶﾅ e\u0301</NAME><PRICE x></FOOD>"), 1,
            "|expected =|></FOOD>\n</CATALOG>\nUnable to open SampleTest.xml",
            kAt + "2:40: error: expected \"=\" after the attribute's name [expected =]\n"
                  "\t<FOOD><NAME>红楼梦 Ａ ｶﾅ e\u0301</NAME><PRICE x></FOOD>\n\t"
                + std::string(41, ' ') + "^\n",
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
                + "5:41: note: it has <GENRE>: did you mean <GENER>?\n" + kAt
                + "5:57: warning: <NAME> in BOOK is not printed (1 record has it)\n"
                + "wynik.tex: 2 plants, 0 foods, 1 book; 3 warnings\n",
            kPlantHead + "1" + kMintRow + R"(2 &  & \BOTANICAL{} & \ZONEtext{} & \LIGHT{} & \PRICEtext{} & \AVAILABILITY{}\\
)" + kPlantTail + kBookHead
                + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{}{\PRICE{1}}{\DATE{24}{12}{2015}}
)" + kBookTail},
        {"missing_field_with_nothing_close", Catalog("<FOOD><NAME>Tea</NAME><PRICE>3</PRICE><DESCRIPTION>Green"
                                                     "</DESCRIPTION><KCAL>2</KCAL></FOOD>"),
            0, "Parser Error 10",
            kAt + "2:1: warning: FOOD 1 has no CALORIES; its place is left empty [Parser Error 10]\n" + kAt
                + "2:71: warning: <KCAL> in FOOD is not printed (1 record has it)\n"
                + "wynik.tex: 0 plants, 1 food, 0 books; 2 warnings\n",
            kFoodHead + "\\item\\Food{\\NAME{Tea}}{\\PRICE{3}}{\\DESCRIPTION{Green}}{}\n" + kFoodTail},
        // A child of a record that is none of its kind's fields is never
        // printed: said once for each name and kind, at its first place
        // that no note about a missing field names already, with how many
        // records of the kind have it (a record that has it twice once).
        {"children_of_records_that_print_nowhere",
            Catalog(Replaced(kMint, "</PLANT>", "<NOTES>All parts toxic</NOTES><NOTES>Again</NOTES></PLANT>") + "\n"
                + "<PLANT><COMON>Sage</COMON><BOTANICAL/><ZONE/><LIGHT/><PRICE/><AVAILABILITY/></PLANT>\n"
                + Replaced(kMint, "</PLANT>", "<COMON>T</COMON><NOTES>n</NOTES></PLANT>") + "\n"
                + Replaced(BookDated("2015-24-12"), "</BOOK>", "<NOTES>b</NOTES></BOOK>")),
            0, "Parser Error 1",
            kAt + "2:149: warning: <NOTES> in PLANT is not printed (2 records have it)\n" + kAt
                + "3:1: warning: PLANT 2 has no COMMON; its cell is left empty [Parser Error 1]\n" + kAt
                + "3:8: note: it has <COMON>: did you mean <COMMON>?\n" + kAt
                + "4:149: warning: <COMON> in PLANT is not printed (2 records have it)\n" + kAt
                + "5:96: warning: <NOTES> in BOOK is not printed (1 record has it)\n"
                + "wynik.tex: 3 plants, 0 foods, 1 book; 4 warnings\n",
            kPlantHead + "1" + kMintRow
                + R"(2 &  & \BOTANICAL{} & \ZONEtext{} & \LIGHT{} & \PRICEtext{} & \AVAILABILITY{}\\
)" + "3" + kMintRow + kPlantTail + kBookHead
                + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{24}{12}{2015}}
)" + kBookTail},
        UnprintedPastTheCap(),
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
                + "2:73: note: did you mean 2000-31-12?\n" + kAt + "3:73: warning: BOOK 2 has DATE \"2015\": it has no hyphen" + kDateHint + " [date error 1]\n" + kAt
                + "4:73: warning: BOOK 3 has DATE \"2015-24\": it has one hyphen only" + kDateHint + " [date error 2]\n"
                + kAt + "5:73: warning: BOOK 4 has DATE \"2015-45-Dec\": \"Dec\" is no month and no month has a day 45"
                + kDateHint + "\n" + "wynik.tex: 0 plants, 0 foods, 5 books; 4 warnings\n",
            kBookHead + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{12}{31}{2000}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{}{}{2015}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{24}{}{2015}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{45}{Dec}{2015}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{31}{12}{2015}}
)" + kBookTail},

        // A month that is a day, with a day that is a month: the date was
        // written YEAR-MONTH-DAY. Text from a third hyphen on is left out.
        {"dates_swapped_or_with_more_parts",
            Catalog(BookDated("2016-11-20") + "\n" + BookDated("2016-13-13") + "\n" + BookDated("2016-11-32") + "\n"
                + BookDated("2015-24-12-99 extra") + "\n" + BookDated("2016-11-20-")),
            0, "",
            kAt + "2:73: warning: BOOK 1 has DATE \"2016-11-20\": \"20\" is no month" + kDateHint + "\n" + kAt
                + "2:73: note: did you mean 2016-20-11?\n" + kAt
                + "3:73: warning: BOOK 2 has DATE \"2016-13-13\": \"13\" is no month" + kDateHint + "\n" + kAt
                + "4:73: warning: BOOK 3 has DATE \"2016-11-32\": \"32\" is no month" + kDateHint + "\n" + kAt
                + "5:73: warning: BOOK 4 has DATE \"2015-24-12-99 extra\": \"-99 extra\" after the month is left out"
                + kDateHint + "\n" + kAt
                + "6:73: warning: BOOK 5 has DATE \"2016-11-20-\": \"20\" is no month and \"-\" after the month is left "
                  "out"
                + kDateHint + "\n" + kAt + "6:73: note: did you mean 2016-20-11?\n"
                + "wynik.tex: 0 plants, 0 foods, 5 books; 5 warnings\n",
            kBookHead + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{11}{20}{2016}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{13}{13}{2016}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{11}{32}{2016}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{24}{12}{2015}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{11}{20}{2016}}
)" + kBookTail},

        // The year last, the day first or the month first: the note puts
        // the parts in their order where they can only be meant so.
        {"dates_with_the_year_last",
            Catalog(BookDated("14-09-2024") + "\n" + BookDated("09-14-2024") + "\n" + BookDated("05-06-2024") + "\n"
                + BookDated("14-20-2024") + "\n" + BookDated("40-09-2024")),
            0, "",
            kAt + "2:73: warning: BOOK 1 has DATE \"14-09-2024\": \"2024\" is no month" + kDateHint + "\n" + kAt
                + "2:73: note: did you mean 2024-14-09?\n" + kAt
                + "3:73: warning: BOOK 2 has DATE \"09-14-2024\": \"2024\" is no month" + kDateHint + "\n" + kAt
                + "3:73: note: did you mean 2024-14-09?\n" + kAt
                + "4:73: warning: BOOK 3 has DATE \"05-06-2024\": \"2024\" is no month" + kDateHint + "\n" + kAt
                + "4:73: note: did you mean 2024-05-06?\n" + kAt
                + "5:73: warning: BOOK 4 has DATE \"14-20-2024\": \"2024\" is no month" + kDateHint + "\n" + kAt
                + "6:73: warning: BOOK 5 has DATE \"40-09-2024\": \"2024\" is no month" + kDateHint + "\n"
                + "wynik.tex: 0 plants, 0 foods, 5 books; 5 warnings\n",
            kBookHead + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{09}{2024}{14}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{14}{2024}{09}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{06}{2024}{05}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{20}{2024}{14}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATEtext{09}{2024}{40}}
)" + kBookTail},
        // A day of none but zeros is no day, as one past 31 is, however
        // many digits it has; the month still prints as a numeral.
        {"dates_with_a_day_of_zero_or_past_31",
            Catalog(BookDated("2020-0-12") + "\n" + BookDated("2020- 00 -12") + "\n" + BookDated("2020-01-12") + "\n"
                + BookDated("2020-032-12") + "\n" + BookDated("2020-99999999999-12")),
            0, "",
            kAt + "2:73: warning: BOOK 1 has DATE \"2020-0-12\": no month has a day 0" + kDateHint + "\n" + kAt
                + "3:73: warning: BOOK 2 has DATE \"2020- 00 -12\": no month has a day 0" + kDateHint + "\n" + kAt
                + "5:73: warning: BOOK 4 has DATE \"2020-032-12\": no month has a day 32" + kDateHint + "\n" + kAt
                + "6:73: warning: BOOK 5 has DATE \"2020-99999999999-12\": no month has a day 99999999999" + kDateHint
                + "\n" + "wynik.tex: 0 plants, 0 foods, 5 books; 4 warnings\n",
            kBookHead + R"(\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{0}{12}{2020}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{ 00 }{12}{2020}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{01}{12}{2020}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{032}{12}{2020}}
\item[]\Book{\AUTHOR{A}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{99999999999}{12}{2020}}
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
        // An entity in an attribute is never expanded and nothing reads it;
        // one declared external is named as such, one holding markup is
        // read as markup.
        {"entity_in_an_attribute_says_nothing",
            "<!DOCTYPE CATALOG [<!ENTITY shop \"Ogrod\">]>\n<CATALOG>\n<FOOD kind=\"&shop;\"><NAME>Tea</NAME>"
            "<PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION><CALORIES>2</CALORIES></FOOD>\n</CATALOG>\n",
            0, "", "", kFoodHead + kTeaItem + kFoodTail},
        {"entities_external_and_holding_markup",
            "<!DOCTYPE CATALOG [<!ENTITY shop SYSTEM \"shop.xml\"><!ENTITY b \"<b>x</b>\">]>\n<CATALOG>\n"
            "<FOOD><NAME>Tea &shop; &b;</NAME><PRICE>3</PRICE><DESCRIPTION>Green</DESCRIPTION>"
            "<CALORIES>2</CALORIES></FOOD>\n</CATALOG>\n",
            0, "",
            kAt + "3:17: warning: &shop; names an external file, which is never read; it is printed as written\n"
                + "wynik.tex: 0 plants, 1 food, 0 books; 1 warning\n",
            kFoodHead + "\\item\\Food{\\NAME{Tea \\&shop; x}}{\\PRICE{3}}{\\DESCRIPTION{Green}}{\\CALORIES{2}}\n"
                + kFoodTail},
        // Records from entities, a character reference to "<" among them:
        // each line about a place in an entity's text gives its reference's
        // place, and a note names the entity.
        {"entities_holding_records",
            "<!DOCTYPE CATALOG [<!ENTITY tea \"" + kTea + "\">\n<!ENTITY pie \"<FOOD><NAME>Pie &amp; &nbsp;</NAMEE>"
                "</FOOD>\"><!ENTITY foo \"&#60;foo></foo>\">]>\n<CATALOG>\n&tea;&tea;\n  &pie; &foo;\n</CATALOG>\n",
            0, "Parser Error 8Parser Error 9Parser Error 10unknown type: foo\n",
            kAt + "5:3: warning: FOOD 3 has no PRICE; its place is left empty [Parser Error 8]\n" + kAt
                + "5:3: note: it stands in the text of the entity &pie;, referred to here\n" + kAt
                + "5:3: warning: FOOD 3 has no DESCRIPTION; its place is left empty [Parser Error 9]\n" + kAt
                + "5:3: note: it stands in the text of the entity &pie;, referred to here\n" + kAt
                + "5:3: warning: FOOD 3 has no CALORIES; its place is left empty [Parser Error 10]\n" + kAt
                + "5:3: note: it stands in the text of the entity &pie;, referred to here\n" + kAt
                + "5:3: warning: the entity &nbsp; is not declared; it is printed as written\n" + kAt
                + "5:3: note: it stands in the text of the entity &pie;, referred to here\n" + kAt
                + "5:3: warning: </NAMEE> closes <NAME>, opened at 5:3; is </NAME> missing?\n" + kAt
                + "5:3: note: it stands in the text of the entity &pie;, referred to here\n" + kAt
                + "5:9: warning: <foo> is not a record: a child of <CATALOG> is <PLANT>, <FOOD> or <BOOK> (upper case); "
                  "it is left out [unknown type]\n"
                + kAt + "5:9: note: it stands in the text of the entity &foo;, referred to here\n"
                + "wynik.tex: 0 plants, 3 foods, 0 books; 6 warnings\n",
            kFoodHead + kTeaItem + kTeaItem + "\\item\\Food{\\NAME{Pie \\& \\&nbsp;}}{}{}{}\n" + kFoodTail},
        // Markup in an entity's text that does not parse: the error is at
        // the reference, and the rest is echoed from there as written.
        {"parse_error_in_an_entity",
            "<!DOCTYPE CATALOG [<!ENTITY bad \"<FOOD x>\">]>\n<CATALOG>\n<FOOD></FOOD> &bad;</CATALOG>\n", 1,
            "|expected =|&bad;</CATALOG>\nUnable to open SampleTest.xml",
            kAt + "3:15: error: expected \"=\" after the attribute's name [expected =]\n" + kAt
                + "3:15: note: it stands in the text of the entity &bad;, referred to here\n"
                  "<FOOD></FOOD> &bad;</CATALOG>\n              ^\n",
            std::nullopt},
        {"byte_that_is_not_utf8_without_declaration",
            "<CATALOG>\n<BOOK><AUTHOR>\xAF" "eromski</AUTHOR><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE>"
            "<DATE>2015-24-12</DATE></BOOK>\n</CATALOG>",
            0, "",
            kAt + "2:15: warning: byte 0xAF is not UTF-8 and prints as [0xAF]; if the catalog is in another encoding, "
                  "declare it in its first line, for instance <?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                  "wynik.tex: 0 plants, 0 foods, 1 book; 1 warning\n",
            kBookHead + R"(\item[]\Book{\AUTHOR{[0xAF]eromski}}{\TITLE{T}}{\GENER{G}}{\PRICE{1}}{\DATE{24}{12}{2015}}
)" + kBookTail},
        // Second bytes out of their lead's range: the lead is no UTF-8, and
        // each byte counts as one character up to the error.
        Utf8SecondByteOutOfRange("utf8_second_byte_e0_overlong_before_an_error", "\xE0\x80\x80"),
        Utf8SecondByteOutOfRange("utf8_second_byte_ed_surrogate_before_an_error", "\xED\xA0\x80"),
        Utf8SecondByteOutOfRange("utf8_second_byte_f0_overlong_before_an_error", "\xF0\x80\x80\x80"),
        Utf8SecondByteOutOfRange("utf8_second_byte_f4_past_unicode_before_an_error", "\xF4\x90\x80\x80"),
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
        // ---- Arguments, which change nothing but a note ----
        {"arguments_naming_a_file", Catalog(kMint + kTea + kRoses), 0, "",
            "catalog2tex: note: takes no arguments and reads SampleTest.xml in the current directory; to convert "
            "ogrod.xml, run: catalog2pdf ogrod.xml\n",
            kPlantHead + "1" + kMintRow + kPlantTail + kFoodHead + kTeaItem + kFoodTail + kBookHead + kRosesItem
                + kBookTail,
            {"--help", "ogrod", "ogrod.xml", "SampleTest.xml"}, {"ogrod.xml"}},
        {"arguments_naming_a_file_to_quote", Catalog("<NOTE/>"), 0, "unknown type: NOTE\n",
            "catalog2tex: note: takes no arguments and reads SampleTest.xml in the current directory; to convert "
            "'-my garden.xml', run: catalog2pdf -- '-my garden.xml'\n"
                + kAt + "2:1: warning: <NOTE> is not a record: a child of <CATALOG> is <PLANT>, <FOOD> or <BOOK> (upper "
                  "case); it is left out [unknown type]\nwynik.tex: 0 plants, 0 foods, 0 books; 1 warning\n",
            "", {"-my garden.xml"}, {"-my garden.xml"}},
        {"arguments_naming_no_file", "<CATALOG>\n</CATALOG>\nx", 1, "|expected <|xUnable to open SampleTest.xml",
            "catalog2tex: note: takes no arguments and reads SampleTest.xml in the current directory; to convert a "
            "catalog of another name, run: catalog2pdf CATALOG.xml\n"
                + kAt + "3:1: error: text outside the root element: only markup may stand there [expected <]\nx\n^\n",
            std::nullopt, {"--help"}},
        {"clean_catalog_says_nothing", Catalog(kMint + kTea + kRoses), 0, "", "",
            kPlantHead + "1" + kMintRow + kPlantTail + kFoodHead + kTeaItem + kFoodTail + kBookHead + kRosesItem
                + kBookTail},
    };
    return cases;
}

#endif
