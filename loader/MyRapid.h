#ifndef LOADER_MYRAPID_H
#define LOADER_MYRAPID_H

#include <cstddef>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "loader/SourceText.h"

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

    // What the catalog tree built from the document takes of the arena for
    // each element at most: one node, and one entry in its parent's list.
    static constexpr std::size_t kTreeNodeBytes = 64;
    static constexpr std::size_t kTreeBytesPerElement = kTreeNodeBytes + sizeof(void*);

    rapidxml::xml_document<char>* document;
    std::vector<char>* buffer;
    // What the catalog's bytes said about their encoding and entities.
    SourceText source;
};

#endif
