#include "latex/PrintedForm.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "latex/TypesetCharacters.h"

PrintedForm::PrintedForm(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!DecodeUtf8(text, i, code)) {
        placeholder_size = static_cast<std::size_t>(std::snprintf(placeholder, sizeof placeholder, "[0x%02X]", byte));
        return;
    }
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && !IsTypesetCharacter(code))) {
        placeholder_size = static_cast<std::size_t>(
            std::snprintf(placeholder, sizeof placeholder, "[U+%04X]", static_cast<unsigned>(code)));
        return;
    }
    const std::string_view escaped = code < 0x80 ? Escape(static_cast<char>(code)) : std::string_view();
    this->text = escaped.empty() ? text.substr(start, i - start) : escaped;
}

std::string_view PrintedForm::Escape(char byte)
{
    for (const Replacement& replacement : kReplacements) {
        if (replacement.byte == byte)
            return replacement.text;
    }
    return {};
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
