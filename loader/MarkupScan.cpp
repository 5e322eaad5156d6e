#include "loader/MarkupScan.h"

#include <cstring>
#include <string_view>

#include "loader/DoctypeDeclaration.h"
#include "text/XmlSpace.h"

namespace {

// The parser's character classes, looked up in a table: names and the
// blanks between tags are most of the markup, and a lookup takes the place
// of a comparison with each byte that ends them.
enum CharacterClass : unsigned char {
    kSpace = 1,
    kEndsName = 2,  // the NUL byte, whitespace, "/", ">" and "?"
    kEndsAttributeName = 4,  // those, "!", "<" and "="
};

struct CharacterClasses {
    CharacterClasses() : of()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            if (IsXmlSpace(c))
                of[byte] |= kSpace | kEndsName | kEndsAttributeName;
        }
        for (const char c : {'\0', '/', '>', '?'})
            of[static_cast<unsigned char>(c)] |= kEndsName | kEndsAttributeName;
        for (const char c : {'!', '<', '='})
            of[static_cast<unsigned char>(c)] |= kEndsAttributeName;
    }
    unsigned char of[256];
};

const CharacterClasses kClasses;

bool Is(char c, CharacterClass kind) { return (kClasses.of[static_cast<unsigned char>(c)] & kind) != 0; }

bool IsSpace(char c) { return Is(c, kSpace); }

bool IsNameChar(char c) { return !Is(c, kEndsName); }

// What XML allows at the start of a name; bytes of UTF-8 sequences are
// taken as letters.
bool IsNameStartChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'
        || static_cast<unsigned char>(c) >= 0x80;
}

// The name that stands after the "<" (or "</") at `tag`.
std::string_view TagName(const char* name)
{
    const char* end = name;
    while (IsNameChar(*end))
        ++end;
    return std::string_view(name, static_cast<std::size_t>(end - name));
}

bool IsAttributeNameChar(char c) { return !Is(c, kEndsAttributeName); }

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

