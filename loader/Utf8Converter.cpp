#include "loader/Utf8Converter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "loader/HugePageArena.h"
#include "text/Utf8.h"

namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// What NUL prints as; never a NUL byte, which would end the parser's text.
constexpr std::string_view kNul = "[U+0000]";

// The placeholder of a byte that the encoding leaves undefined.
std::string_view BytePlaceholder(unsigned char byte, char (&text)[8])
{
    return std::string_view(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "[0x%02X]", byte)));
}

// Sinks for the converted text: the first pass counts it, the second
// writes it into memory sized by the first.
struct Counter {
    std::size_t size = 0;
    void Put(const char*, std::size_t n) { size += n; }
    std::size_t Position() const { return size; }
};

struct Writer {
    char* start;
    char* at;
    void Put(const char* p, std::size_t n)
    {
        std::memcpy(at, p, n);
        at += n;
    }
    std::size_t Position() const { return static_cast<std::size_t>(at - start); }
};

}  // namespace

// Puts converted text, each NUL in it as its placeholder.
template <class Sink>
void Utf8Converter::PutText(const char* p, std::size_t n, Sink& sink)
{
    while (n > 0) {
        const auto* nul = static_cast<const char*>(std::memchr(p, '\0', n));
        if (!nul) {
            sink.Put(p, n);
            return;
        }
        const auto before = static_cast<std::size_t>(nul - p);
        sink.Put(p, before);
        NotePlaceholder(sink.Position(), kNul.size());
        sink.Put(kNul.data(), kNul.size());
        p = nul + 1;
        n -= before + 1;
    }
}

Utf8Converter::~Utf8Converter()
{
    if (converter != kClosed)
        iconv_close(converter);
}

bool Utf8Converter::Open(const std::string& name, std::size_t unit_size)
{
    converter = iconv_open("UTF-8", name.c_str());
    if (converter == kClosed) {
        // Where iconv has no memory for the converter, the encoding may well
        // be one it knows. It says so with ENOMEM, or, where memory ran out
        // while it read its list of encodings, as if it knew none: an
        // encoding that opens on a second try was refused for memory too.
        if (errno == ENOMEM)
            throw std::bad_alloc();
        const iconv_t second = iconv_open("UTF-8", name.c_str());
        if (second == kClosed && errno != ENOMEM)
            return false;
        if (second != kClosed)
            iconv_close(second);
        throw std::bad_alloc();
    }
    unit = unit_size;
    big_endian = name.size() > 2 && name.compare(name.size() - 2, 2, "BE") == 0;
    by_table = unit == 1 && FillTable();
    return true;
}

bool Utf8Converter::ReadsAsItself(std::string_view ascii)
{
    std::string in(ascii);
    std::string out(ascii.size() * 4 + 16, '\0');
    char* from = in.data();
    std::size_t from_left = in.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &from, &from_left, &to, &to_left) == kFailed)
        return false;
    return std::string_view(out.data(), out.size() - to_left) == ascii;
}

// Converts each byte on its own. The table holds only when every byte is
// one character or undefined on its own, and a run of all the defined
// bytes converts as the bytes one by one do: a byte that begins a longer
// sequence, shifts a state or waits for a following accent is not in an
// encoding of one byte a character.
bool Utf8Converter::FillTable()
{
    std::string all_bytes;
    std::string all_characters;
    for (int b = 0; b < 256; ++b) {
        char byte = static_cast<char>(b);
        char* from = &byte;
        std::size_t from_left = 1;
        char* to = table[b];
        std::size_t to_left = sizeof table[b];
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &from, &from_left, &to, &to_left) == kFailed) {
            if (errno != EILSEQ)
                return false;
            char text[8];
            const std::string_view placeholder = BytePlaceholder(static_cast<unsigned char>(b), text);
            std::memcpy(table[b], placeholder.data(), placeholder.size());
            length[b] = static_cast<unsigned char>(placeholder.size());
            undecodable[b] = true;
            this->placeholder[b] = true;
            continue;
        }
        if (iconv(converter, nullptr, nullptr, &to, &to_left) == kFailed)
            return false;
        const auto size = static_cast<std::size_t>(to - table[b]);
        if (size == 0 || size != Utf8::CharacterBytes(std::string_view(table[b], size), 0))
            return false;
        all_bytes += byte;
        all_characters.append(table[b], size);
        if (size == 1 && table[b][0] == '\0') {
            std::memcpy(table[b], kNul.data(), kNul.size());
            length[b] = static_cast<unsigned char>(kNul.size());
            placeholder[b] = true;
        } else {
            length[b] = static_cast<unsigned char>(size);
        }
    }
    std::string converted(all_characters.size() + 16, '\0');
    char* from = all_bytes.data();
    std::size_t from_left = all_bytes.size();
    char* to = converted.data();
    std::size_t to_left = converted.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &from, &from_left, &to, &to_left) == kFailed
        || iconv(converter, nullptr, nullptr, &to, &to_left) == kFailed)
        return false;
    return std::string_view(converted.data(), converted.size() - to_left) == all_characters;
}

