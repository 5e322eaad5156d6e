#ifndef LATEX_PRINTEDFORM_H
#define LATEX_PRINTEDFORM_H

#include <cstddef>
#include <string_view>

// How the document prints one character of a value: as itself; through the
// command that prints it where LaTeX would read it as markup ("\$" for "$")
// or would join it with the next character into another one ("--" into a
// dash); wrapped in \AT{code}{...} where its glyph would read back from the
// PDF as another character; or, where the fonts cannot show it, as a
// placeholder that names it: "[U+1F331]" for a character beyond the fonts, a
// control character or DEL, "[0xE9]" for a byte that is not part of valid
// UTF-8; a format character that only joins or selects (U+200D, U+FE0F) as
// nothing. A character followed by combining marks that compose with it into
// one character (a decomposed "ó") is that one character. The escaper
// writes this form and the table layout measures it, so the two always
// agree.
class PrintedForm {
public:
    // The form of the character at text[i]; advances i past it, by one byte
    // where no valid UTF-8 sequence starts.
    PrintedForm(std::string_view text, std::size_t& i);
    PrintedForm(const PrintedForm&) = delete;
    PrintedForm& operator=(const PrintedForm&) = delete;

    // What is written into the document.
    std::string_view Text() const { return written_size > 0 ? std::string_view(written, written_size) : text; }
    // Whether that is a placeholder rather than the character's own glyph.
    bool IsPlaceholder() const { return placeholder; }
    // The character, composed with the marks that followed it; 0 for a byte
    // that is not part of valid UTF-8.
    char32_t Code() const { return code; }

    // The command that prints `byte` where LaTeX would read it as markup or
    // join it with `next`, the byte after it (0 at the end), or an empty
    // view for a byte that prints as itself.
    static std::string_view Escape(char byte, char next);

    // The printable ASCII characters that LaTeX reads as markup or joins
    // into ligatures, and the text written for each: the one table that
    // the escaper and the font measurements share. A row marked `doubled`
    // applies only where the same character follows, whose ligature the
    // empty group breaks; elsewhere the character prints as itself.
    struct Replacement {
        char byte;
        std::string_view text;
        bool doubled;
    };
    static constexpr Replacement kReplacements[] = {
        {'\\', "\\mbox{\\textbackslash}", false},
        {'{', "\\{", false},
        {'}', "\\}", false},
        {'$', "\\$", false},
        {'&', "\\&", false},
        {'%', "\\%", false},
        {'#', "\\#", false},
        {'_', "\\_", false},
        {'~', "\\texttt{\\char126}", false},
        {'^', "\\texttt{\\char94}", false},
        {'<', "\\mbox{\\textless}", false},
        {'>', "\\mbox{\\textgreater}", false},
        {'|', "\\mbox{\\textbar}", false},
        // Straight quotes and the grave accent as written, never turned
        // into curly quotes, and never joined with "?" or "!" into
        // inverted marks.
        {'\'', "{\\textquotesingle}", false},
        {'`', "{\\textasciigrave}", false},
        // Hyphens stay hyphens, however many stand together, and two commas
        // stay two commas rather than a low quote.
        {'-', "-{}", true},
        {',', ",{}", true},
    };

    // Whether the document's fonts show `code` as it is.
    static bool IsTypesetCharacter(char32_t code);

private:
    std::string_view text;
    char32_t code = 0;
    // The form where it is not the value's own bytes: a placeholder, an
    // ActualText span or a composed character.
    char written[24] = {};
    std::size_t written_size = 0;
    bool placeholder = false;
};

#endif
