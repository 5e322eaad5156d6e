#include "latex/LatexText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "latex/CanonicalComposition.h"
#include "latex/PrintedForm.h"
#include "latex/TextWidth.h"
#include "latex/TypesetCharacters.h"

namespace {

// The class of each byte.
constexpr unsigned char kLetter = 0;  // A-Z, a-z, 0-9: copied, and set in Fraktur in the genre
constexpr unsigned char kPlain = 1;  // other printable ASCII: copied
constexpr unsigned char kSpace = 2;  // space, tab, carriage return, line feed
constexpr unsigned char kControl = 3;  // other C0 controls and DEL: a placeholder
constexpr unsigned char kHigh = 4;  // the bytes of multi-byte UTF-8: decoded
constexpr unsigned char kReplaced = 5;  // LaTeX markup: the command that prints it

constexpr std::array<unsigned char, 256> ByteClasses()
{
    std::array<unsigned char, 256> classes {};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        if (byte < 0x20 || byte == 0x7F)
            classes[byte] = kControl;
        else if (byte >= 0x80)
            classes[byte] = kHigh;
        else if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
            classes[byte] = kLetter;
        else
            classes[byte] = kPlain;
    }
    classes[static_cast<unsigned char>(' ')] = kSpace;
    classes[static_cast<unsigned char>('\t')] = kSpace;
    classes[static_cast<unsigned char>('\r')] = kSpace;
    classes[static_cast<unsigned char>('\n')] = kSpace;
    for (const PrintedForm::Replacement& replacement : PrintedForm::kReplacements)
        classes[static_cast<unsigned char>(replacement.byte)] = kReplaced;
    return classes;
}

constexpr std::array<unsigned char, 256> kByteClass = ByteClasses();

unsigned char ClassOf(char c) { return kByteClass[static_cast<unsigned char>(c)]; }

// A line of the document is broken once this many bytes of one value stand
// on it. A record's line holds at most seven values (a book's four fields
// and its date's three parts), so about 30 KB at the most with the markup:
// far below the 200,000 bytes that TeX reads as one line.
constexpr std::size_t kLineBudget = 4096;

// A whitespace run longer than this is written as the one space or line
// feed that TeX makes of it.
constexpr std::size_t kLongWhitespace = 1024;

// Writes one value, keeping track of the current line's length and, in the
// genre, of whether a \textnormal group is open.
class ValueWriter {
public:
    ValueWriter(std::ostream& out, LetterStyle style) : out(out), fraktur(style == LetterStyle::fraktur) { }

    // A run of printable ASCII that needs no escaping, all of `letter` kind
    // or all not.
    void Copy(const char* bytes, std::size_t size, bool letter)
    {
        SetFont(letter);
        while (size > 0) {
            BreakIfLong();
            const std::size_t room = kLineBudget > column ? kLineBudget - column : 1;
            const std::size_t take = std::min(size, room);
            Put(bytes, take);
            bytes += take;
            size -= take;
            after_word = true;
        }
    }

    // One character, or the text that prints it, written whole.
    void Character(std::string_view text)
    {
        SetFont(false);
        BreakIfLong();
        Put(text.data(), text.size());
        after_word = true;
    }

    // A place where TeX may break the line inside a word, in whatever font
    // is current; written whole, and the document's line is never ended
    // right after it, where the blank that ends the command stands.
    void BreakPoint(std::string_view command)
    {
        BreakIfLong();
        Put(command.data(), command.size());
        after_word = false;
    }

    // A whitespace run of `size` bytes with `line_breaks` line breaks, of
    // which `after_line_feed` bytes follow its last line feed (all of them
    // when it has none).
    void Whitespace(const char* bytes, std::size_t size, std::size_t line_breaks, std::size_t after_line_feed)
    {
        SetFont(true);
        if (line_breaks >= 2 || (line_breaks == 1 && size > kLongWhitespace)) {
            NewLine("\n");
        } else if (size > kLongWhitespace) {
            Put(" ", 1);
        } else {
            WriteBytes(out, bytes, size);
            column = after_line_feed == size ? column + size : after_line_feed;
        }
        // The run is a place to break too: a line end after whitespace adds
        // no space of its own.
        if (column >= kLineBudget)
            NewLine("\n");
        after_word = false;
    }

    void Finish() { SetFont(true); }

private:
    void Put(const char* bytes, std::size_t size)
    {
        WriteBytes(out, bytes, size);
        column += size;
    }

    void NewLine(std::string_view line_end)
    {
        WriteBytes(out, line_end.data(), line_end.size());
        column = 0;
    }

    // Between two characters that are not whitespace, "%" ends the line
    // without the space that a line end would make.
    void BreakIfLong()
    {
        if (after_word && column >= kLineBudget)
            NewLine("%\n");
    }

    // In the genre, letters are set in Fraktur and everything else in the
    // text font.
    void SetFont(bool letter)
    {
        if (!fraktur || letter != in_text_font)
            return;
        if (letter)
            Put("}", 1);
        else
            Put("\\textnormal{", 12);
        in_text_font = !letter;
    }

