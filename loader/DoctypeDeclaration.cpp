#include "loader/DoctypeDeclaration.h"

#include <cstring>

namespace {

// Past the quote that closes the literal opened by the quote at `p`; null
// when the text ends first.
const char* PastLiteral(const char* p)
{
    const char* close = std::strchr(p + 1, *p);
    return close ? close + 1 : nullptr;
}

// Past the first `end` at or after `p`; null when the text ends first.
const char* PastString(const char* p, const char* end)
{
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : nullptr;
}

}  // namespace

const char* DoctypeDeclaration::End(const char* p)
{
    while (p && *p != '>') {
        if (*p == '\0')
            return nullptr;
        if (*p == '"' || *p == '\'') {
            p = PastLiteral(p);
        } else if (*p == '[') {
            p = SubsetEnd(p + 1);
            if (p)
                ++p;
        } else {
            ++p;
        }
    }
    return p ? p + 1 : nullptr;
}

const char* DoctypeDeclaration::SubsetEnd(const char* p)
{
    while (p && *p != ']') {
        if (*p == '\0')
            return nullptr;
        if (*p == '"' || *p == '\'')
            p = PastLiteral(p);
        else if (std::strncmp(p, "<!--", 4) == 0)
            p = PastString(p + 4, "-->");
        else if (std::strncmp(p, "<?", 2) == 0)
            p = PastString(p + 2, "?>");
        else
            ++p;
    }
    return p;
}
