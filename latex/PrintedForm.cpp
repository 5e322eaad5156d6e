#include "latex/PrintedForm.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "latex/CanonicalComposition.h"
#include "latex/TypesetCharacters.h"
#include "text/Utf8.h"

namespace {

// Characters that only shape the ones around them and print nothing of
// their own: the zero-width joiner, the invisible mathematical operators,
// the variation selectors and the tag characters, which follow an emoji
// whose placeholder says all the document can.
constexpr CharacterRange kFormatCharacters[] = {
    {0x200D, 0x200D},
    {0x2061, 0x2064},
    {0xFE00, 0xFE0F},
    {0xE0020, 0xE007F},
};

}  // namespace

PrintedForm::PrintedForm(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t size = Utf8::Decode(text, i, code);
    if (size == 0) {
        ++i;
        placeholder = true;
        written_size = static_cast<std::size_t>(std::snprintf(written, sizeof written, "[0x%02X]", byte));
        return;
    }
    i += size;
    const bool composed = CanonicalComposition::Compose(text, i, code);
    if (InRanges(code, kFormatCharacters)) {
        this->text = text.substr(start, 0);
        return;
    }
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
    const std::string_view own
        = composed ? std::string_view(bytes, Utf8::Encode(code, bytes)) : text.substr(start, i - start);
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

bool PrintedForm::IsTypesetCharacter(char32_t code)
{
    return InRanges(code, kTypesetCharacters);
}
