#ifndef LATEX_PRINTEDFORM_H
#define LATEX_PRINTEDFORM_H

#include <cstddef>
#include <string_view>

// How the document prints one character of a value: as itself; through the
// command that prints it where LaTeX would read it as markup ("\$" for "$");
// or, where the fonts cannot show it, as a placeholder that names it:
// "[U+1F331]" for a character beyond the fonts, a control character or DEL,
// "[0xE9]" for a byte that is not part of valid UTF-8. The escaper writes
// this form and the table layout measures it, so the two always agree.
class PrintedForm {
public:
    // The form of the character at text[i]; advances i past it, by one byte
    // where no valid UTF-8 sequence starts.
    PrintedForm(std::string_view text, std::size_t& i);
    PrintedForm(const PrintedForm&) = delete;
    PrintedForm& operator=(const PrintedForm&) = delete;

    // What is written into the document.
    std::string_view Text() const { return placeholder_size > 0 ? std::string_view(placeholder, placeholder_size) : text; }
    // Whether that is a placeholder rather than the character's own glyph.
    bool IsPlaceholder() const { return placeholder_size > 0; }
    // The character; 0 for a byte that is not part of valid UTF-8.
    char32_t Code() const { return code; }

    // The command that prints `byte` where LaTeX would read it as markup, or
    // an empty view for a byte that prints as itself.
    static std::string_view Escape(char byte);

    // The printable ASCII characters that LaTeX reads as markup, and the
    // command written for each: the one table that the escaper and the font
    // measurements share.
    struct Replacement {
        char byte;
        std::string_view text;
    };
    static constexpr Replacement kReplacements[] = {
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

    // Whether the document's fonts show `code` as it is.
    static bool IsTypesetCharacter(char32_t code);

    // Decodes the UTF-8 character at text[i] and advances i past it. Returns
    // false, advancing by one byte, when the byte there starts no valid
    // sequence (a stray continuation byte, a truncated or overlong sequence,
    // a surrogate or a code point past U+10FFFF).
    static bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& code);

private:
    std::string_view text;
    char32_t code = 0;
    char placeholder[12] = {};
    std::size_t placeholder_size = 0;
};

#endif
