#ifndef TESTS_REPEAT_H
#define TESTS_REPEAT_H

#include <string>

// `text` written `times` times over, for building large and deep inputs.
inline std::string Repeat(const std::string& text, long times)
{
    std::string all;
    all.reserve(text.size() * static_cast<std::size_t>(times > 0 ? times : 0));
    for (long i = 0; i < times; ++i)
        all += text;
    return all;
}

#endif
