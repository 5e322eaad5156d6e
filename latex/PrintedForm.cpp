#include "latex/PrintedForm.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "latex/CanonicalComposition.h"
#include "latex/TypesetCharacters.h"

PrintedForm::PrintedForm(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!DecodeUtf8(text, i, code)) {
        placeholder = true;
        written_size = static_cast<std::size_t>(std::snprintf(written, sizeof written, "[0x%02X]", byte));
        return;
    }
    const bool composed = CanonicalComposition::Compose(text, i, code);
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && !IsTypesetCharacter(code))) {
        placeholder = true;
        written_size = static_cast<std::size_t>(
            std::snprintf(written, sizeof written, "[U+%04X]", static_cast<unsigned>(code)));
        return;
    }
    if (code < 0x80) {
        const std::string_view escaped = Escape(static_cast<char>(code), i < text.size() ? text[i] : '\0');
        this->text = escaped.empty() ? text.substr(start, i - start) : escaped;
        return;
    }
    char bytes[4];
    const std::size_t size = composed ? EncodeUtf8(code, bytes) : 0;
    const std::string_view own = composed ? std::string_view(bytes, size) : text.substr(start, i - start);
    if (InRanges(code, kMisreadCharacters)) {
        // The glyph reads back as another character: the span says which.
        written_size = static_cast<std::size_t>(std::snprintf(written, sizeof written, "\\AT{%04X}{%.*s}",
            static_cast<unsigned>(code), static_cast<int>(own.size()), own.data()));
    } else if (composed) {
        std::copy(own.begin(), own.end(), written);
        written_size = own.size();
    } else {
        this->text = own;
    }
}

std::string_view PrintedForm::Escape(char byte, char next)
{
    for (const Replacement& replacement : kReplacements) {
        if (replacement.byte == byte)
            return replacement.doubled && next != byte ? std::string_view() : replacement.text;
    }
    return {};
}

std::size_t PrintedForm::EncodeUtf8(char32_t code, char* bytes)
{
    if (code < 0x80) {
        bytes[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (code >> 12));
        bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | (code >> 18));
    bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

bool PrintedForm::IsTypesetCharacter(char32_t code)
{
    return InRanges(code, kTypesetCharacters);
}

bool PrintedForm::DecodeUtf8(std::string_view text, std::size_t& i, char32_t& code)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t smallest;
    if (lead < 0x80) {
        code = lead;
        ++i;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        smallest = 0x10000;
    } else {
        ++i;
        return false;
    }
    if (text.size() - i < length) {
        ++i;
        return false;
    }
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return false;
    }
    code = value;
    i += length;
    return true;
}