// Past a document type declaration after the first element, whose
// internal subset in square brackets may hold ">", as parse_doctype()
// skips it, counting brackets; null when the text ends first.
const char* SkipDoctype(const char* p)
{
    while (*p != '>') {
        if (*p == '\0')
            return nullptr;
        if (*p == '[') {
            std::size_t depth = 1;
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

// The parser reads the digits of every numeric reference, decimal ones
// included, through one table of hexadecimal digits.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether the reference at `amp` ("&#" and digits, or "&#x" and digits)
// holds a number that does not fit the parser's 64-bit accumulator.
bool Overflows(const char* amp)
{
    const char* p = amp + 2;
    const unsigned long base = *p == 'x' ? 16 : 10;
    if (base == 16)
        ++p;
    unsigned long code = 0;
    for (int digit; (digit = DigitValue(*p)) >= 0; ++p) {
        if (code > (~0ul - static_cast<unsigned long>(digit)) / base)
            return true;
        code = code * base + static_cast<unsigned long>(digit);
    }
    return false;
}

// Whether the text run [p, end) is whitespace alone once its references
// are replaced: blanks written as they are or as numeric references
// ("&#32;", "&#x9;", "&#10;"). The parser keeps such a run as the value.
bool IsBlankAfterReferences(const char* p, const char* end)
{
    while (p < end) {
        if (IsSpace(*p)) {
            ++p;
            continue;
        }
        if (p[0] != '&' || p[1] != '#')
            return false;
        p += 2;
        const unsigned long base = *p == 'x' ? 16 : 10;
        if (base == 16)
            ++p;
        unsigned long code = 0;
        for (int digit; (digit = DigitValue(*p)) >= 0 && code <= 0x10FFFF; ++p)
            code = code * base + static_cast<unsigned long>(digit);
        if (*p != ';' || !(code == ' ' || code == '\t' || code == '\n' || code == '\r'))
            return false;
        ++p;
    }
    return true;
}

// Whether `amp` begins a reference to a named entity that the parser does
// not know: "&", a name, ";", and the name none of lt, gt, amp, apos, quot.
bool IsUndeclaredReference(const char* amp, const char* end)
{
    const char* name = amp + 1;
    const char* p = name;
    const auto is_name_char = [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'
            || static_cast<unsigned char>(c) >= 0x80 || (p > name && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
    };
    while (p < end && is_name_char(*p))
        ++p;
    if (p == name || p == end || *p != ';')
        return false;
    const std::string_view found(name, static_cast<std::size_t>(p - name));
    return found != "lt" && found != "gt" && found != "amp" && found != "apos" && found != "quot";
}

// Notes the first reference in [p, end) that overflows, unless one was
// found earlier, and in text the references to entities the parser does not
// know. In an attribute's value they are never reported: nothing reads
// attributes.
void FindOverflowingReference(const char* p, const char* end, MarkupScan& scan, bool in_text = true)
{
    if (scan.overflowing_reference)
        return;
    for (; (p = static_cast<const char*>(std::memchr(p, '&', static_cast<std::size_t>(end - p)))); ++p) {
        if (p[1] == '#' && Overflows(p)) {
            scan.overflowing_reference = p;
            return;
        }
        if (in_text && p[1] != '#' && IsUndeclaredReference(p, end)
            && ++scan.undeclared_count <= Diagnostics::kShownPerKind)
            scan.undeclared_references.push_back(p);
    }
}

// Past the attributes of an element, as parse_node_attributes() reads them:
// a name, optional whitespace, "=", whitespace, a value in single or double
// quotes with its references replaced. Null where the parser would fail.
const char* SkipAttributes(const char* p, MarkupScan& scan)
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
        const char* value = p + 1;
        p = std::strchr(value, quote);
        if (!p)
            return nullptr;
        // Attribute values have their references replaced as text does.
        FindOverflowingReference(value, p, scan, false);
        ++scan.attributes;
        p = SkipSpace(p + 1);
    }
    return p;
}

// One pass over the text, one function for each construct, named after the
// parser routine whose reading it follows. Each takes the position just
// past the construct's "<" (or, for text, its first character) and returns
// the position just past the construct, or null where the parser stops:
// at the end of the text, at an error, or past the nesting limit.
class Scanner {
public:
    explicit Scanner(const char* text) : text(text) { }

    MarkupScan Run()
    {
        const char* p = text;
        // parse(): a UTF-8 byte order mark at the very start is skipped.
        if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
        while (p) {
            // Between markup: at top level only whitespace may stand
            // (parse(): past it, the end of the text or "expected <"); inside
            // an element, text that is not all whitespace is a text node.
            const char* run = p;
            p = SkipSpace(p);
            if (*p != '<') {
                if (depth == 0) {
                    scan.end = p;
                    break;
                }
                p = ParseAndAppendData(run, p);
                if (!p)
                    break;
            }
            const char* tag = p++;
            const bool closes = depth > 0 && *p == '/';
            if (field && !(closes && depth == 3))
                field_to_join = true;
            if (closes)
                p = ParseClosingTag(p + 1);
            else if (*p == '?')
                p = ParsePi(p + 1);
            else if (*p == '!')
                p = ParseMarkupDeclaration(p);
            else
                p = ParseElement(tag, p);
        }
        if (!open.empty())
            scan.unclosed = open.back().tag;
        return scan;
    }

private:
    // parse_node_contents() and parse_and_append_data(): the end of the text
    // inside an element is "unexpected end of data"; otherwise the text runs
    // up to the next "<", its references replaced by
    // skip_and_expand_character_refs().
    const char* ParseAndAppendData(const char* value, const char* p)
    {
        if (*p == '\0')
            return nullptr;
        if (in_first && depth == 1)
            scan.in_first_element.push_back({false, first_children, value});
        const char* run = p;
        p = std::strchr(p, '<');
        if (!p)
            return nullptr;
        FindOverflowingReference(run, p, scan);
        // Blanks written as references make a text node whose value is
        // only whitespace; the join empties it like any blank value.
        if (field && depth == 3 && IsBlankAfterReferences(run, p))
            field_to_join = true;
        return p;
    }

    // parse_node_contents(): a closing tag ends the innermost element
    // whatever its name; only whitespace may stand before its ">".
    const char* ParseClosingTag(const char* p)
    {
        const std::string_view name = TagName(p);
        p += name.size();
        p = SkipSpace(p);
        if (*p != '>')
            return nullptr;
        ++p;
        if (field && depth == 3) {
            if (field_to_join)
                scan.fields_to_join.push_back(
                    {static_cast<std::size_t>(field - text), static_cast<std::size_t>(p - text)});
            field = nullptr;
        }
        if (--depth == 0)
            in_first = false;
        // Compared with the name of the element it closes, which the stack
        // keeps: the first that differs is the one reported.
        if (!open.empty()) {
            if (!scan.mismatched_closing && open.back().name != name) {
                scan.mismatched_closing = name.data() - 2;
                scan.mismatched_open = open.back().tag;
            }
            open.pop_back();
        }
        return p;
    }

    // parse_xml_declaration() and parse_pi(): skipped up to "?>".
    static const char* ParsePi(const char* p) { return SkipPast(p, "?>"); }

    // parse_node() on "<!": a comment, a CDATA section, a document type
    // declaration, or other markup skipped up to ">".
    const char* ParseMarkupDeclaration(const char* p)
    {
        if (std::strncmp(p, "!--", 3) == 0)
            return ParseComment(p + 3);
        if (std::strncmp(p, "![CDATA[", 8) == 0)
            return ParseCdata(p + 8);
        if (std::strncmp(p, "!DOCTYPE", 8) == 0 && IsSpace(p[8])) {
            if (depth > 0 || first_seen)
                return SkipDoctype(p + 9);
            // Before the first element: read as XML reads it, and the
            // parser begins past it.
            const char* end = DoctypeDeclaration::End(p + 9);
            if (!end)
                scan.doctype_unended = p + std::strlen(p);
            scan.parse_from = end;
            return end;
        }
        return SkipPast(p + 1, ">");
    }

    // parse_comment(): skipped up to "-->".
    static const char* ParseComment(const char* p) { return SkipPast(p, "-->"); }

    // parse_cdata(): a node of its own, up to "]]>".
    const char* ParseCdata(const char* p)
    {
        const char* value = p;
        p = SkipPast(p, "]]>");
        if (p && depth == 0)
            scan.top_level.push_back({true, top_elements, value});
        else if (p && in_first && depth == 1)
            scan.in_first_element.push_back({true, first_children, value});
        return p;
    }

    // parse_element(): a name ("expected element name" without one), the
    // attributes, then ">" opens the element, "/>" closes it at once, and
    // anything else is "expected >".
    const char* ParseElement(const char* open_at, const char* p)
    {
        const char* name = p;
        while (IsNameChar(*p))
            ++p;
        const char* const name_end = p;
        // Should the parser stop inside this tag, a name that XML does not
        // let start there says the "<" was meant as text.
        const bool unreadable = !IsNameStartChar(*name);
        if (p == name) {
            // "</" at top level is a closing tag too many, not text.
            if (*name != '/')
                scan.unreadable_tag = open_at;
            return nullptr;
        }
        p = SkipAttributes(SkipSpace(p), scan);
        if (!p) {
            if (unreadable)
                scan.unreadable_tag = open_at;
            return nullptr;
        }
        bool opens = false;
        if (*p == '>') {
            opens = true;
            ++p;
        } else if (p[0] == '/' && p[1] == '>') {
            p += 2;
        } else {
            if (unreadable)
                scan.unreadable_tag = open_at;
            return nullptr;
        }
        ++scan.elements;
        if (depth == 0) {
            ++top_elements;
            in_first = opens && !first_seen;
            first_seen = true;
        } else if (in_first && depth == 1) {
            ++first_children;
        }
        if (opens)
            open.push_back({open_at, std::string_view(name, static_cast<std::size_t>(name_end - name))});
        if (opens && ++depth > kMaxNestingDepth) {
            scan.too_deep = open_at;
            return nullptr;
        }
        if (opens && in_first && depth == 3) {
            field = open_at;
            field_to_join = false;
        }
        return p;
    }

    const char* const text;
    // Every element open, innermost last: at most the nesting limit and one
    // more. Its name is kept to compare with the closing tag's.
    struct OpenElement {
        const char* tag;  // its "<"
        std::string_view name;
    };
    std::vector<OpenElement> open;
    MarkupScan scan;
    int depth = 0;
    bool in_first = false;  // inside the first top-level element, at any depth
    bool first_seen = false;
    std::size_t top_elements = 0;
    std::size_t first_children = 0;
    // The field open at level 3 of the first element, and whether its value
    // is more than the parser's first text run makes of it.
    const char* field = nullptr;
    bool field_to_join = false;
};

}  // namespace

MarkupScan ScanMarkup(const char* text) { return Scanner(text).Run(); }

const char* UnclosedElement(const char* text) { return Scanner(text).Run().unclosed; }

OverflowingReference::OverflowingReference(char* reference)
{
    if (!reference)
        return;
    // An overflowing reference has at least 17 digits, room enough for the
    // smallest number the parser refuses and a ";" to end it.
    const bool hexadecimal = reference[2] == 'x';
    const char* replacement = hexadecimal ? "110000;" : "1114112;";
    digits = reference + (hexadecimal ? 3 : 2);
    length = std::strlen(replacement);
    std::memcpy(saved, digits, length);
    std::memcpy(digits, replacement, length);
}

void OverflowingReference::Restore()
{
    if (digits)
        std::memcpy(digits, saved, length);
    digits = nullptr;
}
