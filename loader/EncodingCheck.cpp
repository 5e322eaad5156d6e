/*
 * Finds where the catalog's bytes stop being valid UTF-8 and holds back one encoding warning
 * through the run's Diagnostics, or instead one about a UTF-16 declaration in a file of single
 * bytes. Report picks the case from the SourceEncoding, and FirstInvalidByte does the scan. Using
 * Defer keeps the warnings in document order with the parser's later reports.
 */
#include "loader/EncodingCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "loader/Diagnostics.h"
#include "text/Utf8.h"

namespace {

// Compares ignoring ASCII case: only A to Z are folded, so "utf-16" matches "UTF-16", but other
// bytes must be equal.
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

const char* EncodingCheck::FirstInvalidByte(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Thirty-two bytes of ASCII at a time: most of a catalog is.
        if (i + 32 <= text.size()) {
            std::uint64_t words[4];
            // memcpy reads the four words without needing the text to be aligned.
            std::memcpy(words, text.data() + i, sizeof words);
            // Each mask byte is 0x80, so the OR of the words is zero only when all 32 bytes are
            // below 0x80.
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) == 0) {
                i += 32;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8::CharacterBytes(text, i);
        // A byte at or above 0x80 that comes back as one byte long is taken as the invalid one.
        if (length == 1)
            return text.data() + i;
        i += length;
    }
    return nullptr;
}

void EncodingCheck::Report(std::string_view text, const SourceEncoding& encoding)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    const std::string& declared = encoding.declared;
    // Only the first six letters are compared, so names such as "UTF-16LE" match too.
    if (encoding.declaration_disagrees && SameLetters(std::string_view(declared).substr(0, 6), "UTF-16")) {
        // Read as UTF-8, as it is: the declaration stands where it was written.
        const std::size_t at = text.find(declared, encoding.declaration);
        diagnostics.Defer(Diagnostics::kEncoding, text.data() + (at == std::string_view::npos ? 0 : at),
            "the declaration says " + diagnostics.Quote(declared)
                + ", but the file is written in single bytes; it is read as UTF-8");
        return;
    }
    // Text with a named encoding, or one that declares a name other than UTF-8, is not scanned.
    if (!encoding.name.empty() || (!declared.empty() && !SourceEncoding::IsUtf8Name(declared)))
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
