#ifndef LATEX_CANONICALCOMPOSITION_H
#define LATEX_CANONICALCOMPOSITION_H

#include <cstddef>
#include <string_view>

// Composes a character with the combining marks that follow it, where
// Unicode composes them canonically into one character: "o" followed by
// U+0301, as macOS writes it, is "ó"; "ê" followed by U+0323 is "ệ", as
// "e", U+0323 and U+0302 are, whatever the order of the marks. Nothing else
// is rewritten: a character without such marks after it stays what it is,
// so that it prints the same whatever stands next to it, and so does a
// singleton of full normalisation (U+212B is not "Å", U+2126 not "Ω"), also
// where marks follow it. The composition data is utf8proc's.
class CanonicalComposition {
public:
    // `code` is the character that ends at text[i]. Where combining marks
    // follow that compose with it into one character, replaces `code` by
    // that character, advances i past the marks and returns true; otherwise
    // leaves both and returns false. Where as many marks as can compose do
    // not, the longest leading run of them that does is taken; a mark that
    // normalisation would rewrite on its own (U+0341) ends the run.
    static bool Compose(std::string_view text, std::size_t& i, char32_t& code);

    // Whether a combining mark starts at text[i]; false past the end. Every
    // combining mark lies at U+0300 or above, so its UTF-8 starts with 0xCC
    // or a greater byte: text without such bytes costs one comparison.
    static bool MarkAt(std::string_view text, std::size_t i)
    {
        return i < text.size() && static_cast<unsigned char>(text[i]) >= kLowestMarkLead && DecodesToMark(text, i);
    }

    static constexpr unsigned char kLowestMarkLead = 0xCC;

private:
    static bool DecodesToMark(std::string_view text, std::size_t i);
};

#endif
