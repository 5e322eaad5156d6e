#include "loader/EncodingCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "loader/Diagnostics.h"
#include "loader/SourceCursor.h"
#include "loader/XmlSpace.h"

namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

std::string_view EncodingCheck::Declared(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (text.substr(0, 5) != "<?xml" || text.size() < 6 || !IsXmlSpace(text[5]))
        return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    at += 8;
    while (at < declaration.size() && IsXmlSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return {};
    ++at;
    while (at < declaration.size() && IsXmlSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos)
        return {};
    return declaration.substr(at + 1, end - at - 1);
}

const char* EncodingCheck::FirstInvalidByte(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Thirty-two bytes of ASCII at a time: most of a catalog is.
        if (i + 32 <= text.size()) {
            std::uint64_t words[4];
            std::memcpy(words, text.data() + i, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) == 0) {
                i += 32;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SourceCursor::CharacterBytes(text, i);
        if (length == 1)
            return text.data() + i;
        i += length;
    }
    return nullptr;
}

void EncodingCheck::Report(std::string_view text)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    const std::string_view declared = Declared(text);
    if (SameLetters(declared.substr(0, 6), "UTF-16")) {
        // A file that reads as the declaration's ASCII letters is in single
        // bytes, whatever it says.
        diagnostics.Defer(Diagnostics::kEncoding, declared.data(),
            "the declaration says " + std::string(declared)
                + ", but the file is written in single bytes; it is read as UTF-8");
    }
    if (!declared.empty() && !SameLetters(declared, "UTF-8"))
        return;
    const char* invalid = FirstInvalidByte(text);
    if (!invalid)
        return;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(*invalid));
    diagnostics.Defer(Diagnostics::kEncoding, invalid,
        std::string("byte ") + byte + " is not UTF-8 and prints as [" + byte
            + "]; if the catalog is in another encoding, declare it in its first line, for instance"
              " <?xml version=\"1.0\" encoding=\"windows-1250\"?>");
}
