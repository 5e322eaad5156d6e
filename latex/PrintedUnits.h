#ifndef LATEX_PRINTEDUNITS_H
#define LATEX_PRINTEDUNITS_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "latex/CjkFonts.h"
#include "latex/TextWidth.h"
#include "latex/WritingScript.h"

// How a value's letters are set.
enum class LetterStyle {
    // In the font around the value.
    text,
    // In the genre's Fraktur font, which has only the letters A to Z, a to z
    // and the digits: every other character is wrapped in \textnormal{...}
    // so that it prints in the text font instead of vanishing.
    fraktur,
};

// The first step of writing catalog text: a value decoded once into the
// units the document prints, each with its printed form, its font and its
// width. The line breaker decides over these units where a word may break,
// and the writer writes them; neither looks at the value's bytes again.
//
// One sequence may hold several values of one macro, with the text that the
// macro prints around them (a date's day, month and year and the dots
// between them), so that a word running across them is seen whole.
//
// A value may be as long as the catalog allows, and a unit is a hundred
// bytes: the sequence keeps none of them. It keeps runs, each a few bytes:
// one unit (a whitespace run, a run of ASCII or of characters), or units of
// one kind that are alike, one character each, of the same length in bytes
// (a run of "{", of placeholders, of Cyrillic letters, of Chinese
// characters). A unit is made again from its bytes, as decoding made it,
// each time it is read, so that a value takes a few bytes per character
// wherever its characters stand alike.
class PrintedUnits {
public:
    enum class Kind : unsigned char {
        // A whitespace run: a place to break, written as TeX reads it.
        space,
        // A run of printable ASCII that prints as itself; in the genre, of
        // letters and digits only or of other characters only.
        ascii,
        // A run of characters beyond ASCII that print as their own bytes
        // ("łódź"): one unit, so that a long value of them takes no memory
        // per character, but each character a piece of its own, as a
        // character unit would be.
        characters,
        // One character printed as itself or through the command that
        // prints it ("\$" for "$", "ł"); a character that combining marks
        // follow, composed with them ("o" and U+0301 as "ó").
        character,
        // A character the fonts cannot show, a control character or a byte
        // that is not UTF-8, printed as the placeholder that names it.
        placeholder,
        // A Cyrillic, Greek or Vietnamese letter that only its own font
        // encoding has, or a character that only a LuaTeX font has, with the
        // marks and joiners after it; consecutive letters of one script form
        // a run, written in both forms, the letters and placeholders.
        letter,
        // A Chinese or Japanese character that the value's CJK family
        // prints; consecutive ones form a run, written in both forms, the
        // characters in the family and the placeholders.
        cjk,
    };
    using Script = WritingScript;

    // A line of the document is broken once this many bytes of one value
    // stand on it. A record's line holds at most seven values (a book's four
    // fields and its date's three parts), so about 30 KB at the most with
    // the markup: far below the 200,000 bytes that TeX reads as one line.
    static constexpr std::size_t kLineBudget = 4096;
    // A whitespace run longer than this is written as the one space or line
    // feed that TeX makes of it.
    static constexpr std::size_t kLongWhitespace = 1024;

    struct Unit {
        Kind kind = Kind::space;
        Script script = Script::none;
        // An ascii run of letters and digits, set in Fraktur in the genre.
        bool letters = false;
        // Whether what the document prints for the character, where TeX
        // lacks its font, is a placeholder.
        bool placeholder = false;
        // A cjk unit's family: its value's where that has the character,
        // else the first other family that has it.
        CjkFonts::Family family = CjkFonts::Family::none;
        // Text that the macro prints around the values: measured, never
        // written.
        bool glue = false;
        // Which value of the sequence the unit belongs to; glue belongs to
        // the value before it.
        std::uint32_t value = 0;
        // The bytes of the value (or of the glue) that the unit stands for.
        std::string_view source;
        // The character; 0 for a byte that is not UTF-8 and for runs.
        char32_t code = 0;
        // Its width in the sequence's font, in thousandths of a point: of
        // the glyph (a letter's glyph, not its placeholder) or of the
        // placeholder; for a run 0, as most runs are never measured:
        // UnitWidths measures them, RunCharacter() gives a character's.
        std::uint32_t width = 0;
        // A letter's placeholder, where it is wider than the glyph: the
        // width that the document may print for it.
        std::uint32_t widest = 0;
        // For a whitespace run: its line breaks, and how many of its bytes
        // follow its last line feed (all of them when it has none).
        std::uint32_t line_breaks = 0;
        std::size_t after_line_feed = 0;