    std::ostream& out;
    const bool fraktur;
    bool in_text_font = false;
    bool after_word = false;
    std::size_t column = 0;  // bytes of this value on the current line
};

// The commands the preamble defines for a break inside a word: free after
// a hyphen, a slash, an underscore or a full stop, at a cost elsewhere, so
// that TeX breaks a long word only where the line needs it.
constexpr std::string_view kBreak = "\\BRK ";
constexpr std::string_view kFreeBreak = "\\BRKz ";
// Where a line would end in a very long word: the line before it is filled
// with a flexible blank, which cancels out where TeX breaks elsewhere.
constexpr std::string_view kLineEndBreak = "\\BRKfil ";

bool BreaksFreelyAfter(char c) { return c == '-' || c == '/' || c == '_' || c == '.'; }

// The end of the word that runs through text[i].
std::size_t WordEnd(std::string_view text, std::size_t i)
{
    while (i < text.size() && ClassOf(text[i]) != kSpace)
        ++i;
    return i;
}

// Whether `word` is wider than `room` in the bold 9 pt font, the widest of
// the fonts, its Cyrillic and Greek letters as letters.
bool TooWide(std::string_view word, double room)
{
    return TextWidth::Measure(word, TextWidth::Font::bold).longest_word > room;
}

// How many characters a byte that is not printable ASCII prints as at the
// most: a control character prints as eight, "[U+0001]".
constexpr double kPlaceholderPerByte = 8;

enum class Script { none, cyrillic, greek };

// The script whose own encoding sets the character at text[i], composed with
// the combining marks after it; `code` and `next` are the character and where
// the one after it starts.
Script ScriptAt(std::string_view text, std::size_t i, char32_t& code, std::size_t& next)
{
    next = i;
    if (!PrintedForm::DecodeUtf8(text, next, code) || code < 0x370)
        return Script::none;
    CanonicalComposition::Compose(text, next, code);
    if (InRanges(code, kCyrillicLetters))
        return Script::cyrillic;
    if (InRanges(code, kGreekLetters))
        return Script::greek;
    return Script::none;
}

// The end of the run of letters of one script that starts at text[i], or i
// when none starts there.
std::size_t ScriptRunEnd(std::string_view text, std::size_t i)
{
    char32_t code;
    std::size_t next;
    const Script script = ScriptAt(text, i, code, next);
    if (script == Script::none)
        return i;
    std::size_t end = next;
    while (end < text.size() && ScriptAt(text, end, code, next) == script)
        end = next;
    return end;
}

// Writes a run of Cyrillic or Greek letters in both forms, "\Cyr{letters}
// {placeholders}": the preamble prints the first where TeX has the script's
// encoding, the second where it has not. A letter whose glyph would read back
// as something else is wrapped so that it reads as itself. With
// `break_inside`, the letters may break between any two, as the placeholders
// always may.
void WriteScriptRun(ValueWriter& writer, std::string_view run, bool break_inside)
{
    char32_t code;
    std::size_t next;
    writer.Character(ScriptAt(run, 0, code, next) == Script::cyrillic ? "\\Cyr{" : "\\Grk{");
    for (std::size_t i = 0; i < run.size(); i = next) {
        ScriptAt(run, i, code, next);
        if (i > 0 && break_inside)
            writer.BreakPoint(kBreak);
        // The letter as one character, composed with any marks after it.
        char bytes[4];
        const std::string_view letter(bytes, PrintedForm::EncodeUtf8(code, bytes));
        if (InRanges(code, kMisreadCharacters)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\AT{%04X}{", static_cast<unsigned>(code));
            writer.Character(std::string(hex).append(letter).append("}"));
        } else {
            writer.Character(letter);
        }
    }
    writer.Character("}{");
    for (std::size_t i = 0; i < run.size();) {
        if (i > 0)
            writer.BreakPoint(kBreak);
        const PrintedForm form(run, i);
        writer.Character(form.Text());
    }
    writer.Character("}");
}

// TeX holds a paragraph's break points in its main memory, with every copy
// of the macro arguments that carry them: one value gets this many at most
// between single characters, enough for every word a line or a column can
// show, and only where lines would end once they are spent.
constexpr std::size_t kBreakBudget = 16384;

// Where lines would end, a break is placed once this much of the room is
// filled, leaving the rest to errors of the estimate and a last character.
constexpr double kFilledRoom = 0.8;

// Writes a word that is too wide for `room` with a break point between every
// two of its characters while `budget` lasts, then only about a room apart.
void WriteBrokenWord(ValueWriter& writer, std::string_view word, double room, std::size_t& budget)
{
    double filled = 0;  // width written since the last break, once the budget is spent
    std::size_t k = 0;
    while (k < word.size()) {
        const std::size_t start = k;
        const char first = word[k];
        const unsigned char byte_class = ClassOf(first);
        if ((byte_class == kLetter || byte_class == kPlain) && !CanonicalComposition::MarkAt(word, k + 1)) {
            writer.Copy(word.data() + k, 1, byte_class == kLetter);
            ++k;
        } else if (const std::size_t run_end = ScriptRunEnd(word, k); run_end > k) {
            WriteScriptRun(writer, word.substr(k, run_end - k), true);
            k = run_end;
        } else {
            const PrintedForm form(word, k);
            writer.Character(form.Text());
        }
        if (k == word.size())
            break;
        if (budget > 0) {
            --budget;
            writer.BreakPoint(BreaksFreelyAfter(first) ? kFreeBreak : kBreak);
            continue;
        }
        filled += TextWidth::Measure(word.substr(start, k - start), TextWidth::Font::bold).whole;
        if (filled >= kFilledRoom * room) {
            writer.BreakPoint(kLineEndBreak);
            filled = 0;
        }
    }
}

}  // namespace

