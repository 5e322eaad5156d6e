#include "catalog/LatexText.h"

#include <array>
#include <string_view>

namespace {

// What LaTeX gets in place of each byte that it would read as markup. Each
// one prints the character itself, in text mode, in table cells and in math
// mode alike.
struct Replacement {
    char byte;
    std::string_view text;
};

constexpr Replacement kReplacements[] = {
    {'\\', "\\mbox{\\textbackslash}"},
    {'{', "\\{"},
    {'}', "\\}"},
    {'$', "\\$"},
    {'&', "\\&"},
    {'%', "\\%"},
    {'#', "\\#"},
    {'_', "\\_"},
    {'~', "\\texttt{\\char126}"},
    {'^', "\\texttt{\\char94}"},
    {'<', "\\mbox{\\textless}"},
    {'>', "\\mbox{\\textgreater}"},
    {'|', "\\mbox{\\textbar}"},
};

// For each byte: 0 to copy it, 1 for whitespace, 2 + i for kReplacements[i].
constexpr unsigned char kPlain = 0;
constexpr unsigned char kSpace = 1;

constexpr std::array<unsigned char, 256> ByteClasses()
{
    std::array<unsigned char, 256> classes {};
    classes[static_cast<unsigned char>(' ')] = kSpace;
    classes[static_cast<unsigned char>('\t')] = kSpace;
    classes[static_cast<unsigned char>('\r')] = kSpace;
    classes[static_cast<unsigned char>('\n')] = kSpace;
    for (std::size_t i = 0; i < sizeof kReplacements / sizeof kReplacements[0]; ++i)
        classes[static_cast<unsigned char>(kReplacements[i].byte)] = static_cast<unsigned char>(2 + i);
    return classes;
}

constexpr std::array<unsigned char, 256> kByteClass = ByteClasses();

unsigned char ClassOf(char c) { return kByteClass[static_cast<unsigned char>(c)]; }

}  // namespace

void WriteBytes(std::ostream& out, const char* bytes, std::size_t size)
{
    const auto count = static_cast<std::streamsize>(size);
    if (out.rdbuf()->sputn(bytes, count) != count)
        out.setstate(std::ios::badbit);
}

void WriteLatexText(std::ostream& out, const char* text, std::size_t size)
{
    std::size_t plain = 0;  // start of the run not yet written
    std::size_t i = 0;
    while (i < size) {
        const unsigned char byte_class = ClassOf(text[i]);
        if (byte_class == kPlain) {
            ++i;
            continue;
        }
        if (byte_class == kSpace) {
            std::size_t end = i;
            int line_breaks = 0;
            for (; end < size && ClassOf(text[end]) == kSpace; ++end) {
                // CR LF is one line break, and so is a CR or an LF alone.
                if (text[end] == '\n' || (text[end] == '\r' && (end + 1 == size || text[end + 1] != '\n')))
                    ++line_breaks;
            }
            if (line_breaks >= 2) {
                WriteBytes(out, text + plain, i - plain);
                WriteBytes(out, "\n");
                plain = end;
            }
            i = end;
            continue;
        }
        WriteBytes(out, text + plain, i - plain);
        const std::string_view replacement = kReplacements[byte_class - 2].text;
        WriteBytes(out, replacement.data(), replacement.size());
        plain = ++i;
    }
    WriteBytes(out, text + plain, size - plain);
}
