#include "latex/PrintedUnits.h"

#include <algorithm>
#include <array>
#include <climits>

#include "latex/CanonicalComposition.h"
#include "latex/LuaScript.h"
#include "latex/PrintedForm.h"
#include "latex/TypesetCharacters.h"
#include "text/Utf8.h"

namespace {

// The class of each byte.
constexpr unsigned char kLetter = 0;  // A-Z, a-z, 0-9: copied, and set in Fraktur in the genre
constexpr unsigned char kPlain = 1;  // other printable ASCII: copied
constexpr unsigned char kSpace = 2;  // space, tab, carriage return, line feed
constexpr unsigned char kOther = 3;  // markup, controls, DEL and multi-byte UTF-8: one character at a time

constexpr std::array<unsigned char, 256> ByteClasses()
{
    std::array<unsigned char, 256> classes {};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        if (byte < 0x20 || byte >= 0x7F)
            classes[byte] = kOther;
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
        classes[static_cast<unsigned char>(replacement.byte)] = kOther;
    return classes;
}

constexpr std::array<unsigned char, 256> kByteClass = ByteClasses();

// The bytes whose replacement applies only before the same byte ("-" of
// "--", "," of ",,"): alone, they print as themselves.
constexpr std::array<bool, 256> DoubledOnlyBytes()
{
    std::array<bool, 256> doubled {};
    for (const PrintedForm::Replacement& replacement : PrintedForm::kReplacements)
        if (replacement.doubled)
            doubled[static_cast<unsigned char>(replacement.byte)] = true;
    return doubled;
}

constexpr std::array<bool, 256> kDoubledOnly = DoubledOnlyBytes();

unsigned char ClassOf(char c) { return kByteClass[static_cast<unsigned char>(c)]; }

constexpr char32_t kSoftHyphen = 0xAD;

// Whether the word ends at text[i], soft hyphens aside: a soft hyphen there
// would be a place to break with nothing after it, which prints a hyphen at
// the end of a word, so it prints nothing.
bool WordEndsAt(std::string_view text, std::size_t i)
{
    while (text.compare(i, 2, "\xC2\xAD") == 0)
        i += 2;
    return i == text.size() || ClassOf(text[i]) == kSpace;
}

PrintedUnits::Script ScriptOf(char32_t code)
{
    if (code < 0x80)
        return PrintedUnits::Script::none;
    if (InRanges(code, kCyrillicLetters))
        return PrintedUnits::Script::cyrillic;
    if (InRanges(code, kGreekLetters))
        return PrintedUnits::Script::greek;
    if (InRanges(code, kVietnameseLetters))
        return PrintedUnits::Script::vietnamese;
    return LuaScript::Of(code);
}

// The script of the run that a mark or a joiner ending at text[end] joins:
// that of the character before it, marks and joiners aside, where that is
// one only a LuaTeX font has; none otherwise.
PrintedUnits::Script ScriptBefore(std::string_view text, std::size_t end)
{
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        char32_t code;
        if (Utf8::Decode(text, start, code) != end - start)
            return PrintedUnits::Script::none;
        if (!LuaScript::Attaches(code)) {
            const PrintedUnits::Script script = ScriptOf(code);
            return LuaScript::OnlyLua(script) && !PrintedForm::IsTypesetCharacter(code) ? script
                                                                                       : PrintedUnits::Script::none;
        }
        end = start;
    }
    return PrintedUnits::Script::none;
}

}  // namespace

PrintedUnits::PrintedUnits(TextWidth::Font font) : font(font) { }

void PrintedUnits::Clear(TextWidth::Font new_font)
{
    font = new_font;
    pieces.clear();
    runs.clear();
    size = 0;
    values = 0;
    last_run = 0;
    last_unit = SIZE_MAX;
}

void PrintedUnits::AddValue(std::string_view text, LetterStyle style)
{
    Append(text, style, false);
    ++values;
}

void PrintedUnits::AddGlue(std::string_view text) { Append(text, LetterStyle::text, true); }

void PrintedUnits::RemoveLastValue(std::size_t first)
{
    // The value, then the glue before it.
    pieces.pop_back();
    while (!pieces.empty() && pieces.back().glue && pieces.back().first >= first)
        pieces.pop_back();
    while (!runs.empty() && runs.back().first >= first)
        runs.pop_back();
    size = first;
    last_run = 0;
    last_unit = SIZE_MAX;
    --values;
}

void PrintedUnits::AppendRun(std::size_t i, Kind kind)
{
    Run run;
    run.first = size++;
    run.offset = i;
    run.piece = static_cast<std::uint32_t>(pieces.size() - 1);
    run.kind = kind;
    runs.push_back(run);
}

