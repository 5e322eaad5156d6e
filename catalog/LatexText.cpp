#include "catalog/LatexText.h"

namespace {

// The replacement for a byte that LaTeX would read as markup, or null.
const char* Replacement(char c)
{
    switch (c) {
    case '\\': return "\\mbox{\\textbackslash}";
    case '{': return "\\{";
    case '}': return "\\}";
    case '$': return "\\$";
    case '&': return "\\&";
    case '%': return "\\%";
    case '#': return "\\#";
    case '_': return "\\_";
    case '~': return "\\texttt{\\char126}";
    case '^': return "\\texttt{\\char94}";
    case '<': return "\\mbox{\\textless}";
    case '>': return "\\mbox{\\textgreater}";
    case '|': return "\\mbox{\\textbar}";
    default: return nullptr;
    }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void WriteLatexText(std::ostream& out, const char* text, std::size_t size)
{
    std::size_t plain = 0;  // start of the run not yet written
    std::size_t i = 0;
    while (i < size) {
        char c = text[i];
        if (IsSpace(c)) {
            std::size_t end = i;
            int line_breaks = 0;
            while (end < size && IsSpace(text[end])) {
                if (text[end] == '\n' || (text[end] == '\r' && (end + 1 == size || text[end + 1] != '\n')))
                    ++line_breaks;
                ++end;
            }
            if (line_breaks >= 2) {
                out.write(text + plain, static_cast<std::streamsize>(i - plain));
                out.put('\n');
                plain = end;
            }
            i = end;
            continue;
        }
        if (const char* replacement = Replacement(c)) {
            out.write(text + plain, static_cast<std::streamsize>(i - plain));
            out << replacement;
            plain = i + 1;
        }
        ++i;
    }
    out.write(text + plain, static_cast<std::streamsize>(size - plain));
}
