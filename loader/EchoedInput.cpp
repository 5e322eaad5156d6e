#include "loader/EchoedInput.h"

#include <cstdio>

bool EchoedInput::to_terminal = false;

void EchoedInput::SetTerminal(bool terminal) { to_terminal = terminal; }

namespace {

void WriteEscaped(std::ostream& out, unsigned char byte)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out << escaped;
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
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool c0 = (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
        const bool c1 = byte == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x80
            && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F;
        if (!c0 && !c1)
            continue;
        out.write(bytes.data() + plain, static_cast<std::streamsize>(i - plain));
        WriteEscaped(out, byte);
        if (c1)
            WriteEscaped(out, static_cast<unsigned char>(bytes[++i]));
        plain = i + 1;
    }
    out.write(bytes.data() + plain, static_cast<std::streamsize>(bytes.size() - plain));
}
