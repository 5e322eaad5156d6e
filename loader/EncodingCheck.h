#ifndef LOADER_ENCODINGCHECK_H
#define LOADER_ENCODINGCHECK_H

#include <cstddef>
#include <string_view>

#include "loader/SourceEncoding.h"

// What the catalog's bytes and its XML declaration say about its encoding.
// The catalog is read as UTF-8; a file saved in a single-byte code page
// (Notepad's "ANSI") prints its letters as placeholders ("[0xAF]eromski"),
// and the user needs to hear where and what to declare.
class EncodingCheck {
public:
    // The first byte of `text` that is not part of valid UTF-8, or null.
    static const char* FirstInvalidByte(std::string_view text);

    // Holds back a warning for the first byte that is not UTF-8 in a
    // catalog read as UTF-8 that declares no encoding or UTF-8, and one for a
    // declaration of UTF-16 in a file of single bytes; `encoding` is what its
    // first bytes said.
    static void Report(std::string_view text, const SourceEncoding& encoding);
};

#endif