std::size_t PrintedUnits::AppendCharacters(std::string_view text, std::size_t i)
{
    std::size_t end = i;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) {
        char32_t code;
        const std::size_t size = Utf8::Decode(text, end, code);
        // A character that marks follow is composed with them; one the
        // fonts lack prints as a placeholder, one that reads back as
        // another is wrapped: each is a unit of its own.
        if (size == 0 || !PrintedForm::IsTypesetCharacter(code) || InRanges(code, kMisreadCharacters)
            || CanonicalComposition::MarkAt(text, end + size) || (code == kSoftHyphen && WordEndsAt(text, end + size)))
            break;
        end += size;
    }
    if (end > i)
        AppendRun(i, Kind::characters);
    return end;
}

std::size_t PrintedUnits::RunCharacter(std::size_t k, std::size_t offset, char32_t& code, std::uint32_t& width) const
{
    const std::size_t size = Utf8::Decode((*this)[k].source, offset, code);
    width = TextWidth::Thousandths(code, font);
    return size;
}

std::size_t PrintedUnits::ValueStart(std::uint32_t value) const
{
    for (const Piece& piece : pieces)
        if (piece.value >= value)
            return piece.first;
    return size;
}

std::size_t PrintedUnits::ValueEnd(std::size_t first, std::uint32_t value) const
{
    std::size_t end = first;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const std::size_t piece_end = p + 1 < pieces.size() ? pieces[p + 1].first : size;
        if (piece_end <= end)
            continue;
        if (pieces[p].value != value)
            break;
        end = piece_end;
    }
    return end;
}

PrintedUnits::Unit PrintedUnits::CharacterUnit(std::string_view text, std::size_t& i, CjkFonts::Family& family) const
{
    Unit unit;
    const std::size_t start = i;
    const PrintedForm form(text, i);
    unit.code = form.Code();
    unit.placeholder = form.IsPlaceholder();
    unit.script = form.IsPlaceholder() ? ScriptOf(form.Code()) : Script::none;
    // A mark or a joiner stays with the letter before it, in its run; one
    // after anything else starts no run, and stays what it was.
    if (LuaScript::Attaches(unit.code) && (unit.script == Script::none || LuaScript::OnlyLua(unit.script)))
        unit.script = ScriptBefore(text, start);
    if (form.IsPlaceholder()) {
        for (char c : form.Text())
            unit.widest += AsciiWidth(c);
    }
    // The form may live in `form` itself (a placeholder, a composed
    // character, a span): the unit keeps a copy.
    const std::string_view written
        = form.Code() == kSoftHyphen && WordEndsAt(text, i) ? std::string_view() : form.Text();
    std::copy(written.begin(), written.end(), unit.written);
    unit.written_size = static_cast<unsigned char>(written.size());
    const bool cjk = form.IsPlaceholder() && CjkFonts::InRun(unit.code);
    if (cjk && family == CjkFonts::Family::none)
        family = CjkFonts::Choose(text, start);
    const CjkFonts::Family own = cjk ? CjkFonts::ForCharacter(family, unit.code) : CjkFonts::Family::none;
    const std::uint32_t cjk_glyph = CjkFonts::Thousandths(own, unit.code);
    if (cjk_glyph != 0) {
        unit.kind = Kind::cjk;
        unit.family = own;
        unit.width = cjk_glyph;
        unit.widest = std::max(unit.widest, cjk_glyph);
    } else if (unit.script != Script::none) {
        unit.kind = Kind::letter;
        const std::uint32_t glyph = LuaScript::OnlyLua(unit.script) ? LuaScript::GlyphBound(unit.code)
                                                                   : TextWidth::Thousandths(unit.code, font);
        unit.width = glyph;
        unit.widest = std::max(unit.widest, glyph);
    } else if (form.IsPlaceholder()) {
        unit.kind = Kind::placeholder;
        unit.width = unit.widest;
    } else {
        unit.kind = Kind::character;
        // A format character prints nothing and takes no room.
        unit.width = unit.widest = written.empty() ? 0 : TextWidth::Thousandths(unit.code, font);
    }
    unit.source = text.substr(start, i - start);
    return unit;
}

