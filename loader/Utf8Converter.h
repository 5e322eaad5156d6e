#ifndef LOADER_UTF8CONVERTER_H
#define LOADER_UTF8CONVERTER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <iconv.h>

#include "loader/SourceCursor.h"
#include "loader/UninitializedAllocator.h"

// Converts a catalog's bytes from the encoding they are in to UTF-8 through
// iconv. Nothing is lost and nothing stops the conversion: what the
// encoding cannot decode is written as a placeholder that names it, as the
// document prints what it cannot show: "[0x81]" for a byte, "[U+D800]" for
// a lone UTF-16 surrogate. U+0000 becomes "[U+0000]", as "&#0;" prints, so
// that no NUL byte reaches the parser. Encodings of one byte a character
// (ISO-8859-x, windows-125x, KOI8) go through a table that iconv fills.
class Utf8Converter {
public:
    Utf8Converter() = default;
    ~Utf8Converter();
    Utf8Converter(const Utf8Converter&) = delete;
    Utf8Converter& operator=(const Utf8Converter&) = delete;

    // Prepares to convert from the iconv encoding `name`, whose units are
    // `unit` bytes long (2 for UTF-16, 4 for UTF-32, 1 otherwise). Returns
    // false when iconv does not know the name.
    bool Open(const std::string& name, std::size_t unit);

    // Whether the encoding reads the ASCII bytes of `ascii` as the same
    // characters: a declaration that it cannot read says nothing true.
    bool ReadsAsItself(std::string_view ascii);

    // The UTF-8 text of the `size` bytes at `bytes`, followed by one NUL
    // byte, in `out`, which is sized exactly for it.
    void Convert(const char* bytes, std::size_t size, TextBuffer& out);

    // How many places of the input could not be decoded, and the offsets in
    // the input of the first kRecorded of them.
    static constexpr std::size_t kRecorded = 100;
    std::size_t undecoded = 0;
    std::vector<std::size_t> undecoded_offsets;
    // Where the placeholders stand in the text, each for one character of
    // the input, side by side ones as one run; and the offset in the text
    // of the first placeholder for what could not be decoded.
    std::vector<SourceCursor::PlaceholderRun> placeholders;
    std::size_t first_undecoded = 0;

private:
    bool FillTable();
    void ConvertByTable(const char* bytes, std::size_t size, TextBuffer& out);
    template <class Sink>
    void Run(const char* bytes, std::size_t size, Sink& sink);
    template <class Sink>
    void PutText(const char* p, std::size_t n, Sink& sink);
    template <class Sink>
    std::size_t PutUndecodable(const char* at, std::size_t left, Sink& sink);
    static void Allocate(TextBuffer& out, std::size_t size);
    void Record(std::size_t offset);
    // A placeholder of `width` bytes written at `at` in the text.
    void NotePlaceholder(std::size_t at, std::size_t width);

    iconv_t converter = reinterpret_cast<iconv_t>(-1);  // closed
    std::size_t unit = 1;
    bool big_endian = false;
    // For encodings of one byte a character: each byte's UTF-8 form or
    // placeholder, and its length.
    bool by_table = false;
    char table[256][8] = {};
    unsigned char length[256] = {};
    bool undecodable[256] = {};
    bool placeholder[256] = {};
};

#endif