        // What the document holds for the unit: the bytes themselves, the
        // command that prints them, the character composed with the marks
        // after it, the span that says what a misread glyph is, or the
        // placeholder.
        std::string_view Printed() const { return written_size > 0 ? std::string_view(written, written_size) : printed; }

    private:
        friend class PrintedUnits;
        std::string_view printed;
        char written[24];
        unsigned char written_size = 0;
    };

    // The units are measured in `font`.
    explicit PrintedUnits(TextWidth::Font font = TextWidth::Font::bold);

    // Empties the sequence, keeping its memory for the next value, whose
    // units are measured in `font` from now on.
    void Clear(TextWidth::Font font);

    // Decodes one value and appends its units, which point into `text`: it
    // must outlive them, as must the glue's.
    void AddValue(std::string_view text, LetterStyle style = LetterStyle::text);
    // Takes back the last value and the glue before it, which begin at
    // unit `first`.
    void RemoveLastValue(std::size_t first);
    // Appends text that the macro prints itself after the values so far.
    void AddGlue(std::string_view text);

    std::size_t Size() const { return size; }
    // Unit k, made from its run: a copy, to be read, not kept.
    Unit operator[](std::size_t k) const;
    TextWidth::Font Font() const { return font; }

    // The width of a printable ASCII character as the sequence's font sets
    // it, in thousandths of a point.
    std::uint32_t AsciiWidth(char c) const { return TextWidth::AsciiThousandths(c, font); }
    // The character of the run of characters units[k] at byte `offset`:
    // returns its size and sets `code` to it and `width` to its glyph's.
    std::size_t RunCharacter(std::size_t k, std::size_t offset, char32_t& code, std::uint32_t& width) const;

    // The units of value `value`, with the glue after it: [first, end).
    std::size_t ValueStart(std::uint32_t value) const;
    std::size_t ValueEnd(std::size_t first, std::uint32_t value) const;

    // Whether `text` is words of printable ASCII that print as themselves,
    // with blanks and tabs between them, no longer than a long whitespace
    // run, so that the document holds it as it is; then it is one such unit
    // per word and per blank run, and `longest_word` is set to the bytes of
    // its longest word.
    static bool IsPlainText(std::string_view text, LetterStyle style, std::size_t& longest_word);

    // Whether a word may break freely after the unit's first character: a
    // hyphen, a slash, an underscore or a full stop.
    static bool BreaksFreelyAfter(char c) { return c == '-' || c == '/' || c == '_' || c == '.'; }

private:
    // A value, or the macro's text after one, as appended.
    struct Piece {
        std::string_view text;
        // The units before it.
        std::size_t first = 0;
        std::uint32_t value = 0;
        bool glue = false;
        // The CJK family of its characters, chosen at the first of them.
        CjkFonts::Family family = CjkFonts::Family::none;
    };
    // One unit, or consecutive units of one character each that are alike.
    struct Run {
        // The run's first unit, and where it starts in its piece's text.
        std::size_t first = 0;
        std::size_t offset = 0;
        std::uint32_t piece = 0;
        Kind kind = Kind::space;
        Script script = Script::none;
        // For units of one character each: the bytes of each; 0 for a run
        // that is one unit, which ends where the next run of the piece
        // starts, or with the piece.
        unsigned char character_bytes = 0;
    };

    void Append(std::string_view text, LetterStyle style, bool glue);

    // Appends the run of characters that print as their own bytes starting
    // at text[i]; returns where it ends, i where no such run starts.
    std::size_t AppendCharacters(std::string_view text, std::size_t i);
    // Appends a run of one unit of `kind` from text[i] on.
    void AppendRun(std::size_t i, Kind kind);

    // The unit of the one character at text[i], set as `family` sets it,
    // which is chosen here where it is none and the character is the
    // value's first CJK one; advances i past the character and the marks
    // composed with it.
    Unit CharacterUnit(std::string_view text, std::size_t& i, CjkFonts::Family& family) const;
    // The run that holds unit k.
    std::size_t RunOf(std::size_t k) const;
    // Where run r ends in its piece's text.
    std::size_t RunEnd(std::size_t r) const;
    Unit MakeUnit(std::size_t k) const;

    TextWidth::Font font;
    std::vector<Piece> pieces;
    std::vector<Run> runs;
    std::size_t size = 0;
    std::uint32_t values = 0;
    // The run last looked up, and the unit last made: the readers go
    // through the units in order, most of them several times each.
    mutable std::size_t last_run = 0;
    mutable std::size_t last_unit = SIZE_MAX;
    mutable Unit unit_made;
};

#endif
