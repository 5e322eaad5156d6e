/*
 * Forwards each write to the target buffer and sets `open` from the last byte the target accepted:
 * a line feed ends the line, any other byte leaves it open.
 */
#include "loader/TrackedOutput.h"

TrackedOutput::int_type TrackedOutput::overflow(int_type c)
{
    // EOF carries no byte to write; it reports success and leaves the line state alone.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const int_type put = target->sputc(traits_type::to_char_type(c));
    if (!traits_type::eq_int_type(put, traits_type::eof()))
        open = traits_type::to_char_type(c) != '\n';
    return put;
}

std::streamsize TrackedOutput::xsputn(const char* bytes, std::streamsize count)
{
    const std::streamsize put = target->sputn(bytes, count);
    if (put > 0)
        open = bytes[put - 1] != '\n';
    return put;
}

int TrackedOutput::sync() { return target->pubsync(); }