void PrintedUnits::Append(std::string_view text, LetterStyle style, bool glue)
{
    const bool fraktur = style == LetterStyle::fraktur;
    Piece piece;
    piece.text = text;
    piece.first = size;
    piece.value = glue && values > 0 ? values - 1 : values;
    piece.glue = glue;
    pieces.push_back(piece);
    last_unit = SIZE_MAX;
    const auto piece_index = static_cast<std::uint32_t>(pieces.size() - 1);
    const std::size_t text_size = text.size();
    std::size_t i = 0;
    while (i < text_size) {
        const unsigned char byte_class = ClassOf(text[i]);
        std::size_t end = i + 1;
        if (byte_class == kSpace) {
            while (end < text_size && ClassOf(text[end]) == kSpace)
                ++end;
            AppendRun(i, Kind::space);
        } else if ((byte_class == kLetter || byte_class == kPlain) && !CanonicalComposition::MarkAt(text, i + 1)) {
            // Outside the genre letters and other printable ASCII form one
            // run; in it, each kind is a run of its own.
            while (end < text_size) {
                const unsigned char next = ClassOf(text[end]);
                if (fraktur ? next != byte_class : next > kPlain)
                    break;
                ++end;
            }
            // The run's last character composes with the marks after it.
            if (CanonicalComposition::MarkAt(text, end))
                --end;
            AppendRun(i, Kind::ascii);
        } else if ((end = AppendCharacters(text, i)) == i) {
            const Unit unit = CharacterUnit(text, end, pieces.back().family);
            const std::size_t bytes = end - i;
            // A character like the run's before it joins that run.
            Run* last = runs.empty() ? nullptr : &runs.back();
            if (last && last->piece == piece_index && last->character_bytes == bytes && last->kind == unit.kind
                && last->script == unit.script) {
                ++size;
            } else {
                AppendRun(i, unit.kind);
                runs.back().script = unit.script;
                runs.back().character_bytes = bytes <= UCHAR_MAX ? static_cast<unsigned char>(bytes) : 0;
            }
        }
        i = end;
    }
}

std::size_t PrintedUnits::RunOf(std::size_t k) const
{
    auto holds = [&](std::size_t r) {
        return r < runs.size() && runs[r].first <= k && (r + 1 == runs.size() || k < runs[r + 1].first);
    };
    if (holds(last_run))
        return last_run;
    if (holds(last_run + 1))
        return ++last_run;
    const auto after = std::upper_bound(
        runs.begin(), runs.end(), k, [](std::size_t unit, const Run& run) { return unit < run.first; });
    last_run = static_cast<std::size_t>(after - runs.begin()) - 1;
    return last_run;
}

std::size_t PrintedUnits::RunEnd(std::size_t r) const
{
    const Run& run = runs[r];
    if (run.character_bytes > 0) {
        const std::size_t units = (r + 1 < runs.size() ? runs[r + 1].first : size) - run.first;
        return run.offset + units * run.character_bytes;
    }
    if (r + 1 < runs.size() && runs[r + 1].piece == run.piece)
        return runs[r + 1].offset;
    return pieces[run.piece].text.size();
}

PrintedUnits::Unit PrintedUnits::operator[](std::size_t k) const
{
    if (k != last_unit) {
        unit_made = MakeUnit(k);
        last_unit = k;
    }
    return unit_made;
}

PrintedUnits::Unit PrintedUnits::MakeUnit(std::size_t k) const
{
    const std::size_t r = RunOf(k);
    const Run& run = runs[r];
    const Piece& piece = pieces[run.piece];
    const std::string_view text = piece.text;
    Unit unit;
    if (run.character_bytes > 0 || run.kind == Kind::character || run.kind == Kind::placeholder
        || run.kind == Kind::letter || run.kind == Kind::cjk) {
        std::size_t i = run.offset + (k - run.first) * run.character_bytes;
        CjkFonts::Family family = piece.family;
        unit = CharacterUnit(text, i, family);
    } else {
        const std::size_t start = run.offset;
        const std::size_t end = RunEnd(r);
        unit.kind = run.kind;
        unit.source = text.substr(start, end - start);
        if (run.kind == Kind::space) {
            std::size_t line_start = start;  // just past the run's last line feed
            for (std::size_t i = start; i < end; ++i) {
                // CR LF is one line break, and so is a CR or an LF alone.
                if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                    ++unit.line_breaks;
                if (text[i] == '\n')
                    line_start = i + 1;
            }
            unit.after_line_feed = line_start == start ? end - start : end - line_start;
        } else {
            unit.letters = ClassOf(text[start]) == kLetter;
            unit.printed = unit.source;
        }
    }
    unit.glue = piece.glue;
    unit.value = piece.value;
    return unit;
}

bool PrintedUnits::IsPlainText(std::string_view text, LetterStyle style, std::size_t& longest_word)
{
    if (style != LetterStyle::text || text.size() > kLongWhitespace)
        return false;
    std::size_t word = 0;
    longest_word = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const unsigned char byte_class = ClassOf(c);
        // A hyphen or a comma that no same byte follows prints as itself
        // ("Fischer, Hugo", "Jean-Luc").
        if (byte_class == kLetter || byte_class == kPlain
            || (kDoubledOnly[static_cast<unsigned char>(c)] && (i + 1 == text.size() || text[i + 1] != c))) {
            ++word;
            continue;
        }
        if (c != ' ' && c != '\t')
            return false;
        longest_word = std::max(longest_word, word);
        word = 0;
    }
    longest_word = std::max(longest_word, word);
    return true;
}
