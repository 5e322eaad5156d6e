#include "loader/NestingLimit.h"

#include <cstring>

namespace {

// The parser's character classes.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameChar(char c) { return c != '\0' && !IsSpace(c) && c != '/' && c != '>' && c != '?'; }

bool IsAttributeNameChar(char c)
{
    return IsNameChar(c) && c != '!' && c != '<' && c != '=';
}

const char* SkipSpace(const char* p)
{
    while (IsSpace(*p))
        ++p;
    return p;
}

// Returns the position just past `end` at or after p, or null when the text
// ends first.
const char* SkipPast(const char* p, const char* end)
{
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : nullptr;
}

// Past a document type declaration, whose internal subset in square
// brackets may hold ">"; null when the text ends first.
const char* SkipDoctype(const char* p)
{
    while (*p != '>') {
        if (*p == '\0')
            return nullptr;
        if (*p == '[') {
            int depth = 1;
            ++p;
            while (depth > 0) {
                if (*p == '\0')
                    return nullptr;
                if (*p == '[')
                    ++depth;
                else if (*p == ']')
                    --depth;
                ++p;
            }
            continue;
        }
        ++p;
    }
    return p + 1;
}

// Past the attributes of an element; null where the parser would fail.
const char* SkipAttributes(const char* p)
{
    while (IsAttributeNameChar(*p)) {
        while (IsAttributeNameChar(*p))
            ++p;
        p = SkipSpace(p);
        if (*p != '=')
            return nullptr;
        p = SkipSpace(p + 1);
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return nullptr;
        p = std::strchr(p + 1, quote);
        if (!p)
            return nullptr;
        p = SkipSpace(p + 1);
    }
    return p;
}

}  // namespace

const char* FindNestingOverflow(const char* text)
{
    const char* p = text;
    if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    int depth = 0;
    while (p) {
        // Between markup: at top level only whitespace may stand, inside an
        // element any text runs up to the next "<".
        if (depth == 0) {
            p = SkipSpace(p);
            if (*p != '<')
                return nullptr;
        } else {
            p = std::strchr(p, '<');
            if (!p)
                return nullptr;
        }
        const char* open = p++;

        if (depth > 0 && *p == '/') {
            // A closing tag ends the innermost element whatever its name.
            ++p;
            while (IsNameChar(*p))
                ++p;
            p = SkipSpace(p);
            if (*p != '>')
                return nullptr;
            ++p;
            --depth;
        } else if (*p == '?') {
            p = SkipPast(p + 1, "?>");
        } else if (*p == '!') {
            if (std::strncmp(p, "!--", 3) == 0)
                p = SkipPast(p + 3, "-->");
            else if (std::strncmp(p, "![CDATA[", 8) == 0)
                p = SkipPast(p + 8, "]]>");
            else if (std::strncmp(p, "!DOCTYPE", 8) == 0 && IsSpace(p[8]))
                p = SkipDoctype(p + 9);
            else
                p = SkipPast(p + 1, ">");
        } else {
            const char* name = p;
            while (IsNameChar(*p))
                ++p;
            if (p == name)
                return nullptr;
            p = SkipAttributes(SkipSpace(p));
            if (!p)
                return nullptr;
            if (*p == '>') {
                ++p;
                if (++depth > kMaxNestingDepth)
                    return open;
            } else if (p[0] == '/' && p[1] == '>') {
                p += 2;
            } else {
                return nullptr;
            }
        }
    }
    return nullptr;
}
