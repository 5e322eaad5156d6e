#include "loader/SourceEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "text/XmlSpace.h"

namespace {

// The starts of a catalog that name their encoding without a declaration:
// byte order marks, and "<" written in units of two or four bytes (a NUL
// byte ends UTF-8 text, so no UTF-8 catalog starts so). UTF-32 goes first,
// as its little-endian mark begins with UTF-16's.
struct Signature {
    std::string_view bytes;
    const char* name;
    std::size_t byte_order_mark;
    std::size_t unit;
};
constexpr Signature kSignatures[] = {
    {std::string_view("\x00\x00\xFE\xFF", 4), "UTF-32BE", 4, 4},
    {std::string_view("\xFF\xFE\x00\x00", 4), "UTF-32LE", 4, 4},
    {std::string_view("\xFE\xFF", 2), "UTF-16BE", 2, 2},
    {std::string_view("\xFF\xFE", 2), "UTF-16LE", 2, 2},
    {std::string_view("\xEF\xBB\xBF", 3), "", 3, 1},
    {std::string_view("\x00\x00\x00<", 4), "UTF-32BE", 0, 4},
    {std::string_view("<\x00\x00\x00", 4), "UTF-32LE", 0, 4},
    {std::string_view("\x00<", 2), "UTF-16BE", 0, 2},
    {std::string_view("<\x00", 2), "UTF-16LE", 0, 2},
};

// How far into the text an XML declaration is looked for: its "?>" comes
// well before this in any catalog.
constexpr std::size_t kDeclarationReach = 512;

// `name` in upper case without "-" and "_", so that "utf_8", "UTF8" and
// "UTF-8" compare equal.
std::string Folded(const std::string& name)
{
    std::string folded;
    for (char c : name) {
        if (c != '-' && c != '_')
            folded += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return folded;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Whether `name` is an encoding of two-byte units (UTF-16, UCS-2) or of
// four-byte units (UTF-32, UCS-4): names that single bytes cannot be in.
std::size_t UnitOfName(const std::string& name)
{
    const std::string folded = Folded(name);
    if (StartsWith(folded, "UTF16") || StartsWith(folded, "UCS2") || folded == "UNICODE")
        return 2;
    if (StartsWith(folded, "UTF32") || StartsWith(folded, "UCS4"))
        return 4;
    return 1;
}

// The value of the encoding pseudo-attribute of the XML declaration at the
// start of `text`, or an empty string when there is none.
std::string DeclaredEncoding(std::string_view text)
{
    if (text.size() < 6 || text.compare(0, 5, "<?xml") != 0 || !IsXmlSpace(text[5]))
        return std::string();
    const std::size_t end = text.find("?>");
    if (end == std::string_view::npos)
        return std::string();
    const std::string_view declaration = text.substr(0, end);
    for (std::size_t at = declaration.find("encoding"); at != std::string_view::npos;
         at = declaration.find("encoding", at + 1)) {
        if (!IsXmlSpace(declaration[at - 1]))
            continue;
        std::size_t p = at + 8;
        while (p < declaration.size() && IsXmlSpace(declaration[p]))
            ++p;
        if (p >= declaration.size() || declaration[p] != '=')
            continue;
        ++p;
        while (p < declaration.size() && IsXmlSpace(declaration[p]))
            ++p;
        if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\''))
            continue;
        const std::size_t close = declaration.find(declaration[p], p + 1);
        if (close == std::string_view::npos)
            continue;
        return std::string(declaration.substr(p + 1, close - p - 1));
    }
    return std::string();
}

// The characters of the units at the start of `bytes` that are ASCII, and
// "?" for the others: enough to read a declaration written in UTF-16 or
// UTF-32.
std::string AsciiOfUnits(const char* bytes, std::size_t size, std::size_t unit, bool big_endian)
{
    std::string ascii;
    for (std::size_t at = 0; at + unit <= size && ascii.size() < kDeclarationReach; at += unit) {
        unsigned long code = 0;
        for (std::size_t i = 0; i < unit; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[at + (big_endian ? i : unit - 1 - i)]);
            code = code << 8 | byte;
        }
        ascii += code < 0x80 && code != 0 ? static_cast<char>(code) : '?';
    }
    return ascii;
}

}  // namespace

bool SourceEncoding::IsUtf8Name(const std::string& name)
{
    const std::string folded = Folded(name);
    return folded == "UTF8" || folded == "USASCII" || folded == "ASCII";
}

SourceEncoding SourceEncoding::Detect(const char* bytes, std::size_t size)
{
    SourceEncoding encoding;
    const std::string_view start(bytes, std::min(size, kDeclarationReach));
    for (const Signature& signature : kSignatures) {
        if (start.compare(0, signature.bytes.size(), signature.bytes) == 0) {
            encoding.name = signature.name;
            encoding.byte_order_mark = signature.byte_order_mark;
            encoding.unit = signature.unit;
            break;
        }
    }
    const std::size_t text = encoding.byte_order_mark;
    if (encoding.unit > 1) {
        // The declaration is in the same units: it may name their family,
        // with or without the byte order, and nothing else.
        const bool big_endian = encoding.name.compare(encoding.name.size() - 2, 2, "BE") == 0;
        encoding.declared = DeclaredEncoding(AsciiOfUnits(bytes + text, size - text, encoding.unit, big_endian));
        encoding.declaration_disagrees = !encoding.declared.empty() && UnitOfName(encoding.declared) != encoding.unit;
    } else {
        encoding.declared = DeclaredEncoding(start.substr(text));
        if (!encoding.declared.empty() && !IsUtf8Name(encoding.declared)) {
            // A UTF-8 byte order mark, or a declaration of two- or
            // four-byte units on single bytes, says more than the name.
            if (text > 0 || UnitOfName(encoding.declared) > 1)
                encoding.declaration_disagrees = true;
            else
                encoding.name = encoding.declared;
        }
    }
    if (!encoding.declared.empty())
        encoding.declaration = text;
    return encoding;
}