void WriteBytes(std::ostream& out, const char* bytes, std::size_t size)
{
    const auto count = static_cast<std::streamsize>(size);
    if (out.rdbuf()->sputn(bytes, count) != count)
        out.setstate(std::ios::badbit);
}

void WriteLatexText(std::ostream& out, std::string_view text, LetterStyle style, double word_room)
{
    ValueWriter writer(out, style);
    const bool fraktur = style == LetterStyle::fraktur;
    const bool limited = word_room < std::numeric_limits<double>::infinity();
    const std::size_t size = text.size();
    bool after_placeholder = false;
    std::size_t break_budget = kBreakBudget;
    std::size_t word_start = 0;
    double word_bound = 0;  // the widest that the current word can print so far
    const double widest_glyph = TextWidth::WidestAsciiGlyph();
    bool word_fits = false;  // measured, and not too wide
    std::size_t i = 0;
    // A word wider than the room it has would run over the next column
    // or off the paper: it may break anywhere. A word is measured only
    // once a bound on what it prints so far exceeds the room, so that
    // the common short word costs next to nothing; a word found too wide
    // breaks from there on, what was written of it fitting the room.
    auto broke_rest = [&](std::size_t piece_bytes, bool plain) {
        if (!limited || word_fits)
            return false;
        word_bound += static_cast<double>(piece_bytes) * (plain ? widest_glyph : widest_glyph * kPlaceholderPerByte);
        if (word_bound <= word_room)
            return false;
        const std::size_t end = WordEnd(text, i);
        word_fits = !TooWide(text.substr(word_start, end - word_start), word_room);
        if (word_fits)
            return false;
        if (i > word_start)
            writer.BreakPoint(BreaksFreelyAfter(text[i - 1]) ? kFreeBreak : kBreak);
        WriteBrokenWord(writer, text.substr(i, end - i), word_room, break_budget);
        i = end;
        return true;
    };
    while (i < size) {
        const unsigned char byte_class = ClassOf(text[i]);
        if (byte_class == kSpace) {
            std::size_t end = i;
            std::size_t line_breaks = 0;
            std::size_t line_start = i;  // just past the run's last line feed
            for (; end < size && ClassOf(text[end]) == kSpace; ++end) {
                // CR LF is one line break, and so is a CR or an LF alone.
                if (text[end] == '\n' || (text[end] == '\r' && (end + 1 == size || text[end + 1] != '\n')))
                    ++line_breaks;
                if (text[end] == '\n')
                    line_start = end + 1;
            }
            writer.Whitespace(text.data() + i, end - i, line_breaks, line_start == i ? end - i : end - line_start);
            after_placeholder = false;
            i = end;
            word_start = end;
            word_bound = 0;
            word_fits = false;
            continue;
        }
        // A character that combining marks follow is composed with them,
        // below, as one character beyond ASCII.
        if ((byte_class == kLetter || byte_class == kPlain) && !CanonicalComposition::MarkAt(text, i + 1)) {
            // Outside the genre letters and other printable ASCII go out as
            // one run; in it, each kind is a run of its own.
            std::size_t end = i + 1;
            while (end < size) {
                const unsigned char next = ClassOf(text[end]);
                if (fraktur ? next != byte_class : next > kPlain)
                    break;
                ++end;
            }
            if (CanonicalComposition::MarkAt(text, end))
                --end;
            if (broke_rest(end - i, true))
                continue;
            writer.Copy(text.data() + i, end - i, byte_class == kLetter);
            after_placeholder = false;
            i = end;
        } else {
            // Markup, control characters and everything beyond ASCII. A
            // run of placeholders may break between any two of them.
            const std::size_t run_end = ScriptRunEnd(text, i);
            std::size_t unit_end = i;
            const PrintedForm form(text, unit_end);
            if (broke_rest((run_end > i ? run_end : unit_end) - i, false))
                continue;
            if (run_end > i) {
                if (after_placeholder)
                    writer.BreakPoint(kBreak);
                WriteScriptRun(writer, text.substr(i, run_end - i), false);
                after_placeholder = true;  // its second form ends in one
                i = run_end;
                continue;
            }
            if (form.IsPlaceholder() && after_placeholder)
                writer.BreakPoint(kBreak);
            writer.Character(form.Text());
            after_placeholder = form.IsPlaceholder();
            i = unit_end;
        }
    }
    writer.Finish();
}
