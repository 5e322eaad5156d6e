#ifndef LOADER_MYRAPID_H
#define LOADER_MYRAPID_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "loader/Diagnostics.h"
#include "loader/MarkupScan.h"
#include "loader/SourceText.h"
#include "loader/UninitializedAllocator.h"

// Loads one XML file: reads it whole into `buffer`, parses it in place into
// `document`, and keeps both alive, since the names and values of the parsed
// nodes are strings inside the buffer.
class MyRapid {
public:
    // Loads the file `base_name` + `extension`. On a missing, unreadable or
    // malformed file it writes its messages to standard output and ends the
    // process with status 1.
    MyRapid(std::string base_name, std::string extension);
    ~MyRapid();

    MyRapid(const MyRapid&) = delete;
    MyRapid& operator=(const MyRapid&) = delete;

    // Reads the file into a new buffer, makes it UTF-8 text with its
    // entities expanded, and parses it into `document`.
    // Returns false, after writing why to standard output, when the file is
    // not a readable regular file or does not parse.
    bool read_xml_file(std::string base_name, std::string extension);

    // Parses `buffer` into `document` with Parse.
    bool parse_buffer();

    // Parses the NUL-terminated `text` in place into `document`, as a parse
    // with rapidxml's default flags would leave it for every node that the
    // catalog reads, except that each field of a record (an element three
    // levels down in the first top-level element) has all its character data
    // as its value: text runs and CDATA sections, nested ones included,
    // joined in document order, or the empty value when that is only
    // whitespace. Returns false, after writing "|", the parser's message,
    // "|" and the rest of the input from the error position to standard
    // output, when it does not parse or is nested deeper than the parser's
    // recursion can safely go. With `source`, the text that `source`
    // prepared, that rest is echoed as the catalog wrote it.
    static bool Parse(rapidxml::xml_document<char>& document, char* text, const SourceText* source = nullptr);

    // Explains on standard error what the scan of `text` found before the
    // parse: an input nested too deeply (then false: it is not parsed), and
    // references to undeclared entities and bytes that are not UTF-8, whose
    // lines are held back until the reports reach their place.
    // `source`, where given, tells what the bytes said about their encoding.
    static bool ExplainScan(const MarkupScan& scan, const char* text, const SourceText* source = nullptr);

    // Holds back one warning for what the declared encoding could not
    // decode in `source`: at the first place, with how many there are.
    static void ExplainUndecoded(const SourceText& source, const char* parsed);

    // Explains on standard error the parser's `message` at `where`: in
    // words, with the source line and a caret; for a text that ends too
    // soon, with the element left open and where it opened.
    // Where the scan before the parse found a closing tag that closes
    // another element, that comes first.
    static void ExplainParseError(const char* message, const char* where, const MarkupScan& scan);
    // Names the first closing tag that `scan` found closing another element:
    // as an error now, or as a warning held until the reports reach it.
    static void ExplainMismatch(Diagnostics::Severity severity, const MarkupScan& scan);
    // Explains on standard error why the catalog was refused before parsing
    // (an encoding iconv does not know, entities that cannot be expanded).
    void ExplainRefusal(const std::string& path);

    // What the catalog tree built from the document takes of the arena for
    // each element at most: one node, and one entry in its parent's list.
    static constexpr std::size_t kTreeNodeBytes = 40;
    static constexpr std::size_t kTreeBytesPerElement = kTreeNodeBytes + sizeof(void*);

    rapidxml::xml_document<char>* document;
    TextBuffer* buffer;
    // What the catalog's bytes said about their encoding and entities.
    SourceText source;
    // Where the text was decoded and no entity expanded, a copy of it
    // before the parse, where diagnostics count their places.
    TextBuffer prepared;
};

#endif
