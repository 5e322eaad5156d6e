#ifndef LOADER_ENCODINGCHECK_H
#define LOADER_ENCODINGCHECK_H

#include <cstddef>
#include <string_view>

// What the catalog's bytes and its XML declaration say about its encoding.
// The catalog is read as UTF-8; a file saved in a single-byte code page
// (Notepad's "ANSI") prints its letters as placeholders ("[0xAF]eromski"),
// and the user needs to hear where and what to declare.
class EncodingCheck {
public:
    // The value of the encoding pseudo-attribute of the XML declaration at
    // the start of `text` (after a byte order mark), or empty.
    static std::string_view Declared(std::string_view text);

    // The first byte of `text` that is not part of valid UTF-8, or null.
    static const char* FirstInvalidByte(std::string_view text);

    // Holds back a warning for the first byte that is not UTF-8 in a
    // catalog that declares no encoding or UTF-8, and one for a declaration
    // of UTF-16 in a file of single bytes.
    static void Report(std::string_view text);
};

#endif
