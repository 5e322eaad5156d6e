#ifndef LOADER_SOURCEENCODING_H
#define LOADER_SOURCEENCODING_H

#include <cstddef>
#include <string>

// What the first bytes of a catalog say about the encoding of the rest: a
// byte order mark, "<?xml" written in UTF-16 or UTF-32, and the encoding
// named in the XML declaration. Reading them decides nothing yet about
// whether iconv knows the name; SourceText does that.
class SourceEncoding {
public:
    // Reads the start of the `size` bytes at `bytes`.
    static SourceEncoding Detect(const char* bytes, std::size_t size);

    // Whether `name` is another name for UTF-8, or for ASCII, which UTF-8
    // contains: a catalog so declared is read as it is.
    static bool IsUtf8Name(const std::string& name);

    // The iconv name of the encoding the bytes are converted from, with its
    // byte order where it has one ("UTF-16LE"); empty when they are read as
    // UTF-8, as they are.
    std::string name;
    // How many bytes of byte order mark come before the text: 2 or 4 for
    // UTF-16 and UTF-32, which the conversion leaves out; 3 for UTF-8,
    // which the parser skips itself.
    std::size_t byte_order_mark = 0;
    // The bytes of one unit of the encoding: 2 for UTF-16, 4 for UTF-32,
    // 1 for anything named in a declaration.
    std::size_t unit = 1;
    // The encoding named by the XML declaration, as written, and where that
    // declaration's "<?xml" starts in the bytes; empty and 0 without one.
    std::string declared;
    std::size_t declaration = 0;
    // Whether the declaration names an encoding other than the one the
    // bytes are read in: UTF-16 declared on single bytes, say, or
    // ISO-8859-2 declared after a UTF-16 byte order mark. The bytes win.
    bool declaration_disagrees = false;
};

#endif
