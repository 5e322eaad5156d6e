#ifndef TESTS_ENCODED_H
#define TESTS_ENCODED_H

#include <cerrno>
#include <stdexcept>
#include <string>

#include <iconv.h>

// `utf8` saved in `encoding`, as an editor would save it, through iconv;
// "UTF-16" and "UTF-32" put a byte order mark first. Throws when the
// encoding cannot hold a character of the text.
inline std::string Encoded(const std::string& utf8, const char* encoding)
{
    iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv does not know ") + encoding);
    std::string in = utf8;
    std::string out(utf8.size() * 4 + 8, '\0');
    char* from = in.data();
    std::size_t from_left = in.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    const bool failed = iconv(converter, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (failed)
        throw std::runtime_error(std::string(encoding) + " cannot hold the text");
    out.resize(out.size() - to_left);
    return out;
}

#endif
