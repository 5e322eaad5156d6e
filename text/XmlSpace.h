#ifndef TEXT_XMLSPACE_H
#define TEXT_XMLSPACE_H

#include <string_view>

// The parser's whitespace: space, tab, carriage return and line feed. A
// value made only of these is empty, and TeX reads a run of them as one
// space.
inline bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// `text` without the whitespace around it: a number written over several
// lines of the catalog is read as the digits alone.
inline std::string_view TrimXmlSpace(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsXmlSpace(text[begin]))
        ++begin;
    while (end > begin && IsXmlSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

#endif
