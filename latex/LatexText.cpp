#include "latex/LatexText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include <utf8proc.h>

#include "latex/LuaScript.h"
#include "latex/PlaceholderTally.h"
#include "latex/PrintedForm.h"
#include "latex/TypesetCharacters.h"
#include "text/Utf8.h"

namespace {

constexpr std::size_t kLineBudget = PrintedUnits::kLineBudget;
constexpr std::size_t kLongWhitespace = PrintedUnits::kLongWhitespace;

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

    // A run of characters beyond ASCII, each written whole: the line is
    // broken before the first that would start past the budget.
    void CopyCharacters(const char* bytes, std::size_t size)
    {
        SetFont(false);
        while (size > 0) {
            BreakIfLong();
            std::size_t take = std::min(size, kLineBudget > column ? kLineBudget - column : 1);
            while (take < size && (static_cast<unsigned char>(bytes[take]) & 0xC0) == 0x80)
                ++take;
            Put(bytes, take);
            bytes += take;
            size -= take;
            after_word = true;
        }
    }

    // An unbreakable blank in place of a whitespace run.
    void Tie()
    {
        SetFont(true);
        Put("~", 1);
        after_word = false;
    }

    // One character, or the text that prints it, written whole; nothing
    // for a character that prints nothing.
    void Character(std::string_view text)
    {
        if (text.empty())
            return;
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
// that TeX breaks a long word only where the line needs it; where a line
// would end in a very long word, the line before it is filled with a
// flexible blank, which cancels out where TeX breaks elsewhere.
std::string_view BreakCommand(WordBreaks::Cost cost)
{
    switch (cost) {
    case WordBreaks::Cost::free: return "\\BRKz ";
    case WordBreaks::Cost::line_end: return "\\BRKfil ";
    case WordBreaks::Cost::paid: break;
    }
    return "\\BRK ";
}

using Kind = PrintedUnits::Kind;

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// The preamble's command that sets a run of letters of `script` in its own
// font encoding, or prints its placeholders where TeX lacks it.
std::string_view RunCommand(PrintedUnits::Script script)
{
    switch (script) {
    case PrintedUnits::Script::cyrillic: return "\\Cyr{";
    case PrintedUnits::Script::greek: return "\\Grk{";
    case PrintedUnits::Script::vietnamese: return "\\Viet{";
    case PrintedUnits::Script::none: break;
    default: return "\\Script{";
    }
    return "{";
}

// Writes the units of one value with their breaks, from the break at
// `next` on.
class UnitWriter {
public:
    UnitWriter(
        std::ostream& out, const PrintedUnits& units, const WordBreaks& chosen, std::size_t first, LetterStyle style)
        : writer(out, style), units(units), breaks(chosen.Breaks()), spans(chosen.LetterSpans())
    {
        next = static_cast<std::size_t>(std::lower_bound(breaks.begin(), breaks.end(), first,
                                            [](const WordBreaks::Break& b, std::size_t unit) { return b.unit < unit; })
            - breaks.begin());
        next_span = static_cast<std::size_t>(
            std::lower_bound(spans.begin(), spans.end(), first,
                [](const WordBreaks::LetterSpan& s, std::size_t unit) { return s.end <= unit; })
            - spans.begin());
    }

    // Writes units[first, end), the whitespace between the first and the
    // last word of units[tie_first, tie_end) as unbreakable blanks.
    void Write(std::size_t first, std::size_t end, std::size_t tie_first, std::size_t tie_end)
    {
        std::size_t first_word = std::max(first, tie_first), last_word = std::min(end, tie_end);
        while (first_word < last_word && units[first_word].kind == Kind::space)
            ++first_word;
        while (last_word > first_word && (units[last_word - 1].kind == Kind::space || units[last_word - 1].glue))
            --last_word;
        PlaceholderTally::StartValue();
        for (std::size_t k = first; k < end;) {
            const PrintedUnits::Unit& unit = units[k];
            if (unit.glue) {
                ++k;
                continue;
            }
            BreaksAt(k, 0);
            switch (unit.kind) {
            case Kind::space:
                if (k > first_word && k < last_word)
                    writer.Tie();
                else
                    writer.Whitespace(unit.source.data(), unit.source.size(), unit.line_breaks, unit.after_line_feed);
                break;
            case Kind::ascii:
            case Kind::characters: {
                // Between the breaks inside it, the run goes out whole.
                std::size_t from = 0;
                while (next < breaks.size() && breaks[next].unit == k) {
                    const std::size_t to = breaks[next].offset;
                    Copy(unit, from, to);
                    BreaksAt(k, to);
                    from = to;
                }
                Copy(unit, from, unit.source.size());
                break;
            }
            case Kind::placeholder:
                // A placeholder for a character, not a control or a byte
                // that is no UTF-8, is one that no font prints.
                if (unit.code != 0 && !IsControl(unit.code))
                    PlaceholderTally::Note(PlaceholderTally::Kind::no_font, unit.code, unit.source.data());
                writer.Character(unit.Printed());
                break;
            case Kind::character: writer.Character(unit.Printed()); break;
            case Kind::letter: k = ScriptRun(k, end); continue;
            case Kind::cjk: k = CjkRun(k, end); continue;
            }
            ++k;
        }
        writer.Finish();
    }

private:
    void Copy(const PrintedUnits::Unit& unit, std::size_t from, std::size_t to)
    {
        if (unit.kind == Kind::ascii)
            writer.Copy(unit.source.data() + from, to - from, unit.letters);
        else
            writer.CopyCharacters(unit.source.data() + from, to - from);
    }

    void BreaksAt(std::size_t k, std::size_t offset)
    {
        for (; next < breaks.size() && breaks[next].unit == k && breaks[next].offset == offset; ++next)
            writer.BreakPoint(BreakCommand(breaks[next].cost));
    }

    // The break before letter k where its run breaks before every letter.
    void LetterBreakAt(std::size_t k)
    {
        while (next_span < spans.size() && spans[next_span].end <= k)
            ++next_span;
        if (next_span < spans.size() && spans[next_span].first <= k)
            writer.BreakPoint(BreakCommand(WordBreaks::Cost::paid));
    }

    // The placeholders of units[from] to units[to - 1], the second form of
    // a run, for a TeX that lacks the script's fonts: each is as wide as a
    // short word, so they may break between any two. A mark or a joiner
    // that TeX prints as itself, or as nothing, stands between them
    // unbroken, as it would outside a run.
    void Placeholders(std::size_t from, std::size_t to)
    {
        bool after_placeholder = false;
        for (std::size_t k = from; k < to; ++k) {
            const PrintedUnits::Unit& unit = units[k];
            if (unit.placeholder && after_placeholder)
                writer.BreakPoint(BreakCommand(WordBreaks::Cost::paid));
            writer.Character(unit.Printed());
            after_placeholder = unit.placeholder;
        }
    }

    // Whether the letter form of a run may break before units[letter]:
    // where its word was found too wide for its room, between grapheme
    // clusters, and not at all in a script whose letters join.
    std::string_view LetterBreak(std::size_t letter, LuaScript::Breaks rule, utf8proc_int32_t& state)
    {
        while (next_span < spans.size() && spans[next_span].end <= letter)
            ++next_span;
        const bool in_span = next_span < spans.size() && spans[next_span].first <= letter;
        const bool cluster_starts = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(units[letter - 1].code),
            static_cast<utf8proc_int32_t>(units[letter].code), &state);
        if (!in_span || !cluster_starts || rule == LuaScript::Breaks::never)
            return {};
        return rule == LuaScript::Breaks::clusters_shaped ? "\\BRKc " : BreakCommand(WordBreaks::Cost::paid);
    }

    // Writes the run of Cyrillic, Greek or Vietnamese letters that starts
    // at units[k] in both forms, "\Cyr{letters}{placeholders}": the
    // preamble prints the first where TeX has the script's encoding, the
    // second where it has not. A letter whose glyph would read back as
    // something else is wrapped so that it reads as itself. The placeholders
    // may always break between any two; the letters where breaks were
    // chosen.
    std::size_t ScriptRun(std::size_t k, std::size_t end)
    {
        const PrintedUnits::Script script = units[k].script;
        std::size_t run_end = k + 1;
        while (run_end < end && units[run_end].kind == Kind::letter && units[run_end].script == script
            && !units[run_end].glue)
            ++run_end;
        writer.Character(RunCommand(script));
        if (LuaScript::OnlyLua(script)) {
            LuaLetters(k, run_end, LuaScript::Inside(script));
        } else {
            for (std::size_t letter = k; letter < run_end; ++letter) {
                if (letter > k) {
                    BreaksAt(letter, 0);
                    LetterBreakAt(letter);
                }
                PdfTexLetter(units[letter]);
            }
        }
        writer.Character("}{");
        Placeholders(k, run_end);
        writer.Character("}");
        return run_end;
    }

    // The letters of units[k, run_end), the first form of a run of a
    // script that only LuaTeX's fonts have: each as itself, the marks and
    // joiners that print nothing under pdfTeX included, for the engine to
    // shape them together.
    void LuaLetters(std::size_t k, std::size_t run_end, LuaScript::Breaks rule)
    {
        utf8proc_int32_t state = 0;
        for (std::size_t letter = k; letter < run_end; ++letter) {
            const std::string_view command = letter > k ? LetterBreak(letter, rule, state) : std::string_view();
            if (!command.empty())
                writer.BreakPoint(command);
            const PrintedUnits::Unit& unit = units[letter];
            if (unit.placeholder)
                PlaceholderTally::Note(PlaceholderTally::Kind::lua_prints, unit.code, unit.source.data());
            char bytes[4];
            writer.Character(std::string_view(bytes, Utf8::Encode(unit.code, bytes)));
        }
    }

    // One Cyrillic, Greek or Vietnamese letter of the first form of a run.
    void PdfTexLetter(const PrintedUnits::Unit& unit)
    {
        // The letter as one character, composed with any marks after it.
        char bytes[4];
        const std::string_view glyph(bytes, Utf8::Encode(unit.code, bytes));
        if (InRanges(unit.code, kMisreadCharacters)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\AT{%04X}{", static_cast<unsigned>(unit.code));
            writer.Character(std::string(hex).append(glyph).append("}"));
        } else {
            writer.Character(glyph);
        }
    }

    // Writes the run of Chinese or Japanese characters of one family that
    // starts at units[k] in both forms, "\Cjk{family}{characters}{placeholders}": the
    // preamble prints the first where TeX has the family, the second where
    // it has not. The characters break where breaks were chosen; the
    // placeholders, each as wide as a short word, may break between any two,
    // as a column sized for one of them needs.
    std::size_t CjkRun(std::size_t k, std::size_t end)
    {
        std::size_t run_end = k + 1;
        while (run_end < end && units[run_end].kind == Kind::cjk && units[run_end].family == units[k].family
            && !units[run_end].glue)
            ++run_end;
        writer.Character("\\Cjk{");
        writer.Character(CjkFonts::Name(units[k].family));
        writer.Character("}{");
        for (std::size_t character = k; character < run_end; ++character) {
            if (character > k)
                BreaksAt(character, 0);
            // The character composed with any marks after it.
            char bytes[4];
            writer.Character(std::string_view(bytes, Utf8::Encode(units[character].code, bytes)));
        }
        writer.Character("}{");
        Placeholders(k, run_end);
        writer.Character("}");
        return run_end;
    }

    ValueWriter writer;
    const PrintedUnits& units;
    const std::vector<WordBreaks::Break>& breaks;
    const std::vector<WordBreaks::LetterSpan>& spans;
    // The next break and span to write.
    std::size_t next = 0;
    std::size_t next_span = 0;
};

}  // namespace

void WriteLatexText(std::ostream& out, ValueBuffers& buffers, std::string_view text, LetterStyle style,
    double word_room, TextWidth::Font font, std::string_view glued_after)
{
    // Most values are plain words that no room is too narrow for: the steps
    // would write them as they are.
    std::size_t longest_word;
    if (PrintedUnits::IsPlainText(text, style, longest_word)
        && !WordBreaks::MayBeTooWide(longest_word + glued_after.size(), word_room)) {
        WriteBytes(out, text.data(), text.size());
        return;
    }
    buffers.units.Clear(font);
    buffers.units.AddValue(text, style);
    buffers.units.AddGlue(glued_after);
    buffers.breaks.Choose(buffers.units, word_room);
    WritePrintedUnits(out, buffers.units, buffers.breaks, 0, style);
}

void WritePrintedUnits(std::ostream& out, const PrintedUnits& units, const WordBreaks& breaks, std::uint32_t value,
    LetterStyle style, bool tie_blanks)
{
    const std::size_t first = units.ValueStart(value);
    const std::size_t end = units.ValueEnd(first, value);
    UnitWriter(out, units, breaks, first, style).Write(first, end, first, tie_blanks ? end : first);
}

void WritePrintedUnits(std::ostream& out, const PrintedUnits& units, const WordBreaks& breaks, std::uint32_t value,
    LetterStyle style, std::size_t tie_first, std::size_t tie_end)
{
    const std::size_t first = units.ValueStart(value);
    const std::size_t end = units.ValueEnd(first, value);
    UnitWriter(out, units, breaks, first, style).Write(first, end, tie_first, tie_end);
}
