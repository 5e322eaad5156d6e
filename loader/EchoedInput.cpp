#include "loader/EchoedInput.h"

#include <cstdio>

#include "text/Utf8.h"

bool EchoedInput::to_terminal = false;

void EchoedInput::SetTerminal(bool terminal) { to_terminal = terminal; }

namespace {

void WriteEscaped(std::ostream& out, unsigned char byte)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out << escaped;
}

// Whether the character of `length` bytes at `i` is a control that a
// terminal would obey. The whole set is here.
bool IsControl(std::string_view bytes, std::size_t i, std::size_t length)
{
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\t' || byte == '\n')
        return false;
    // A carriage return before a line feed ends a line; alone it sends the
    // cursor back over what the line already shows.
    if (byte == '\r')
        return i + 1 == bytes.size() || bytes[i + 1] != '\n';
    if (byte < 0x20 || byte == 0x7F)
        return true;
    // U+0080 to U+009F; and a byte 0x80 to 0x9F that belongs to no UTF-8
    // character, which a terminal that reads 8-bit controls obeys (0x9B is
    // CSI there).
    if (length == 2)
        return byte == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F;
    return length == 1 && byte >= 0x80 && byte <= 0x9F;
}

}  // namespace

void EchoedInput::Write(std::ostream& out, std::string_view bytes) { Write(out, bytes, to_terminal); }

void EchoedInput::Write(std::ostream& out, std::string_view bytes, bool terminal)
{
    if (!terminal) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    std::size_t plain = 0;  // start of the run not yet written
    std::size_t length;
    for (std::size_t i = 0; i < bytes.size(); i += length) {
        length = static_cast<unsigned char>(bytes[i]) < 0x80 ? 1 : Utf8::CharacterBytes(bytes, i);
        if (!IsControl(bytes, i, length))
            continue;
        out.write(bytes.data() + plain, static_cast<std::streamsize>(i - plain));
        for (std::size_t k = 0; k < length; ++k)
            WriteEscaped(out, static_cast<unsigned char>(bytes[i + k]));
        plain = i + length;
    }
    out.write(bytes.data() + plain, static_cast<std::streamsize>(bytes.size() - plain));
}
