#include "latex/PrintedUnits.h"

#include <algorithm>
#include <array>

#include "latex/CanonicalComposition.h"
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
    if (code < 0x1A0)
        return PrintedUnits::Script::none;
    if (InRanges(code, kCyrillicLetters))
        return PrintedUnits::Script::cyrillic;
    if (InRanges(code, kGreekLetters))
        return PrintedUnits::Script::greek;
    if (InRanges(code, kVietnameseLetters))
        return PrintedUnits::Script::vietnamese;
    return PrintedUnits::Script::none;
}

}  // namespace

PrintedUnits::PrintedUnits(TextWidth::Font font) : font(font) { }

void PrintedUnits::Clear(TextWidth::Font new_font)
{
    font = new_font;
    units.clear();
    values = 0;
}

void PrintedUnits::AddValue(std::string_view text, LetterStyle style)
{
    Append(text, style, false);
    ++values;
}

void PrintedUnits::AddGlue(std::string_view text) { Append(text, LetterStyle::text, true); }

void PrintedUnits::RemoveLastValue(std::size_t first)
{
    units.resize(first);
    --values;
}

std::size_t PrintedUnits::AppendCharacters(std::string_view text, std::size_t i, Unit unit)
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
    if (end == i)
        return i;
    unit.kind = Kind::characters;
    unit.source = unit.printed = text.substr(i, end - i);
    units.push_back(unit);
    return end;
}

std::size_t PrintedUnits::RunCharacter(std::size_t k, std::size_t offset, char32_t& code, std::uint32_t& width) const
{
    const std::size_t size = Utf8::Decode(units[k].source, offset, code);
    width = TextWidth::Thousandths(code, font);
    return size;
}

std::size_t PrintedUnits::ValueStart(std::uint32_t value) const
{
    std::size_t first = 0;
    while (first < units.size() && units[first].value < value)
        ++first;
    return first;
}

std::size_t PrintedUnits::ValueEnd(std::size_t first, std::uint32_t value) const
{
    std::size_t end = first;
    while (end < units.size() && units[end].value == value)
        ++end;
    return end;
}

void PrintedUnits::Append(std::string_view text, LetterStyle style, bool glue)
{
    const bool fraktur = style == LetterStyle::fraktur;
    const std::uint32_t value = glue && values > 0 ? values - 1 : values;
    const std::size_t size = text.size();
    // The value's CJK family, chosen at its first CJK character.
    CjkFonts::Family cjk_family = CjkFonts::Family::none;
    std::size_t i = 0;
    while (i < size) {
        Unit unit;
        unit.glue = glue;
        unit.value = value;
        const unsigned char byte_class = ClassOf(text[i]);
        std::size_t end = i + 1;
        if (byte_class == kSpace) {
            unit.kind = Kind::space;
            std::size_t line_start = i;  // just past the run's last line feed
            for (end = i; end < size && ClassOf(text[end]) == kSpace; ++end) {
                // CR LF is one line break, and so is a CR or an LF alone.
                if (text[end] == '\n' || (text[end] == '\r' && (end + 1 == size || text[end + 1] != '\n')))
                    ++unit.line_breaks;
                if (text[end] == '\n')
                    line_start = end + 1;
            }
            unit.after_line_feed = line_start == i ? end - i : end - line_start;
        } else if ((byte_class == kLetter || byte_class == kPlain) && !CanonicalComposition::MarkAt(text, i + 1)) {
            // Outside the genre letters and other printable ASCII form one
            // run; in it, each kind is a run of its own.
            unit.kind = Kind::ascii;
            unit.letters = byte_class == kLetter;
            while (end < size) {
                const unsigned char next = ClassOf(text[end]);
                if (fraktur ? next != byte_class : next > kPlain)
                    break;
                ++end;
            }
            // The run's last character composes with the marks after it.
            if (CanonicalComposition::MarkAt(text, end))
                --end;
            unit.printed = text.substr(i, end - i);
        } else if ((end = AppendCharacters(text, i, unit)) > i) {
            i = end;
            continue;
        } else {
            end = i;
            const PrintedForm form(text, end);
            unit.code = form.Code();
            unit.script = form.IsPlaceholder() ? ScriptOf(form.Code()) : Script::none;
            if (form.IsPlaceholder()) {
                for (char c : form.Text())
                    unit.widest += AsciiWidth(c);
            }
            // The form may live in `form` itself (a placeholder, a composed
            // character, a span): the unit keeps a copy.
            const std::string_view written
                = form.Code() == kSoftHyphen && WordEndsAt(text, end) ? std::string_view() : form.Text();
            std::copy(written.begin(), written.end(), unit.written);
            unit.written_size = static_cast<unsigned char>(written.size());
            const bool cjk = form.IsPlaceholder() && CjkFonts::InRun(unit.code);
            if (cjk && cjk_family == CjkFonts::Family::none)
                cjk_family = CjkFonts::Choose(text, i);
            const std::uint32_t cjk_glyph = cjk ? CjkFonts::Thousandths(cjk_family, unit.code) : 0;
            if (cjk_glyph != 0) {
                unit.kind = Kind::cjk;
                unit.family = cjk_family;
                unit.width = cjk_glyph;
                unit.widest = std::max(unit.widest, cjk_glyph);
            } else if (unit.script != Script::none) {
                unit.kind = Kind::letter;
                const std::uint32_t glyph = TextWidth::Thousandths(unit.code, font);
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
        }
        unit.source = text.substr(i, end - i);
        units.push_back(unit);
        i = end;
    }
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