void Utf8Converter::Convert(const char* bytes, std::size_t size, TextBuffer& out)
{
    undecoded = 0;
    undecoded_offsets.clear();
    placeholders.clear();
    if (by_table) {
        ConvertByTable(bytes, size, out);
        return;
    }
    Counter counter;
    Run(bytes, size, counter);
    undecoded = 0;
    undecoded_offsets.clear();
    placeholders.clear();
    Allocate(out, counter.size + 1);
    Writer writer {out.data(), out.data()};
    Run(bytes, size, writer);
    out[counter.size] = '\0';
}

void Utf8Converter::ConvertByTable(const char* bytes, std::size_t size, TextBuffer& out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t total = 0;
    for (std::size_t i = 0; i < size; ++i)
        total += length[in[i]];
    // Every byte's form is copied whole, eight bytes, and the next one
    // written over its tail: the slack at the end takes the last one's.
    Allocate(out, total + sizeof table[0]);
    char* at = out.data();
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = in[i];
        std::memcpy(at, table[byte], sizeof table[byte]);
        if (placeholder[byte]) {
            const auto position = static_cast<std::size_t>(at - out.data());
            if (undecodable[byte] && undecoded == 0)
                first_undecoded = position;
            NotePlaceholder(position, length[byte]);
            if (undecodable[byte])
                Record(i);
        }
        at += length[byte];
    }
    out.resize(total + 1);
    out[total] = '\0';
}

template <class Sink>
void Utf8Converter::Run(const char* bytes, std::size_t size, Sink& sink)
{
    char chunk[1 << 16];
    // iconv takes its input through a pointer to non-const; it reads only.
    char* from = const_cast<char*>(bytes);
    std::size_t from_left = size;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (from_left > 0) {
        char* to = chunk;
        std::size_t to_left = sizeof chunk;
        const bool failed = iconv(converter, &from, &from_left, &to, &to_left) == kFailed;
        const int error = errno;
        PutText(chunk, static_cast<std::size_t>(to - chunk), sink);
        if (failed && error != E2BIG) {
            // EILSEQ: not valid here; EINVAL: cut short by the end.
            if (undecoded == 0)
                first_undecoded = sink.Position();
            Record(static_cast<std::size_t>(from - bytes));
            const std::size_t skipped = PutUndecodable(from, from_left, sink);
            from += skipped;
            from_left -= skipped;
        }
    }
    char* to = chunk;
    std::size_t to_left = sizeof chunk;
    iconv(converter, nullptr, nullptr, &to, &to_left);
    PutText(chunk, static_cast<std::size_t>(to - chunk), sink);
}

// A unit that is a UTF-16 surrogate without its pair (or one written in
// UTF-32) is named by its code; any other unit, or what is left of one at
// the end, byte by byte, so that the units after it stay in step.
template <class Sink>
std::size_t Utf8Converter::PutUndecodable(const char* at, std::size_t left, Sink& sink)
{
    if (unit > 1 && left >= unit) {
        unsigned long code = 0;
        for (std::size_t i = 0; i < unit; ++i)
            code = code << 8 | static_cast<unsigned char>(at[big_endian ? i : unit - 1 - i]);
        if (code >= 0xD800 && code <= 0xDFFF) {
            char text[12];
            NotePlaceholder(sink.Position(), 8);
            sink.Put(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "[U+%04lX]", code)));
            return unit;
        }
    }
    const std::size_t skipped = unit < left ? unit : left;
    for (std::size_t i = 0; i < skipped; ++i) {
        char text[8];
        const std::string_view placeholder = BytePlaceholder(static_cast<unsigned char>(at[i]), text);
        NotePlaceholder(sink.Position(), placeholder.size());
        sink.Put(placeholder.data(), placeholder.size());
    }
    return skipped;
}

// The text is as large as the input: its pages are asked for huge, as the
// input's are, which saves most of the faults of filling it.
void Utf8Converter::Allocate(TextBuffer& out, std::size_t size)
{
    out.reserve(size);
    HugePageArena::AdviseHugePages(out.data(), out.capacity());
    out.resize(size);
}

void Utf8Converter::Record(std::size_t offset)
{
    if (undecoded++ < kRecorded)
        undecoded_offsets.push_back(offset);
}

void Utf8Converter::NotePlaceholder(std::size_t at, std::size_t width)
{
    if (!placeholders.empty()) {
        SourceCursor::PlaceholderRun& last = placeholders.back();
        if (last.width == width && last.at + last.count * last.width == at) {
            ++last.count;
            return;
        }
    }
    placeholders.push_back({at, 1, width});
}
