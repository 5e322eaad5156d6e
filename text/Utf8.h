#ifndef TEXT_UTF8_H
#define TEXT_UTF8_H

#include <cstddef>
#include <string_view>

// The one place where the program reads and writes UTF-8, on utf8proc's
// decoder and encoder: the loader counts columns and quotes text with it,
// the writer decodes values into printed units with it.
class Utf8 {
public:
    // Decodes the character at text[i]: returns how many bytes it takes and
    // sets `code`, or returns 0 where no valid sequence starts there (a
    // stray continuation byte, a truncated or overlong sequence, a
    // surrogate or a code point past U+10FFFF). ASCII takes no call.
    static std::size_t Decode(std::string_view text, std::size_t i, char32_t& code)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            code = lead;
            return 1;
        }
        return DecodeBeyondAscii(text, i, code);
    }

    // How many bytes the character at text[i] takes: 1 for ASCII and for a
    // byte that begins no valid sequence.
    static std::size_t CharacterBytes(std::string_view text, std::size_t i)
    {
        char32_t code;
        const std::size_t size = Decode(text, i, code);
        return size == 0 ? 1 : size;
    }

    // Writes `code` as UTF-8 into `bytes`, which holds four, and returns how
    // many it took.
    static std::size_t Encode(char32_t code, char* bytes);

private:
    static std::size_t DecodeBeyondAscii(std::string_view text, std::size_t i, char32_t& code);
};

#endif
