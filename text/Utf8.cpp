/*
 * Backs Utf8's out-of-line half with utf8proc, decoding characters whose lead byte is not ASCII
 * and encoding code points as UTF-8.
 */
#include "text/Utf8.h"

#include <utf8proc.h>

std::size_t Utf8::DecodeBeyondAscii(std::string_view text, std::size_t i, char32_t& code)
{
    utf8proc_int32_t decoded;
    const utf8proc_ssize_t size = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + i),
        static_cast<utf8proc_ssize_t>(text.size() - i), &decoded);
    // utf8proc_iterate returns a negative error code for an invalid sequence, which becomes 0, the
    // header's no-valid-sequence result.
    if (size <= 0)
        return 0;
    code = static_cast<char32_t>(decoded);
    return static_cast<std::size_t>(size);
}

std::size_t Utf8::Encode(char32_t code, char* bytes)
{
    return static_cast<std::size_t>(
        utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), reinterpret_cast<utf8proc_uint8_t*>(bytes)));
}
