// Unit tests for what the end-to-end runs reach only awkwardly: the LaTeX
// escaping of values, the splitting of purchase dates, the markup scan and
// the loader's parse, each as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <rapidxml/rapidxml.hpp>

#include "latex/CjkGlyphs.h"
#include "latex/LuaScript.h"
#include "latex/FieldMacro.h"
#include "latex/FieldTable.h"
#include "latex/GlyphWidths.h"
#include "latex/LatexText.h"
#include "latex/LuaGlyphs.h"
#include "latex/MeasuredInputs.h"
#include "latex/Preamble.h"
#include "latex/TextWidth.h"
#include "latex/RomanNumeral.h"
#include "latex/TableLayout.h"
#include "latex/PriceForm.h"
#include "latex/TypesetCharacters.h"
#include "latex/UnitWidths.h"
#include "latex/ValueBuffers.h"
#include "catalog/CatalogDiagnostics.h"
#include "catalog/TYPE.h"
#include "catalog/_DATE.h"
#include "driver/CommandLine.h"
#include "driver/OutputFile.h"
#include "loader/EchoedInput.h"
#include "loader/EncodingCheck.h"
#include "loader/MarkupScan.h"
#include "loader/EntityExpansion.h"
#include "loader/HugePageArena.h"
#include "loader/MyRapid.h"
#include "loader/SavedText.h"
#include "loader/SourceCursor.h"
#include "loader/SourceEncoding.h"
#include "loader/UninitializedAllocator.h"
#include "loader/Utf8Converter.h"

#include "Encoded.h"
#include "Repeat.h"
#include "ScratchRun.h"

namespace {

// How wide the document sets `text` in `font`, decoded as a value is.
UnitWidths::Extent Measured(std::string_view text, TextWidth::Font font)
{
    PrintedUnits units(font);
    units.AddValue(text);
    return UnitWidths::Measure(units);
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string written;
    LetterStyle style = LetterStyle::text;
    // Words wider than this many points may break inside.
    double word_room = std::numeric_limits<double>::infinity();
};

const EscapeCase kEscapeCases[] = {
    // Each LaTeX special character on its own.
    {"backslash", "\\", "\\mbox{\\textbackslash}"},
    {"open_brace", "{", "\\{"},
    {"close_brace", "}", "\\}"},
    {"dollar", "$", "\\$"},
    {"ampersand", "&", "\\&"},
    {"percent", "%", "\\%"},
    {"hash", "#", "\\#"},
    {"underscore", "_", "\\_"},
    {"tilde", "~", "\\texttt{\\char126}"},
    {"caret", "^", "\\texttt{\\char94}"},
    {"less", "<", "\\mbox{\\textless}"},
    {"greater", ">", "\\mbox{\\textgreater}"},
    {"bar", "|", "\\mbox{\\textbar}"},
    // Ordinary text, UTF-8 and control bytes pass unchanged, between
    // replacements too.
    {"empty", "", ""},
    {"plain", "Mentha spicata 2.50", "Mentha spicata 2.50"},
    {"utf8", "Zażółć gęślą jaźń €", "Zażółć gęślą jaźń €"},
    {"command", "\\input{/etc/hostname}", "\\mbox{\\textbackslash}input\\{/etc/hostname\\}"},
    {"mixed_runs", "a$b&&c", "a\\$b\\&\\&c"},
    // What the fonts cannot show becomes a placeholder that names it: control
    // characters, characters beyond the fonts, and bytes of broken UTF-8;
    // where only LuaTeX's fonts have a character, written in both forms.
    {"control_bytes", std::string("a\x00" "b\x01\x1F\x7F", 6), "a[U+0000]b[U+0001]\\BRK [U+001F]\\BRK [U+007F]"},
    {"beyond_the_fonts", "🌱 ⩽ ₹ ₽ ₴ ₪ 한", "\\Script{🌱}{[U+1F331]} \\Script{⩽}{[U+2A7D]} "
        "\\Script{₹}{[U+20B9]} \\Script{₽}{[U+20BD]} \\Script{₴}{[U+20B4]} \\Script{₪}{[U+20AA]} \\Script{한}{[U+D55C]}"},
    {"letters_only_lua_fonts_hold", "Ħħ Ŧŧ ĸ ŉ Ŀŀ Ʒ", "\\Script{Ħħ}{[U+0126]\\BRK [U+0127]} \\Script{Ŧŧ}{[U+0166]\\BRK "
        "[U+0167]} \\Script{ĸ}{[U+0138]} \\Script{ŉ}{[U+0149]} \\Script{Ŀŀ}{[U+013F]\\BRK [U+0140]} \\Script{Ʒ}{[U+01B7]}"},
    // Every printable ASCII character prints as itself: no quote turns
    // curly, no ligature joins two characters into another one.
    {"straight_quotes", "O'Brien \"5' 6\"\" `x`", "O{\\textquotesingle}Brien \"5{\\textquotesingle} 6\"\" "
        "{\\textasciigrave}x{\\textasciigrave}"},
    {"ligatures_broken", "a--b a---b ,,x'' ``y'' Why?` Oh!` <<a>> -", "a-{}-b a-{}-{}-b ,{},x{\\textquotesingle}"
        "{\\textquotesingle} {\\textasciigrave}{\\textasciigrave}y{\\textquotesingle}{\\textquotesingle} "
        "Why?{\\textasciigrave} Oh!{\\textasciigrave} \\mbox{\\textless}\\mbox{\\textless}a\\mbox{\\textgreater}"
        "\\mbox{\\textgreater} -"},
    {"single_hyphens_and_commas_as_written", "1-2, x-y,z", "1-2, x-y,z"},
    // Among plain words alone, where a value may be written as it stands.
    {"doubled_hyphens_and_commas_in_plain_words", "Fischer, Hugo a--b ,,x", "Fischer, Hugo a-{}-b ,{},x"},
    // Each of the two doubled characters alone among plain words.
    {"doubled_commas_alone_in_plain_words", "Fischer,, Hugo x,", "Fischer,{}, Hugo x,"},
    {"doubled_hyphens_alone_in_plain_words", "a--b c-", "a-{}-b c-"},
    // Glyphs that read back as other characters carry the one they print.
    {"misread_glyphs_read_as_themselves", "Đuro į ș Ǆ ₱5 3‒5 …", "\\AT{0110}{Đ}uro \\AT{012F}{į} \\AT{0219}{ș} "
        "\\AT{01C4}{Ǆ} \\AT{20B1}{₱}5 3\\AT{2012}{‒}5 \\AT{2026}{…}"},
    // Letters that T1 builds from a letter and an accent, which read back
    // as the letter and a combining mark; curly quotes, two of which join
    // into a double one.
    {"built_letters_read_as_themselves", "Kakuzō Ĉĉ Ỳỳ Ǎ Ḃ Ŵŷ ‘‘x’’",
        "Kakuz\\AT{014D}{ō} \\AT{0108}{Ĉ}\\AT{0109}{ĉ} \\AT{1EF2}{Ỳ}\\AT{1EF3}{ỳ} \\AT{01CD}{Ǎ} \\AT{1E02}{Ḃ} "
        "\\AT{0174}{Ŵ}\\AT{0177}{ŷ} \\AT{2018}{‘}\\AT{2018}{‘}x\\AT{2019}{’}\\AT{2019}{’}"},
    {"pasted_symbols_and_spaces", "−5 ✓ ₲ ‹a› 5′ 1\u2009000 a\u200Bb", "−5 ✓ \\AT{20B2}{₲} ‹a› 5\\AT{2032}{′} 1\u2009000 a\u200Bb"},
    // A letter followed by combining marks that compose with it is that
    // one letter; marks that compose with nothing stay placeholders.
    {"combining_marks_composed", "Po\u0301łcien\u0301 e\u0301\u0301 \u0301x A\u030A\u0301 \u00C5\u0301",
        "Półcień é[U+0301] [U+0301]x \\Script{Ǻ}{[U+01FA]} \\Script{Ǻ}{[U+01FA]}"},
    {"script_letters_composed", "\u0438\u0306 \u03B1\u0301\u0301", "\\Cyr{\u0439}{[U+0439]} \\Grk{\u03AC}{[U+03AC]}\\BRK [U+0301]"},
    {"only_marks_compose", "\u2126\u0301 \u2126 \uF900 \u212B\u0301 a\u0341", "\u2126[U+0301] \u2126 \\Script{\uF900}{[U+F900]} "
        "\\Script{\u212B\u0301}{[U+212B]\\BRK [U+0301]} a[U+0341]"},
    {"fraktur_composed_in_text_font", "Caf\u0065\u0301", "Caf\\textnormal{é}", LetterStyle::fraktur},
    {"composed_in_word_too_wide", "ae\u0301b", "a\\BRK é\\BRK b", LetterStyle::text, 5},
    // A spacing mark (Mc) composes as the other marks do: Bengali U+09C7
    // and U+09BE are U+09CB.
    {"spacing_mark_composed", "\u09C7\u09BE", "[U+09CB]"},
    // A run of characters beyond ASCII breaks between any two of them, and
    // from where the word is found too wide.
    {"characters_in_word_too_wide", "łódź", "ł\\BRK ó\\BRK d\\BRK ź", LetterStyle::text, 5},
    {"c1_control_encoded", "\xC2\x85", "[U+0085]"},
    {"invalid_utf8", "\xE9t\xC3\xA9 \xFF \xC3 \xC0\x80 \xED\xA0\x80 \xF4\x90\x80\x80",
        "[0xE9]t\xC3\xA9 [0xFF] [0xC3] [0xC0]\\BRK [0x80] [0xED]\\BRK [0xA0]\\BRK [0x80] "
        "[0xF4]\\BRK [0x90]\\BRK [0x80]\\BRK [0x80]"},
    {"truncated_at_end", "ok\xE2\x82", "ok[0xE2]\\BRK [0x82]"},
    // Whitespace: a run with two or more line breaks becomes one line feed;
    // any other run stays as it is.
    {"single_line_feed_kept", "a\nb", "a\nb"},
    {"single_crlf_kept", "a\r\nb", "a\r\nb"},
    {"spaces_and_tabs_kept", " \t a  \t", " \t a  \t"},
    {"blank_line", "a\n\nb", "a\nb"},
    {"blank_line_with_blanks", "a \t\n  \n\tb", "a\nb"},
    {"crlf_blank_line", "a\r\n\r\nb", "a\nb"},
    {"lone_carriage_returns", "a\r\rb", "a\nb"},
    {"leading_and_trailing_runs", "\n\n a \n\n", "\na\n"},
    {"two_separate_runs", "a\n\nb\r\n c\n\n\nd", "a\nb\r\n c\nd"},
    // Old Mac line ends: a CR alone is a line break of its own, at the end of
    // a value too, where written as it is it would make a blank line.
    {"lf_then_lone_cr_at_end", "a\n\r", "a\n"},
    {"lf_then_lone_cr_inside", "a\n\rb", "a\nb"},
    {"lone_cr_at_end", "a\r", "a\r"},
    // In the genre only letters and digits are set in Fraktur; every other
    // character, escaped or not, goes to the text font, and spaces stay.
    {"fraktur_letters_and_spaces", "Science Fiction 2", "Science Fiction 2", LetterStyle::fraktur},
    {"fraktur_punctuation", "Children's 1-2: x", "Children\\textnormal{{\\textquotesingle}}s 1\\textnormal{-}2\\textnormal{:} x",
        LetterStyle::fraktur},
    {"fraktur_diacritics", "Poezja łódzka", "Poezja \\textnormal{łó}dzka", LetterStyle::fraktur},
    {"fraktur_escaped_and_placeholder", "a&b🌱", "a\\textnormal{\\&}b\\textnormal{\\Script{🌱}{[U+1F331]}}", LetterStyle::fraktur},
    {"fraktur_ends_in_text_font", "x.", "x\\textnormal{.}", LetterStyle::fraktur},
    // A run of placeholders may break between any two of them; a word wider
    // than its room between any two characters, freely after - / _ and .
    {"placeholders_break_between", "🌱🌱 x\x01\x02y", "\\Script{🌱🌱}{[U+1F331]\\BRK [U+1F331]} x[U+0001]\\BRK [U+0002]y"},
    {"word_too_wide_breaks", "ab-c/d_e.fł g", "a\\BRK b\\BRK -\\BRKz c\\BRK /\\BRKz d\\BRK \\_\\BRKz e\\BRK .\\BRKz f\\BRK ł g",
        LetterStyle::text, 20},
    {"words_that_fit_stay_whole", "abc de", "abc de", LetterStyle::text, 30},
    {"placeholder_word_too_wide", "\x01&", "[U+0001]\\BRK \\&", LetterStyle::text, 10},
    // A run of Cyrillic or Greek letters is written in both forms: letters
    // for where TeX has the script, placeholders for where it has not.
    {"mixed_scripts", "Żółw Черепаха-χελώνα", "Żółw \\Cyr{Черепаха}{[U+0427]\\BRK [U+0435]\\BRK [U+0440]\\BRK "
        "[U+0435]\\BRK [U+043F]\\BRK [U+0430]\\BRK [U+0445]\\BRK [U+0430]}-\\Grk{χελώνα}{[U+03C7]\\BRK "
        "[U+03B5]\\BRK [U+03BB]\\BRK [U+03CE]\\BRK [U+03BD]\\BRK [U+03B1]}"},
    {"misread_letters_read_as_themselves", "Ὁἰ Іі", "\\Grk{\\AT{1F49}{Ὁ}ἰ}{[U+1F49]\\BRK [U+1F30]} "
        "\\Cyr{\\AT{0406}{І}\\AT{0456}{і}}{[U+0406]\\BRK [U+0456]}"},
    {"script_beside_placeholders", "\x01Ж\x02", "[U+0001]\\BRK \\Cyr{Ж}{[U+0416]}\\BRK [U+0002]"},
    {"fraktur_script_in_text_font", "Epos Эпос", "Epos \\textnormal{\\Cyr{Эпос}{[U+042D]\\BRK [U+043F]\\BRK "
        "[U+043E]\\BRK [U+0441]}}", LetterStyle::fraktur},
    {"script_word_too_wide", "жж", "\\Cyr{ж\\BRK ж}{[U+0436]\\BRK [U+0436]}", LetterStyle::text, 5},
    // A run of letters that only LuaTeX's fonts have is written in both
    // forms too, its placeholders broken as they would be alone. The
    // letters break between grapheme clusters where the word is too wide,
    // through \BRKc where the script has no blanks between its words, and
    // never where a break would stop the letters joining; marks and
    // joiners stay with the letter before them.
    {"korean_run", "김치 배추", "\\Script{김치}{[U+AE40]\\BRK [U+CE58]} \\Script{배추}{[U+BC30]\\BRK [U+CD94]}"},
    {"korean_word_too_wide", "김치", "\\Script{김\\BRK 치}{[U+AE40]\\BRK [U+CE58]}", LetterStyle::text, 5},
    {"arabic_words_never_break", "مرحبا بالعالم", "\\Script{مرحبا}{[U+0645]\\BRK [U+0631]\\BRK [U+062D]\\BRK [U+0628]\\BRK "
        "[U+0627]} \\Script{بالعالم}{[U+0628]\\BRK [U+0627]\\BRK [U+0644]\\BRK [U+0639]\\BRK [U+0627]\\BRK [U+0644]\\BRK "
        "[U+0645]}", LetterStyle::text, 5},
    {"devanagari_conjunct_never_breaks", "क्ष", "\\Script{क्ष}{[U+0915]\\BRK [U+094D]\\BRK [U+0937]}", LetterStyle::text, 5},
    {"thai_word_too_wide_breaks_between_clusters", "ทุเรียน", "\\Script{ทุ\\BRKc เ\\BRKc รี\\BRKc ย\\BRKc น}{[U+0E17]\\BRK "
        "[U+0E38]\\BRK [U+0E40]\\BRK [U+0E23]\\BRK [U+0E35]\\BRK [U+0E22]\\BRK [U+0E19]}", LetterStyle::text, 5},
    {"thai_word_that_fits_stays_whole", "ทุเรียน", "\\Script{ทุเรียน}{[U+0E17]\\BRK [U+0E38]\\BRK [U+0E40]\\BRK [U+0E23]\\BRK "
        "[U+0E35]\\BRK [U+0E22]\\BRK [U+0E19]}", LetterStyle::text, 200},
    {"hebrew_points_stay_with_their_letter", "שָׁלוֹם", "\\Script{שָׁ\\BRK ל\\BRK וֹ\\BRK ם}{[U+05E9]\\BRK [U+05B8]\\BRK "
        "[U+05C1]\\BRK [U+05DC]\\BRK [U+05D5]\\BRK [U+05B9]\\BRK [U+05DD]}", LetterStyle::text, 5},
    {"scripts_apart_and_symbols", "שלום ქა ♡", "\\Script{שלום}{[U+05E9]\\BRK [U+05DC]\\BRK [U+05D5]\\BRK [U+05DD]} "
        "\\Script{ქა}{[U+10E5]\\BRK [U+10D0]} \\Script{♡}{[U+2661]}"},
    // Vietnamese letters that T1 lacks form runs of their own, composed
    // from their marks too; those T1 has stay in the text.
    {"vietnamese_runs", "Nguyễn người Ỳ Đ e\u0323\u0302 Vi\u00EA\u0323t", "Nguy\\Viet{ễ}{[U+1EC5]}n ng\\Viet{ườ}{[U+01B0]\\BRK [U+1EDD]}i "
        "\\AT{1EF2}{Ỳ} \\AT{0110}{Đ} \\Viet{ệ}{[U+1EC7]} Vi\\Viet{ệ}{[U+1EC7]}t"},
    // Symbols print as themselves, wrapped where they read back as another.
    {"symbols", "≤ ≠ ½ ⅓ ♥ ⌀ ℉", "≤ \\AT{2260}{≠} ½ \\AT{2153}{⅓} ♥ \\AT{2300}{⌀} \\AT{2109}{℉}"},
    // Joiners and selectors print nothing under pdfTeX: an emoji sequence
    // leaves its emoji's placeholders. The letter form keeps them, for
    // LuaTeX to set the sequence; after a letter TeX prints, they print
    // nothing.
    {"format_characters_print_nothing", "👨\u200D🌾 ☀\uFE0F a\u2061b 🏴\U000E0067\U000E0062\U000E007F a\u200D",
        "\\Script{👨\u200D🌾}{[U+1F468][U+1F33E]} \\Script{☀\uFE0F}{[U+2600]} ab "
        "\\Script{🏴\U000E0067\U000E0062\U000E007F}{[U+1F3F4]} a"},
    {"fraktur_word_too_wide", "ab-c", "a\\BRK b\\BRK \\textnormal{-\\BRKz }c", LetterStyle::fraktur, 5},
    // Chinese and Japanese break between any two characters, but not
    // before closing punctuation nor after opening punctuation; a run of
    // nothing else breaks past its third. A placeholder is no glyph: it
    // breaks from its neighbours, as three glued together would be too
    // wide for a column.
    {"chinese_punctuation_clings", "中、文，字！」【书】。。。。。",
        "\\Cjk{gbsn}{中、\\BRKz 文，\\BRKz 字！」\\BRKz 【书】。。\\BRKz 。\\BRKz 。\\BRKz 。}{[U+4E2D]\\BRK [U+3001]\\BRK "
        "[U+6587]\\BRK [U+FF0C]\\BRK [U+5B57]\\BRK [U+FF01]\\BRK [U+300D]\\BRK [U+3010]\\BRK [U+4E66]\\BRK [U+3011]\\BRK "
        "[U+3002]\\BRK [U+3002]\\BRK [U+3002]\\BRK [U+3002]\\BRK [U+3002]}"},
    // A character that the value's family lacks comes from a family that
    // has it: a kana chooses Mincho, which lacks the simplified 树; no
    // family has both 东 and 東.
    {"cjk_family_per_character", "茶树 / チャノキ",
        "\\Cjk{min}{茶}{[U+8336]}\\BRKz \\Cjk{gbsn}{树}{[U+6811]} / "
        "\\Cjk{min}{チャ\\BRKz ノ\\BRKz キ}{[U+30C1]\\BRK [U+30E3]\\BRK [U+30CE]\\BRK [U+30AD]}"},
    {"cjk_simplified_and_traditional", "东方美人茶 / 東方美人茶",
        "\\Cjk{gbsn}{东}{[U+4E1C]}\\BRKz \\Cjk{min}{方\\BRKz 美\\BRKz 人\\BRKz 茶}{[U+65B9]\\BRK [U+7F8E]\\BRK "
        "[U+4EBA]\\BRK [U+8336]} / \\Cjk{min}{東\\BRKz 方\\BRKz 美\\BRKz 人\\BRKz 茶}{[U+6771]\\BRK [U+65B9]\\BRK "
        "[U+7F8E]\\BRK [U+4EBA]\\BRK [U+8336]}"},
    {"placeholders_of_punctuation_break", "\uFF70\uFF70\uFF70\uFF70 \uFF61\uFF61\uFF9E",
        "\\Script{\uFF70\uFF70\uFF70\uFF70}{[U+FF70]\\BRK [U+FF70]\\BRK [U+FF70]\\BRK [U+FF70]} "
        "\\Script{\uFF61\uFF61\uFF9E}{[U+FF61]\\BRK [U+FF61]\\BRK [U+FF9E]}"},
    // A soft hyphen with nothing after it in its word is no place to
    // break: it prints nothing.
    {"soft_hyphen_at_a_word_end_prints_nothing", "Super\u00AD cali\u00AD\u00AD fra\u00ADgi\u00AD",
        "Super cali fra\u00ADgi"},
};

TEST(LatexText, EscapesEveryValue)
{
    for (const EscapeCase& c : kEscapeCases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ValueBuffers buffers;
        WriteLatexText(out, buffers, c.text, c.style, c.word_room);
        EXPECT_EQ(out.str(), c.written);
    }
}

// A word too wide for its room breaks between every two characters, but
// TeX's memory holds only so many break points in one paragraph: past the
// first 16384, a very long word breaks only about a room apart, each piece
// still narrower than the room.
TEST(LatexText, BreaksVeryLongWordsWithinTeXsMemory)
{
    const double room = 100;
    std::ostringstream out;
    ValueBuffers buffers;
    WriteLatexText(out, buffers, Repeat("x", 40000), LetterStyle::text, room);
    std::string pieces;
    for (const char c : out.str())
        if (c != '%' && c != '\n')
            pieces += c;  // the line breaker's "%" line ends
    std::vector<std::string> between;
    for (std::size_t start = 0;;) {
        const std::size_t at = pieces.find("\\BRK", start);
        between.push_back(pieces.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = pieces.find(' ', at) + 1;
        // The first breaks may fall anywhere, the later ones where lines end.
        EXPECT_EQ(pieces.compare(at, start - at, between.size() <= 16384 ? "\\BRK " : "\\BRKfil "), 0);
    }
    ASSERT_GT(between.size(), 16384u);
    for (std::size_t i = 0; i < 16384; ++i)
        ASSERT_EQ(between[i], "x") << i;
    const std::size_t remaining = between.size() - 16384;
    EXPECT_LT(remaining, 40000u / 10);
    for (std::size_t i = 16384; i < between.size(); ++i) {
        std::string piece;
        for (char c : between[i])
            if (c == 'x')
                piece += c;
        const double width = Measured(piece, TextWidth::Font::bold).whole;
        EXPECT_LE(width, room) << i;
        if (i + 1 < between.size()) {
            EXPECT_GE(width, room / 2) << i;
        }
    }
}

// A word whose width in thousandths of a point is past 32 bits still
// breaks: widths are added in 64 bits.
TEST(LatexText, BreaksAWordWiderThan32BitsOfWidth)
{
    ValueBuffers buffers;
    for (const std::size_t letters : {700000u, 786481u, 900000u}) {
        std::ostringstream out;
        WriteLatexText(out, buffers, Repeat("x", letters), LetterStyle::text, 100);
        EXPECT_NE(out.str().find("\\BRK "), std::string::npos) << letters;
    }
}

// The longest line of `text`.
std::size_t LongestLine(const std::string& text)
{
    std::size_t longest = 0;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); ; end = text.find('\n', start)) {
        longest = std::max(longest, (end == std::string::npos ? text.size() : end) - start);
        if (end == std::string::npos)
            return longest;
        start = end + 1;
    }
}

// What TeX reads in `written`: a "%" line end vanishes, and a whitespace
// run with at most one line break is one space.
std::string AsTeXReadsIt(const std::string& written)
{
    std::string text;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '%' && i + 1 < written.size() && written[i + 1] == '\n' && (i == 0 || written[i - 1] != '\\')) {
            ++i;
        } else if (c == ' ' || c == '\n') {
            if (text.empty() || text.back() != ' ')
                text += ' ';
        } else {
            text += c;
        }
    }
    return text;
}

// Long values are broken into lines of a few kilobytes that TeX reads as the
// value itself: "%" between two characters that are not whitespace, never
// inside an escape or a UTF-8 character, or a line end after whitespace.
TEST(LatexText, BreaksLongValuesWithoutChangingThem)
{
    const struct {
        const char* name;
        std::string text;
        std::string escaped;  // the escaped text before any line breaking
        std::size_t unit;  // bytes that one character of it is written as
        std::size_t second = 0;  // where a second kind of unit starts in each, if any
    } cases[] = {
        {"letters", Repeat("x", 100000), Repeat("x", 100000), 1},
        {"backslashes", Repeat("\\", 10000), Repeat("\\mbox{\\textbackslash}", 10000), 21},
        {"polish_letters", Repeat("ł", 50000), Repeat("ł", 50000), 2},
        {"placeholders", Repeat("\x01", 20000), "[U+0001]" + Repeat("\\BRK [U+0001]", 19999), 13, 8},
        {"words", Repeat("ab ", 40000), Repeat("ab ", 40000), 1},
        {"one_letter_words", Repeat("a ", 60000), Repeat("a ", 60000), 1},
        {"long_blank_run", "a" + Repeat(" ", 200000) + "b", "a b", 1},
        {"long_run_with_one_line_break", "a" + Repeat(" ", 5000) + "\n" + Repeat(" ", 5000) + "b", "a b", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ValueBuffers buffers;
        WriteLatexText(out, buffers, c.text);
        const std::string written = out.str();
        EXPECT_LE(LongestLine(written), 4200u);
        // No blank line, which would end the paragraph.
        EXPECT_EQ(written.find("\n\n"), std::string::npos);
        EXPECT_EQ(AsTeXReadsIt(written), AsTeXReadsIt(c.escaped));
        // Every "%" break stands between two characters that are not
        // whitespace, where one character's escape, placeholder or UTF-8
        // sequence ends and the next one begins.
        std::size_t unbroken = 0;  // bytes before the break, earlier breaks left out
        std::size_t previous = 0;
        for (std::size_t at = written.find("%\n"); at != std::string::npos; at = written.find("%\n", at + 1)) {
            ASSERT_GT(at, 0u);
            ASSERT_LT(at + 2, written.size());
            const char before = written[at - 1];
            const char after = written[at + 2];
            EXPECT_TRUE(before != ' ' && before != '\n' && after != ' ' && after != '\n');
            unbroken += at - previous;
            previous = at + 2;
            EXPECT_TRUE(unbroken % c.unit == 0 || unbroken % c.unit == c.second)
                << "inside a character: " << written.substr(at - 10, 20);
        }
    }
}

// A byte that is not part of valid UTF-8 is measured as the placeholder it
// prints as, also where it follows a Cyrillic letter (whose second byte it
// looks like).
TEST(TextWidth, MeasuresStrayBytesAsTheirPlaceholders)
{
    for (const TextWidth::Font font : {TextWidth::Font::upright, TextWidth::Font::italic, TextWidth::Font::bold}) {
        // The italic font adds the correction of the last glyph once, at
        // the end: of "]" after a placeholder or a Cyrillic letter, which
        // may print as one, of "a" after the letter.
        const bool italic = font == TextWidth::Font::italic;
        const double bracket = italic ? TextWidth::ItalicCorrection(']') / 1000.0 : 0;
        const double a = italic ? TextWidth::ItalicCorrection('a') / 1000.0 : 0;
        const double letter = Measured("\xD0\xBF", font).longest_word;  // п
        const double stray = Measured("[0xB5]", font).whole - bracket;
        EXPECT_NEAR(Measured("\xD0\xBF\xB5\xB5", font).longest_word, letter + 2 * stray, 1e-9);
        EXPECT_NEAR(Measured("a\xB5", font).whole, Measured("a", font).whole - a + stray + bracket, 1e-9);
    }
}

// A character that combining marks compose is measured once, as the
// character it is; blanks before a value add nothing, and a blank run
// between words counts as one space; the italic font adds the italic
// correction of the last glyph once, where no blank follows it.
TEST(UnitWidths, MeasuresValuesAsTheyPrint)
{
    for (const TextWidth::Font font : {TextWidth::Font::upright, TextWidth::Font::italic, TextWidth::Font::bold}) {
        SCOPED_TRACE(static_cast<int>(font));
        const double correction = font == TextWidth::Font::italic ? 1 : 0;
        for (const auto& [decomposed, composed] : {std::pair<const char*, const char*> {"Po\u0301l", "Pól"},
                 {"cafe\u0301", "café"}, {"e\u0301e\u0301", "éé"}, {"\u0438\u0306", "\u0439"}}) {
            SCOPED_TRACE(composed);
            const UnitWidths::Extent a = Measured(decomposed, font), b = Measured(composed, font);
            EXPECT_DOUBLE_EQ(a.whole, b.whole);
            EXPECT_DOUBLE_EQ(a.longest_word, b.longest_word);
        }
        EXPECT_DOUBLE_EQ(Measured(" \n Mint  mint", font).whole, Measured("Mint mint", font).whole);
        EXPECT_DOUBLE_EQ(Measured("\n  Mint", font).longest_word, Measured("Mint", font).longest_word);
        // "f" has the widest italic correction of the lower-case letters.
        const double f = TextWidth::ItalicCorrection('f') / 1000.0;
        EXPECT_DOUBLE_EQ(Measured("of", font).whole,
            (TextWidth::Thousandths('o', font) + TextWidth::Thousandths('f', font)) / 1000.0 + correction * f);
        EXPECT_DOUBLE_EQ(Measured("of ", font).whole, Measured("of", font).whole - correction * f);
        // Plain words take the straight path, to the same widths.
        for (const char* plain : {"AVAWAY office", "  Typewriter fjord ", "Yew-tree, dappled\tshade", "of", "P. y. f!"}) {
            SCOPED_TRACE(plain);
            std::size_t longest;
            ASSERT_TRUE(PrintedUnits::IsPlainText(plain, LetterStyle::text, longest));
            const UnitWidths::Extent straight = UnitWidths::MeasurePlain(plain, font), units = Measured(plain, font);
            EXPECT_EQ(straight.whole, units.whole);
            EXPECT_EQ(straight.longest_word, units.longest_word);
            EXPECT_EQ(straight.widest_unit, units.widest_unit);
        }
        // The widest piece that no line may break inside: a character
        // with the hyphen that a break at the soft hyphen after it sets,
        // the macro's text with the character before it; placeholders of
        // punctuation, unlike its glyphs, each on its own.
        const double hyphen = TextWidth::Thousandths('-', font) / 1000.0;
        EXPECT_DOUBLE_EQ(Measured("ii\u00ADi", font).widest_unit, TextWidth::Thousandths('i', font) / 1000.0 + hyphen);
        EXPECT_DOUBLE_EQ(Measured("\uFF70\uFF70\uFF70", font).widest_unit, Measured("\uFF70", font).widest_unit);
        // A joined word (Arabic) is one piece in its letters, which LuaTeX
        // never breaks; a Korean one breaks between its letters, as both
        // forms' placeholders do.
        const double placeholder = Measured("\uAC00", font).widest_unit;
        double joined = 0;
        for (char32_t letter : std::u32string(U"\u0627\u0644\u0645\u0633\u062A\u062E\u062F\u0645\u064A\u0646"))
            joined += LuaScript::GlyphBound(letter) / 1000.0;
        ASSERT_GT(joined, placeholder);
        EXPECT_NEAR(Measured("\u0627\u0644\u0645\u0633\u062A\u062E\u062F\u0645\u064A\u0646", font).widest_unit, joined, 1e-9);
        double widest_placeholder = 0;
        for (const char* syllable : {"\uAC00", "\uB098", "\uB2E4", "\uB77C"})
            widest_placeholder = std::max(widest_placeholder, Measured(syllable, font).widest_unit);
        EXPECT_DOUBLE_EQ(Measured("\uAC00\uB098\uB2E4\uB77C", font).widest_unit, widest_placeholder);
        if (font != TextWidth::Font::italic) {
            PrintedUnits glued(font);
            glued.AddValue("ii");
            glued.AddGlue("kcal,");
            EXPECT_DOUBLE_EQ(UnitWidths::Measure(glued).widest_unit, Measured("ikcal,", font).whole);
        }
        // A run of characters beyond ASCII: each glyph, not kerned.
        EXPECT_DOUBLE_EQ(Measured("łó", font).whole,
            (TextWidth::Thousandths(U'ł', font) + TextWidth::Thousandths(U'ó', font)) / 1000.0
                + correction * TextWidth::ItalicCorrection(U'ó') / 1000.0);
    }
}

// A bare amount has neither a letter nor a currency sign of any script;
// every other price names its own currency, or is blank.
TEST(PriceForm, TellsBareAmountsFromPricesThatNameTheirCurrency)
{
    const struct {
        const char* price;
        bool bare;
    } cases[] = {
        {"2.50", true}, {" 12,00 ", true}, {"1 000", true}, {"-5", true}, {"5\xB5", true}, {"5\x01", true},
        {"½", true}, {"$2.44", false}, {"26,49 zł", false}, {"€", false}, {"2.50 EUR", false}, {"1e3", false},
        {"Sold out", false}, {"¥300", false}, {"₹ 5", false}, {"£5", false}, {"5 руб", false}, {"₿1", false},
        {"", false}, {" \n ", false}, {"5 e\u0301", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        PrintedUnits units;
        units.AddValue(c.price);
        EXPECT_EQ(PriceForm::IsBareAmount(units, 0, units.Size()), c.bare);
    }
}

// The widest cells of a column start and end with blanks, as pretty-printed
// XML has them: the blanks take no room, in a table that fits the line and
// in one that wraps.
TEST(TableLayout, BlanksAroundAValueDoNotWidenItsColumn)
{
    for (const std::string& word : {std::string("Hydrangea"), Repeat("Hydrangea macrophylla ", 20) + "x"}) {
        const std::vector<std::string> bare = {word, "M", "5", "Sun", "2.50", "In stock"};
        std::vector<std::string> padded;
        for (const std::string& value : bare)
            padded.push_back("\n      " + value + "\n    ");
        TableLayout::Widths widths[2];
        for (int k = 0; k < 2; ++k) {
            const std::vector<std::string>& row = k == 0 ? bare : padded;
            ValueBuffers buffers;
            TableLayout layout(buffers);
            std::string_view values[TableLayout::kColumns];
            const std::string_view* cells[TableLayout::kColumns];
            for (std::size_t column = 0; column < TableLayout::kColumns; ++column) {
                values[column] = row[column];
                cells[column] = &values[column];
            }
            layout.AddRow(cells);
            widths[k] = layout.ColumnWidths();
        }
        for (std::size_t column = 0; column < TableLayout::kColumns; ++column)
            EXPECT_DOUBLE_EQ(widths[1].values[column], widths[0].values[column]) << word.size() << " " << column;
    }
}

// The plant table's columns: natural widths when the table fits the line;
// otherwise no column narrower than its label or, where the line allows,
// than its longest word, wherever that word stands in the value, and the
// whole never wider than the line. A column whose longest word the line
// leaves no room for is passed over for the next, which may still fit.
TEST(TableLayout, SizesColumnsToTheirValuesWithinTheLine)
{
    const std::string lorem = " lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt";
    constexpr std::size_t kNone = TableLayout::kColumns;
    const struct {
        const char* name;
        std::vector<std::string> row;
        std::vector<std::string> second = {};  // a second row, if any
        std::size_t passed_over = kNone;  // the column left narrower than its longest word
    } cases[] = {
        {"fits", {"Mint", "Mentha spicata", "5", "Sun", "2.50", "May"}},
        {"longest_word_last", {Repeat("ab ", 40) + "Hydrangeamacrophylla", Repeat("cd ", 40), "5",
                                  Repeat("ef ", 40), "2.50", Repeat("gh ", 40) + "Availabilities"}},
        {"longest_word_first", {"Hydrangeamacrophylla " + Repeat("ab ", 40), Repeat("cd ", 40), "5",
                                   Repeat("ef ", 40), "2.50", Repeat("gh ", 40)}},
        {"one_word_wider_than_a_share", {Repeat("ab ", 60) + Repeat("X", 25), Repeat("cd ", 60), "5",
                                            Repeat("ef ", 60), "2.50", Repeat("gh ", 60)}},
        {"one_column_wider_than_the_line", {Repeat("x", 400), "M", "5", "Sun", "2.50", "May"}},
        // The common name's word does not fit the room the shorter words
        // leave; the zone's longer one does, since its numeral already
        // takes most of it.
        {"longer_word_fits_after_a_shorter_one_does_not",
            {"Pneumonoultramicrosc" + lorem, "Sanguinariacanaden" + lorem, "3888", "Partialsunpreferr" + lorem,
                "1234567890", "Availabilitiesxxxx" + lorem},
            {"a", "b", "Perennialsxxxxxxxx", "c", "1", "d"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.row.size(), TableLayout::kColumns) << "a value for each column of the plant table";
        ValueBuffers buffers;
        TableLayout layout(buffers);
        UnitWidths::Extent widest[TableLayout::kColumns];
        for (const std::vector<std::string>* row : {&c.row, &c.second}) {
            if (row->empty())
                continue;
            std::string_view values[TableLayout::kColumns];
            const std::string_view* cells[TableLayout::kColumns];
            for (std::size_t column = 0; column < TableLayout::kColumns; ++column) {
                values[column] = (*row)[column];
                cells[column] = &values[column];
                const UnitWidths::Extent extent = layout.Measure(column, (*row)[column]);
                widest[column].whole = std::max(widest[column].whole, extent.whole);
                widest[column].longest_word = std::max(widest[column].longest_word, extent.longest_word);
            }
            layout.AddRow(cells);
        }
        const TableLayout::Widths widths = layout.ColumnWidths();
        double total = widths.number + 8 + 0.4;
        for (std::size_t column = 0; column < TableLayout::kColumns; ++column) {
            const UnitWidths::Extent& extent = widest[column];
            total += widths.values[column] + 8;
            EXPECT_LE(widths.values[column], std::max(extent.whole, 45.0) + 1e-9) << column;
            if (std::string(c.name) == "fits") {
                EXPECT_GE(widths.values[column], extent.whole - 1e-9) << column;
            } else if (column == c.passed_over) {
                EXPECT_LT(widths.values[column], extent.longest_word) << column;
            } else if (extent.longest_word < 200) {
                EXPECT_GE(widths.values[column], extent.longest_word - 1e-9) << column;
            }
        }
        EXPECT_LE(total, 512.15079);  // the line
    }
}

// Every row of every kind's field table, with the kind's name.
std::vector<std::pair<const char*, const FieldTable::Row*>> AllFieldRows()
{
    std::vector<std::pair<const char*, const FieldTable::Row*>> rows;
    for (const FieldTable::Row& row : FieldTable::kPlant)
        rows.emplace_back("PLANT", &row);
    for (const FieldTable::Row& row : FieldTable::kFood)
        rows.emplace_back("FOOD", &row);
    for (const FieldTable::Row& row : FieldTable::kBook)
        rows.emplace_back("BOOK", &row);
    return rows;
}

// What a field's row says agrees with itself and with the other kinds: its
// macro sets the value in the row's font, a field that several kinds share
// is written alike in all of them, the preamble defines each field's macro
// once (from the row, where the row has its body), and every column of the
// plant table has a label.
TEST(FieldTable, RowsAgreeWithTheirMacrosAndWithEachOther)
{
    using Font = FieldTable::Font;
    const struct {
        Font font;
        const char* command;
    } kFontCommands[] = {
        {Font::italic, "\\textit{"},
        {Font::bold, "\\textbf{"},
        {Font::emphasised, "\\emph{"},
        {Font::fraktur, "{euf}"},
    };
    const std::string& preamble = Preamble::Text();
    for (const auto& [kind, row] : AllFieldRows()) {
        SCOPED_TRACE(std::string(kind) + " " + row->element);
        if (row->macro) {
            for (const auto& font : kFontCommands)
                EXPECT_EQ(std::string(row->macro).find(font.command) != std::string::npos, row->font == font.font)
                    << font.command;
            EXPECT_NE(preamble.find(std::string("\\newcommand{\\") + row->element + "}[1]{" + row->macro + "}\n"),
                std::string::npos);
        }
        const std::string definition = std::string("\\newcommand{\\") + row->element + "}";
        const std::size_t first = preamble.find(definition);
        EXPECT_NE(first, std::string::npos);
        EXPECT_EQ(preamble.find(definition, first + 1), std::string::npos) << "defined twice";
        for (const auto& [other_kind, other] : AllFieldRows()) {
            if (std::strcmp(other->element, row->element) != 0)
                continue;
            EXPECT_EQ(other->form, row->form) << other_kind;
            EXPECT_EQ(other->font, row->font) << other_kind;
            EXPECT_EQ(other->macro == nullptr, row->macro == nullptr) << other_kind;
            if (other->macro && row->macro) {
                EXPECT_STREQ(other->macro, row->macro) << other_kind;
            }
        }
    }
    for (const FieldTable::Row& row : FieldTable::kPlant)
        EXPECT_NE(row.header, nullptr) << row.element;
}

// A section group is rendered with its group slot and a record with one of
// the rendering modes; the values never coincide, and either taken for the
// other stops the program where assertions are checked.
TEST(RenderingModes, AModeThatIsNoSlotOrASlotThatIsNoModeIsAProgrammingError)
{
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are not checked in this build";
#endif
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    std::ostringstream out;
    for (int mode : {Xnode::kOwnField, Xnode::kTableCells, Xnode::kBraceGroups}) {
        TYPE group("Foods");
        EXPECT_DEATH(group.Scrivane(out, mode), "group slot") << mode;
    }
    for (int slot = 0; slot < TYPE::kSlots; ++slot) {
        Xnode record(nullptr);
        EXPECT_DEATH(record.Scrivane(out, slot), "kOwnField") << slot;
    }
}

// A field node is written under its element's name, with its value
// escaped: through its row inside a record, as it stands on its own.
TEST(RenderingModes, AFieldIsWrittenAsItsMacro)
{
    char text[] = "<PLANT><ZONE>Shade &amp; sun</ZONE><LIGHT>x</LIGHT></PLANT>";
    rapidxml::xml_document<char> document;
    document.parse<0>(text);
    rapidxml::xml_node<char>* zone = document.first_node()->first_node("ZONE");
    std::ostringstream out;
    Xnode alone(zone);
    alone.Scrivane(out, Xnode::kOwnField);
    Xnode in_record(zone);
    const FieldTable::Row* row = std::find_if(std::begin(FieldTable::kPlant), std::end(FieldTable::kPlant),
        [](const FieldTable::Row& row) { return std::strcmp(row.element, "ZONE") == 0; });
    ValueBuffers buffers;
    in_record.RenderField(out, *row, nullptr, buffers);
    EXPECT_EQ(out.str(), "\\ZONE{Shade \\& sun}\\ZONEtext{Shade \\& sun}");
}

// The glyph tables are measured from the preamble and the escapes; when
// either changes, scripts/measure-fonts.sh must measure them again.
TEST(GlyphTables, MeasuredFromTheCurrentPreambleAndEscapes)
{
    // The script computes the same hash: 64-bit FNV-1a.
    EXPECT_EQ(MeasuredInputs::Hash(""), 0xcbf29ce484222325u);
    EXPECT_EQ(MeasuredInputs::Hash("a"), 0xaf63dc4c8601ec8cu);

    const std::uint64_t hash = MeasuredInputs::Hash(MeasuredInputs::Text());
    EXPECT_EQ(hash, kGlyphWidthsInputsHash) << "run scripts/measure-fonts.sh";
    EXPECT_EQ(hash, kTypesetCharactersInputsHash) << "run scripts/measure-fonts.sh";
    EXPECT_EQ(MeasuredInputs::Hash(MeasuredInputs::CjkText()), kCjkGlyphsInputsHash) << "run scripts/measure-fonts.sh";
    EXPECT_EQ(MeasuredInputs::Hash(MeasuredInputs::LuaText()), kLuaGlyphsInputsHash)
        << "run scripts/measure-lua-fonts.sh";
}

TEST(RomanNumeral, AcceptsOnlyWholeNumbersInRange)
{
    const struct {
        const char* text;
        unsigned largest;
        unsigned number;
    } cases[] = {
        {"5", 3999, 5}, {" 12\n", 12, 12}, {"0007", 3999, 7}, {"3999", 3999, 3999}, {"4000", 3999, 0},
        {"13", 12, 0}, {"0", 3999, 0}, {"", 3999, 0}, {"  ", 3999, 0}, {"Annual", 3999, 0}, {"4-9", 3999, 0},
        {"3 5", 3999, 0}, {"-5", 3999, 0}, {"+5", 3999, 0}, {"'17", 3999, 0}, {"\"FF", 3999, 0}, {"`a", 3999, 0},
        {"99999999999999999999999", 3999, 0}, {"1.5", 3999, 0},
        // Pretty-printed XML: the number on a line of its own, indented.
        {"\n  5\n", 3999, 5}, {"\r\n\t12\r\n", 12, 12}, {"\n  5\n  6\n", 3999, 0},
        // Decimal digits of every script, each worth its place in its run
        // of ten: Arabic-Indic, Devanagari, full-width, mathematical bold
        // (runs of ten side by side), mixed; but no other number form.
        {"\u0668", 3999, 8}, {"\u0661\u0662", 12, 12}, {"\u0967\u0969", 12, 0}, {"\u096F", 3999, 9},
        {"\uFF18", 3999, 8}, {" \U0001D7D7\U0001D7E6 ", 3999, 94}, {"1\u0660\u06F0", 3999, 100},
        {"\u2167", 3999, 0}, {"\u00B2", 3999, 0}, {"\u0668\u066B5", 3999, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RomanNumeral::WholeNumber(c.text, c.largest), c.number);
    }
    EXPECT_EQ(RomanNumeral::Lower(3888), "mmmdccclxxxviii");
    EXPECT_EQ(RomanNumeral::Lower(1994), "mcmxciv");
    EXPECT_EQ(RomanNumeral::Lower(4), "iv");
    PrintedUnits units;
    units.AddValue("\n  5\n");
    EXPECT_EQ(RomanNumeral::WholeNumber(units, 0, 3999), 5u);
    // Digits beyond ASCII are a unit each, read as one number.
    const struct {
        const char* text;
        unsigned number;
    } decoded[] = {{" \u0661\u0662 ", 12}, {"\uFF11\uFF12", 12}, {"\u0661 \u0662", 0}, {"\u0661x", 0}};
    for (const auto& c : decoded) {
        SCOPED_TRACE(c.text);
        units.Clear(TextWidth::Font::bold);
        units.AddValue(c.text);
        EXPECT_EQ(RomanNumeral::WholeNumber(units, 0, 12), c.number);
    }
}

// Parses `xml` and captures what building a node from its first element
// writes to standard output.
class Parsed {
public:
    explicit Parsed(const std::string& xml) : text(xml.begin(), xml.end())
    {
        text.push_back('\0');
        document.parse<0>(text.data());
    }
    rapidxml::xml_node<char>* first() { return document.first_node(); }

    std::vector<char> text;
    rapidxml::xml_document<char> document;
};

class CapturedStdout {
public:
    CapturedStdout() : saved(std::cout.rdbuf(captured.rdbuf())) { }
    ~CapturedStdout() { std::cout.rdbuf(saved); }
    std::string str() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* saved;
};

struct DateCase {
    const char* xml;
    const char* message;
    const char* written;
};

const DateCase kDateCases[] = {
    {"<DATE>2015-24-12</DATE>", "", "\\DATE{24}{12}{2015}"},
    {"<DATE>2015-12-24</DATE>", "", "\\DATEtext{12}{24}{2015}"},
    {"<DATE>2015</DATE>", "date error 1", "\\DATEtext{}{}{2015}"},
    {"<DATE></DATE>", "date error 1", "\\DATEtext{}{}{}"},
    {"<DATE/>", "date error 1", "\\DATEtext{}{}{}"},
    {"<DATE>2015-24</DATE>", "date error 2", "\\DATEtext{24}{}{2015}"},
    {"<DATE>2015-5</DATE>", "date error 2", "\\DATEtext{5}{}{2015}"},
    {"<DATE>2015-</DATE>", "date error 2", "\\DATEtext{}{}{2015}"},
    {"<DATE>-</DATE>", "date error 2", "\\DATEtext{}{}{}"},
    {"<DATE>2015--12</DATE>", "", "\\DATE{}{12}{2015}"},
    {"<DATE>-24-12</DATE>", "", "\\DATE{24}{12}{}"},
    {"<DATE>2015-24-12-7</DATE>", "", "\\DATE{24}{12}{2015}"},
    // A month that is no whole number from 1 to 12 goes to \DATEtext.
    {"<DATE>2015-24-Dec</DATE>", "", "\\DATEtext{24}{Dec}{2015}"},
    {"<DATE>2015-24-0</DATE>", "", "\\DATEtext{24}{0}{2015}"},
    {"<DATE>2015-24-13</DATE>", "", "\\DATEtext{24}{13}{2015}"},
    // Bytes are copied as they are, spaces included; a month for the
    // numeral is written as the number that \romannumeral reads, without
    // blanks or zeros in front, and never with a break inside.
    {"<DATE> 2015 - 24 -12\n</DATE>", "", "\\DATE{ 24 }{12}{ 2015 }"},
    {"<DATE>2015-24-000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000012</DATE>",
        "", "\\DATE{24}{12}{2015}"},
};

// `text` with a break point between every two of its characters.
std::string BrokenEverywhere(const std::string& text)
{
    std::string broken;
    for (char c : text) {
        if (!broken.empty())
            broken += "\\BRK ";
        broken += c;
    }
    return broken;
}

// A word runs on into the text that its macro sets after it: a date's parts
// and dots (and the book's full stop) are one word, a title and its full stop
// too. Such a word is measured whole: here the zeros alone fit a third of
// the list's line (a word wider than that may follow text that leaves it
// less), but not with what follows them, so they break; a shorter run does
// not.
TEST(FieldMacro, MeasuresAWordWithTheTextItsMacroGluesToIt)
{
    const std::string fits = Repeat("0", 17);
    const std::string too_wide = Repeat("0", 25);
    const struct {
        std::string day, month, written;
    } dates[] = {
        {fits, "12", "\\DATE{" + fits + "}{12}{2015}"},
        // Free after the full stop before the year, which is the macro's.
        {too_wide, "12", "\\DATE{" + BrokenEverywhere(too_wide) + "}{12}{\\BRKz 2\\BRK 0\\BRK 1\\BRK 5}"},
        {too_wide, "Dec", "\\DATEtext{" + BrokenEverywhere(too_wide) + "}{\\BRKz D\\BRK e\\BRK c}{\\BRKz 2\\BRK 0\\BRK 1\\BRK 5}"},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(c.day.size());
        std::ostringstream out;
        ValueBuffers buffers;
        FieldMacro::WriteDate(out, FieldTable::kBook[4], c.day, c.month, "2015", buffers);
        EXPECT_EQ(out.str(), c.written);
    }
    // Fits the room alone, not with the full stop after it.
    const std::string title = Repeat("0", 27) + ",:";
    std::ostringstream out;
    ValueBuffers buffers;
    FieldMacro::Write(out, FieldTable::kBook[1], title, FieldPlace::List(), buffers);
    EXPECT_EQ(out.str(), "\\TITLE{" + BrokenEverywhere(title) + "}");
    out.str("");
    FieldMacro::Write(out, FieldTable::kFood[2], title, FieldPlace::List(), buffers);  // DESCRIPTION: nothing glued after it
    EXPECT_EQ(out.str(), "\\DESCRIPTION{" + title + "}");
    // A bare amount's euro sign is tied to it, and the full stop follows.
    const std::string amount = Repeat("0", 28);
    out.str("");
    FieldMacro::Write(out, FieldTable::kFood[1], amount, FieldPlace::List(), buffers);
    EXPECT_EQ(out.str(), "\\PRICE{" + BrokenEverywhere(amount) + "}");
}

TEST(Date, SplitsYearDayMonthAndReportsMissingHyphens)
{
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(c.xml);
        Parsed parsed(c.xml);
        std::string message;
        std::ostringstream out;
        {
            CapturedStdout captured;
            _DATE date(parsed.first());
            message = captured.str();
            date.Scrivane(out, 2);
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(out.str(), c.written);
    }
}

struct NestingCase {
    const char* name;
    std::string text;
    long overflow_at;  // offset of the refused "<", or -1 for none
};

const int kLimit = kMaxNestingDepth;

std::vector<NestingCase> NestingCases()
{
    const std::string deepest = Repeat("<a>", kLimit);
    return {
        // The limit itself passes; one level more is refused at its "<".
        {"at_limit", deepest + Repeat("</a>", kLimit), -1},
        {"one_past_limit", deepest + "<b>", 3L * kLimit},
        {"past_limit_after_bom_and_prolog", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + deepest + "<b>",
            3L + 21 + 3L * kLimit},
        {"unclosed_text_inside_deepest", deepest + "text > more", -1},
        // Closing tags end the innermost element whatever their name, and
        // self-closing elements and markup that opens no element do not count.
        {"closed_siblings", Repeat("<a></b >", 2 * kLimit), -1},
        {"self_closing", Repeat("<a>", kLimit - 1) + Repeat("<b x='1'/>", kLimit), -1},
        {"markup_not_elements",
            deepest + "<!-- <a> --><![CDATA[<a>]]><?pi <a> ?><!DOCTYPE d [<!ENTITY e '<a>'>]><!x <a>>", -1},
        // Attribute values are passed over whole, whatever they hold.
        {"attribute_values", Repeat("<a x='>' y=\"/>\">", kLimit + 1), 16L * kLimit},
        // Where the parser stops with its own error, the scan stops too.
        {"unterminated_comment", Repeat("<a>", kLimit - 1) + "<!--" + Repeat("<a>", 10), -1},
        {"unterminated_attribute", "<a x='" + deepest, -1},
        {"text_at_top_level", "x" + deepest + "<b>", -1},
        {"closing_tag_at_top_level", "</a>" + deepest + "<b>", -1},
    };
}

TEST(MarkupScan, FindsTheFirstElementPastTheNestingLimit)
{
    for (const NestingCase& c : NestingCases()) {
        SCOPED_TRACE(c.name);
        const char* found = ScanMarkup(c.text.c_str()).too_deep;
        EXPECT_EQ(found ? found - c.text.c_str() : -1, c.overflow_at);
    }
}

// A numeric reference whose number does not fit in 64 bits is found, in
// text and in attribute values, whichever digits it has; one that fits is
// left to the parser.
TEST(MarkupScan, FindsReferencesTooLargeFor64Bits)
{
    const struct {
        const char* text;
        long at;  // offset of the reference's "&", or -1 for none
    } cases[] = {
        {"<a>&#x1000000000000004A;</a>", 3},
        {"<a>&#x1000000000000004a;</a>", 3},
        {"<a>&#xFFFFFFFFFFFFFFFF;&#xABCDEF0123456789A;</a>", 23},
        {"<a>&#xFFFFFFFFFFFFFFFF;</a>", -1},
        {"<a>&#18446744073709551615;</a>", -1},
        {"<a>&#18446744073709551616;</a>", 3},
        {"<a x='&#x1000000000000004A;'/>", 6},
        {"<a>&#x4A;&#74;</a>", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* found = ScanMarkup(c.text).overflowing_reference;
        EXPECT_EQ(found ? found - c.text : -1, c.at);
    }
}

// The kinds and names of the top-level nodes and of the first element's
// children, the nodes that the catalog walks over.
std::string Outline(rapidxml::xml_document<char>& document)
{
    std::string outline;
    auto list = [&outline](rapidxml::xml_node<char>* parent) {
        for (rapidxml::xml_node<char>* node = parent->first_node(); node; node = node->next_sibling())
            outline += std::to_string(node->type()) + ":" + node->name() + " ";
    };
    list(&document);
    outline += "| ";
    if (document.first_node())
        list(document.first_node());
    return outline;
}

TEST(MyRapid, ParseLeavesTheNodesTheCatalogWalksAsAFullParseDoes)
{
    const char* inputs[] = {
        "<CATALOG><PLANT/>text<FOOD>in<x/>side</FOOD><![CDATA[c]]> t <!--c--> u <BOOK/>tail</CATALOG>",
        "<CATALOG>lead<!-- c -->lead again<?pi x?><![CDATA[]]><![CDATA[x]]></CATALOG>",
        "<![CDATA[first]]><CATALOG>x</CATALOG><![CDATA[y]]><NOTE>z</NOTE><![CDATA[w]]>",
        "<?xml version='1.0'?><!DOCTYPE c [<!ELEMENT c ANY>]><CATALOG a='1' b=\"<x>\">\n  <PLANT/>\n</CATALOG>",
        "<CATALOG/><![CDATA[after]]>",
        "<CATALOG><a><b>deep text</b><![CDATA[deep]]></a>&amp;<c/>&#65;</CATALOG>",
        "",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        std::vector<char> text(input, input + std::strlen(input) + 1);
        std::vector<char> reference_text = text;
        rapidxml::xml_document<char> document;
        rapidxml::xml_document<char> reference;
        ASSERT_TRUE(MyRapid::Parse(document, text.data()));
        reference.parse<0>(reference_text.data());
        EXPECT_EQ(Outline(document), Outline(reference));
        // The root's own value is set, text nodes or not.
        if (document.first_node() && document.first_node()->type() == rapidxml::node_element) {
            EXPECT_STREQ(document.first_node()->value(), reference.first_node()->value());
        }
    }
}

// Each field's value is all its character data joined in document order:
// text runs, CDATA sections and the text of nested elements, comments and
// processing instructions adding nothing; whitespace alone, however it is
// written, is the empty value, but whitespace next to text stays.
TEST(MyRapid, JoinsTheCharacterDataOfEachField)
{
    const struct {
        const char* content;
        const char* value;
    } cases[] = {
        {"Tea", "Tea"},
        {"Tea<![CDATA[ ]]>", "Tea "},
        {"<![CDATA[ \t ]]>Tea", " \t Tea"},
        {"Tea<!-- c --><![CDATA[ ]]><?pi x?>", "Tea "},
        {"<![CDATA[a]]><![CDATA[ ]]>", "a "},
        {"a<b>b<c>c</c></b><![CDATA[d]]>e", "abcde"},
        {"x&#32;<![CDATA[y]]>", "x y"},
        {"<![CDATA[ ]]> <!-- c --> <![CDATA[\n]]>", ""},
        {"&#32;&#x9;&#10;", ""},
        {"<b>&#32;</b><![CDATA[ ]]>", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // The field between two others, so that its neighbours must keep
        // their own values.
        const std::string xml = std::string("<CATALOG><FOOD><NAME>n</NAME><DESCRIPTION>") + c.content
            + "</DESCRIPTION><PRICE>p</PRICE></FOOD></CATALOG>";
        std::vector<char> text(xml.begin(), xml.end());
        text.push_back('\0');
        rapidxml::xml_document<char> document;
        ASSERT_TRUE(MyRapid::Parse(document, text.data()));
        rapidxml::xml_node<char>* food = document.first_node()->first_node("FOOD");
        ASSERT_NE(food, nullptr);
        auto value = [food](const char* name) {
            rapidxml::xml_node<char>* field = food->first_node(name);
            return field ? std::string(field->value(), field->value_size()) : std::string("<no field>");
        };
        EXPECT_EQ(value("DESCRIPTION"), c.value);
        EXPECT_EQ(value("NAME"), "n");
        EXPECT_EQ(value("PRICE"), "p");
    }
}

// An output file whose Nth write fails once, as a full disk or an
// interrupted device would, while every other write goes through.
class FailingOnce : public OutputFile {
public:
    explicit FailingOnce(int failing_write) : failing_write(failing_write) { }

protected:
    bool WriteAll(int fd, const char* bytes, std::size_t size) override
    {
        if (++writes == failing_write)
            return false;
        return OutputFile::WriteAll(fd, bytes, size);
    }

private:
    int failing_write;
    int writes = 0;
};

// One failed write fails the whole file, whichever write it was and however
// many succeed after it, and the file that was there stays as it was.
// The encoding is read from a byte order mark, from "<" written in units of
// two or four bytes, or from the declaration; a declaration that the bytes
// cannot be in loses to them.
TEST(SourceEncoding, ReadsMarksUnitsAndDeclarations)
{
    const std::string declared_1250 = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><C/>";
    const struct {
        const char* name;
        std::string bytes;
        std::string encoding;
        std::size_t byte_order_mark;
        std::string declared;
        bool disagrees;
    } cases[] = {
        {"plain", "<C/>", "", 0, "", false},
        {"utf8_mark", "\xEF\xBB\xBF<C/>", "", 3, "", false},
        {"declared_utf8_any_case", "<?xml version='1.0' encoding='utf-8'?><C/>", "", 0, "utf-8", false},
        {"declared_ascii", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><C/>", "", 0, "US-ASCII", false},
        {"declared_1250", declared_1250, "windows-1250", 0, "windows-1250", false},
        {"declared_with_blanks", "<?xml version=\"1.0\" encoding = \"ISO-8859-2\" ?><C/>", "ISO-8859-2", 0,
            "ISO-8859-2", false},
        {"standalone_named_encoding", "<?xml version=\"1.0\" standalone=\"yes\"?><C a='encoding=\"x\"'/>", "", 0, "",
            false},
        {"not_a_declaration", "<?xml-stylesheet encoding=\"latin2\"?><C/>", "", 0, "", false},
        {"utf16_declared_on_single_bytes", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><C/>", "", 0, "UTF-16", true},
        {"utf8_mark_then_other_declaration", "\xEF\xBB\xBF" + declared_1250, "", 3, "windows-1250", true},
        {"utf16le_mark", Encoded("<C/>", "UTF-16LE").insert(0, "\xFF\xFE"), "UTF-16LE", 2, "", false},
        {"utf16be_mark", Encoded("<C/>", "UTF-16BE").insert(0, "\xFE\xFF"), "UTF-16BE", 2, "", false},
        {"utf16le_declared", Encoded("<?xml version=\"1.0\" encoding=\"UTF-16\"?><C/>", "UTF-16LE"), "UTF-16LE", 0,
            "UTF-16", false},
        {"utf16be_without_declaration", Encoded("<C/>", "UTF-16BE"), "UTF-16BE", 0, "", false},
        {"utf16_declaring_latin2", Encoded("\uFEFF<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><C/>", "UTF-16LE"),
            "UTF-16LE", 2, "ISO-8859-2", true},
        {"utf32le_mark", Encoded("\uFEFF<C/>", "UTF-32LE"), "UTF-32LE", 4, "", false},
        {"utf32be_without_mark", Encoded("<C/>", "UTF-32BE"), "UTF-32BE", 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceEncoding encoding = SourceEncoding::Detect(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(encoding.name, c.encoding);
        EXPECT_EQ(encoding.byte_order_mark, c.byte_order_mark);
        EXPECT_EQ(encoding.declared, c.declared);
        EXPECT_EQ(encoding.declaration_disagrees, c.disagrees);
    }
}

// Whatever cannot be decoded is named by a placeholder, and the text around
// it goes on; no NUL byte comes out, and the count of undecoded places
// says how many there were.
TEST(Utf8Converter, ConvertsAndNamesWhatItCannotDecode)
{
    const struct {
        const char* name;
        const char* encoding;
        std::size_t unit;
        std::string bytes;
        std::string utf8;
        std::vector<std::size_t> undecoded;
    } cases[] = {
        {"windows_1250", "windows-1250", 1, "\xAF" "ur \xB3\xF3" "d\x9F", "Żur łódź", {}},
        {"windows_1250_undefined_bytes", "WINDOWS-1250", 1, "a\x81\x98z", "a[0x81][0x98]z", {1, 2}},
        {"latin2", "ISO-8859-2", 1, "\xBF\xF3\xB3\xE6", "żółć", {}},
        {"nul_byte", "ISO-8859-2", 1, std::string("a\0b", 3), "a[U+0000]b", {}},
        {"koi8r", "KOI8-R", 1, "\xF0\xD2\xC9", "При", {}},
        {"utf16le", "UTF-16LE", 2, Encoded("Zażółć 🌱", "UTF-16LE"), "Zażółć 🌱", {}},
        {"utf16be", "UTF-16BE", 2, Encoded("gęślą", "UTF-16BE"), "gęślą", {}},
        {"utf16_lone_surrogates", "UTF-16LE", 2, std::string("a\0\x00\xD8" "b\0\x00\xDC", 8), "a[U+D800]b[U+DC00]",
            {2, 6}},
        {"utf16_high_surrogate_at_end", "UTF-16BE", 2, std::string("\0a\xD8\x3D", 4), "a[U+D83D]", {2}},
        {"utf16_nul", "UTF-16LE", 2, std::string("a\0\0\0b\0", 6), "a[U+0000]b", {}},
        {"utf16_odd_byte_count", "UTF-16LE", 2, std::string("a\0\xDB", 3), "a[0xDB]", {2}},
        {"utf32_beyond_unicode", "UTF-32BE", 4, std::string("\0\0\0a\0\x11\0\0\0\0\0b", 12),
            "a[0x00][0x11][0x00][0x00]b", {4}},
        {"shift_jis_cut_short", "SHIFT_JIS", 1, "\x82\xA0\x82", "あ[0x82]", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8Converter converter;
        ASSERT_TRUE(converter.Open(c.encoding, c.unit));
        TextBuffer out;
        converter.Convert(c.bytes.data(), c.bytes.size(), out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), '\0');
        EXPECT_EQ(std::string(out.data(), out.size() - 1), c.utf8);
        EXPECT_EQ(converter.undecoded_offsets, c.undecoded);
        EXPECT_EQ(converter.undecoded, c.undecoded.size());
    }
    Utf8Converter unknown;
    EXPECT_FALSE(unknown.Open("windows-9999", 1));
}

// A declaration copied from elsewhere may name an encoding it is not
// written in: the bytes then say more than the name.
TEST(Utf8Converter, TellsWhetherAnEncodingReadsTheDeclarationAsWritten)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"X\"?>";
    for (const char* encoding : {"ISO-8859-2", "windows-1250", "KOI8-R", "SHIFT_JIS"}) {
        Utf8Converter converter;
        ASSERT_TRUE(converter.Open(encoding, 1));
        EXPECT_TRUE(converter.ReadsAsItself(declaration)) << encoding;
    }
    for (const char* encoding : {"UTF-16", "UTF-32", "EBCDIC-US"}) {
        Utf8Converter converter;
        ASSERT_TRUE(converter.Open(encoding, 1));
        EXPECT_FALSE(converter.ReadsAsItself(declaration)) << encoding;
    }
}

std::string Subset(const std::string& declarations, const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE CATALOG [" + declarations + "]>\n" + body;
}

// Declared entities are expanded in element text, their own references to
// entities first; what is not an internal entity's reference stays as
// written, and expansion refuses loops, depth and size past its bounds at
// the reference that leads there.
TEST(EntityExpansion, ExpandsDeclaredEntitiesInElementText)
{
    const std::string lol = "<!ENTITY l0 \"lol\">" + [] {
        std::string chain;
        for (int i = 1; i <= 9; ++i)
            chain += "<!ENTITY l" + std::to_string(i) + " \"" + Repeat("&l" + std::to_string(i - 1) + ";", 10) + "\">";
        return chain;
    }();
    const std::string chain = [] {
        std::string chain = "<!ENTITY e0 \"x\">";
        for (int i = 1; i <= 41; ++i)
            chain += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i - 1) + ";\">";
        return chain;
    }();
    const struct {
        const char* name;
        std::string declarations;
        std::string body;
        std::string expanded;  // the body once expanded, or the error
        std::string error_from = "";  // where the error is reported
    } cases[] = {
        {"simple", "<!ENTITY shop \"Ogród\">", "<a>&shop; i &shop;</a>", "<a>Ogród i Ogród</a>"},
        {"nested_and_references_kept", "<!ENTITY a \"1&b;&amp;&#65;&nbsp;\"><!ENTITY b '2'>", "<a>&a;</a>",
            "<a>12&amp;&#65;&nbsp;</a>"},
        {"first_declaration_counts", "<!ENTITY a \"one\"><!ENTITY a \"two\">", "<a>&a;</a>", "<a>one</a>"},
        {"predefined_not_redefined",
            "<!ENTITY amp \"x\"><!ENTITY lt \"x\"><!ENTITY gt \"x\"><!ENTITY apos \"x\"><!ENTITY quot \"x\">"
            "<!ENTITY a \"y\">",
            "<a>&amp;&lt;&gt;&apos;&quot;&a;</a>", "<a>&amp;&lt;&gt;&apos;&quot;y</a>"},
        // The first declaration counts even when it is one never expanded.
        {"first_declaration_external", "<!ENTITY a SYSTEM \"a.xml\"><!ENTITY a \"two\"><!ENTITY b \"3\">",
            "<a>&a;&b;</a>", "<a>&a;3</a>"},
        {"not_expanded", "<!ENTITY e SYSTEM \"/etc/hostname\"><!ENTITY p PUBLIC \"-//x\" \"/etc/hostname\">"
                         "<!ENTITY % q \"pe\"><!ENTITY a \"y\">",
            "<a>&e;&p;&q;%q;&undeclared;&a</a>", "<a>&e;&p;&q;%q;&undeclared;&a</a>"},
        // Markup is expanded as markup; references in the entity's own
        // attribute values, comments and CDATA sections stay as written.
        {"markup", "<!ENTITY m \"<b c='&r;'>x&r;<!-- &r; --><![CDATA[&r;]]></b>\"><!ENTITY r \"y\">", "<a>&m;</a>",
            "<a><b c='&r;'>xy<!-- &r; --><![CDATA[&r;]]></b></a>"},
        // A character reference to "<" or "&" is replaced in the declaration,
        // and is markup, or a reference, once expanded; others stay.
        {"character_references_to_markup",
            "<!ENTITY e \"&#60;foo>&#38;amp;&#38;r;&#x3C;/foo>&#x03c;!-- &#038;r; -->&#62;&#65;&#38\">"
            "<!ENTITY r \"y\">",
            "<a>&e;</a>", "<a><foo>&amp;y</foo><!-- &r; -->&#62;&#65;&#38</a>"},
        {"markup_referring_to_itself", "<!ENTITY a \"<b>&a;</b>\">", "<a>&a;</a>", "entity &a; refers to itself",
            "&a;</a>"},
        {"not_in_markup", "<!ENTITY a \"y\">", "<a b=\"&a;\"><!-- &a; --><![CDATA[&a;]]><?pi &a;?>&a;</a>",
            "<a b=\"&a;\"><!-- &a; --><![CDATA[&a;]]><?pi &a;?>y</a>"},
        {"subset_with_comments_and_declarations", "<!-- ] > --><!ELEMENT a ANY><!ATTLIST a b CDATA '>'><?pi ]?>"
                                                  "<!ENTITY a \"y\">",
            "<a>&a;</a>", "<a>y</a>"},
        // The subset ends at its first "]" outside literals, comments and
        // processing instructions, however many brackets they hold.
        {"brackets_in_literals_comments_and_instructions",
            "<!ENTITY rsqb \"]\"><!ENTITY lsqb '[['><!-- ] --><?pi ] ?><!ATTLIST a b CDATA ']>'>",
            "<a>&rsqb;&lsqb;</a>", "<a>][[</a>"},
        {"recursion", "<!ENTITY a \"x&b;\"><!ENTITY b \"&a;\">", "<a>ok &a; more</a>", "entity &a; refers to itself",
            "&a; more</a>"},
        {"self_reference", "<!ENTITY a \"&a;\">", "<a>&a;</a>", "entity &a; refers to itself", "&a;</a>"},
        {"forty_levels", chain, "<a>&e39;</a>", "<a>x</a>"},
        {"forty_one_levels", chain, "<a>&e39; &e40;</a>", "entities nested deeper than 40 levels", "&e40;</a>"},
        {"billion_laughs", lol, "<a>&l9;</a>", "entities expand to more than 5 times the catalog's size plus 1 MiB",
            "&l9;</a>"},
        {"large_but_within_bounds", lol, "<a>&l5;</a>", "<a>" + Repeat("lol", 100000) + "</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Subset(c.declarations, c.body);
        EntityExpansion expansion;
        expansion.ReadDeclarations(text.data(), text.size());
        EXPECT_TRUE(expansion.ExpandsAny());
        TextBuffer out;
        const bool expanded = expansion.Expand(text.data(), text.size(), out);
        if (c.error_from.empty()) {
            ASSERT_TRUE(expanded) << expansion.error;
            ASSERT_EQ(out.back(), '\0');
            EXPECT_EQ(std::string(out.data(), out.size() - 1), Subset(c.declarations, c.expanded));
        } else {
            ASSERT_FALSE(expanded);
            EXPECT_EQ(expansion.error, c.expanded);
            EXPECT_EQ(text.substr(expansion.error_at), c.error_from);
        }
    }
}

// The expanded text may be as large as 5 times the catalog plus 1 MiB, and
// no larger: two catalogs of one size, one whose expansion reaches the bound
// exactly and one whose expansion is 4 bytes larger ("xxxxx" written out
// rather than as "&one;").
TEST(EntityExpansion, RefusesTextPastTheBoundAndNoLess)
{
    const std::size_t letters = 2000;
    const std::size_t references = 1024;
    const std::string declarations = "<!ENTITY m \"" + std::string(letters, 'x') + "\"><!ENTITY bi \""
        + Repeat("&m;", references) + "\"><!ENTITY one \"x\">";
    // "&bi;" grows the text by its expansion less its own 4 bytes; a size
    // that leaves the expansion 4 bytes past the bound:
    const std::size_t growth = letters * references - 4;
    const std::size_t size = (growth - EntityExpansion::kSlack - 1) / 4;
    for (const std::string tail : {"&one;", "xxxxx"}) {
        const std::string start = Subset(declarations, "<a>&bi;" + tail);
        const std::string text = start + std::string(size - start.size() - 4, ' ') + "</a>";
        ASSERT_EQ(text.size(), size);
        EntityExpansion expansion;
        expansion.ReadDeclarations(text.data(), text.size());
        TextBuffer out;
        const bool expanded = expansion.Expand(text.data(), text.size(), out);
        if (tail == "&one;") {
            ASSERT_TRUE(expanded) << expansion.error;
            EXPECT_EQ(out.size() - 1, EntityExpansion::kGrowth * size + EntityExpansion::kSlack);
        } else {
            EXPECT_FALSE(expanded);
        }
    }
}

// Without a document type declaration, or with one that declares no
// internal entity, there is nothing to expand, and the text is not copied.
TEST(EntityExpansion, FindsNothingToExpandWithoutInternalEntities)
{
    for (const std::string text : {"<a>&a;</a>", "<!DOCTYPE a><a/>", "<!DOCTYPE a SYSTEM \"a[.dtd\"><a/>",
             "<!-- <!DOCTYPE a [<!ENTITY a \"y\">]> --><a/>", "<a/><!DOCTYPE a [<!ENTITY a \"y\">]>",
             "<!DOCTYPE a [<!ENTITY a SYSTEM \"/etc/hostname\"><!ENTITY % b \"y\">]><a/>",
             "<!DOCTYPE a [<!ENTITY a \"y\"><!ENTITY b \"]><a>&a;</a>"}) {
        EntityExpansion expansion;
        expansion.ReadDeclarations(text.data(), text.size());
        EXPECT_FALSE(expansion.ExpandsAny()) << text;
    }
}

// An error found in the expanded text is echoed from where the catalog
// wrote it: inside an expansion, from its reference.
TEST(EntityExpansion, MapsExpandedOffsetsBackToTheText)
{
    const std::string text = Subset("<!ENTITY a \"12345\"><!ENTITY b \"\">", "<a>x&a;y&b;z</a>");
    EntityExpansion expansion;
    expansion.ReadDeclarations(text.data(), text.size());
    TextBuffer out;
    ASSERT_TRUE(expansion.Expand(text.data(), text.size(), out));
    const std::string expanded(out.data());
    for (const auto& [in_expanded, in_text] : std::vector<std::pair<std::string, std::string>> {
             {"<a>x", "<a>x"}, {"12345y", "&a;y"}, {"345y", "&a;y"}, {"y", "y&b;z"}, {"z</a>", "z</a>"}}) {
        const std::size_t offset = expanded.rfind(in_expanded);
        ASSERT_NE(offset, std::string::npos);
        EXPECT_EQ(text.substr(expansion.SourceOffset(offset)), text.substr(text.rfind(in_text))) << in_expanded;
        // The entity whose text it is, for a byte of an expansion.
        const EntityExpansion::Entity* entity = expansion.ExpandedAt(offset);
        if (in_text.rfind("&a;", 0) == 0) {
            ASSERT_NE(entity, nullptr) << in_expanded;
            EXPECT_EQ(entity->name, "a");
        } else {
            EXPECT_EQ(entity, nullptr) << in_expanded;
        }
    }
    // And the other way: a place in the text, within a reference or not,
    // lands where its expansion starts or on the same byte.
    for (const auto& [in_text, in_expanded] : std::vector<std::pair<std::string, std::string>> {
             {"<a>x", "<a>x"}, {"&a;y", "12345y"}, {"a;y", "12345y"}, {"y&b;z", "yz"}, {"b;z", "z</a>"},
             {"z</a>", "z</a>"}}) {
        const std::size_t offset = text.rfind(in_text);
        ASSERT_NE(offset, std::string::npos);
        EXPECT_EQ(expanded.substr(expansion.ExpandedOffset(offset)), expanded.substr(expanded.rfind(in_expanded)))
            << in_text;
    }
}

// References repeated alike, adjacent or the same text apart, with their
// neighbours of other sizes: every byte maps each way as it would one
// reference at a time, into the reference where an expansion holds it.
TEST(EntityExpansion, MapsOffsetsThroughRepeatedReferences)
{
    const std::string body = "<a>&a;&a;&a;x&a;-&a;-&a;-&a;&b;&b;&b;y&b;-&b;-&c;&a;&c;&a;&c;z&a;--&a;-&a;</a>";
    const std::string text = Subset("<!ENTITY a \"12\"><!ENTITY b \"\"><!ENTITY c \"34\">", body);
    EntityExpansion expansion;
    expansion.ReadDeclarations(text.data(), text.size());
    TextBuffer out;
    ASSERT_TRUE(expansion.Expand(text.data(), text.size(), out));
    // The expansion made here a reference at a time: for each byte, the one
    // of the text it comes from, and for each byte of the text, where its
    // expansion or itself lands.
    std::string expanded;
    std::vector<std::size_t> source_of;
    std::vector<std::size_t> expanded_of;
    const std::map<std::string, std::string> entities {{"&a;", "12"}, {"&b;", ""}, {"&c;", "34"}};
    for (std::size_t at = 0; at < text.size();) {
        const auto found = at >= text.size() - body.size() ? entities.find(text.substr(at, 3)) : entities.end();
        const std::string piece = found == entities.end() ? text.substr(at, 1) : found->second;
        const std::size_t length = found == entities.end() ? 1 : 3;
        for (std::size_t i = 0; i < length; ++i)
            expanded_of.push_back(expanded.size());
        for (std::size_t i = 0; i < piece.size(); ++i)
            source_of.push_back(at);
        expanded += piece;
        at += length;
    }
    ASSERT_EQ(std::string(out.data()), expanded);
    for (std::size_t offset = 0; offset < expanded.size(); ++offset)
        EXPECT_EQ(expansion.SourceOffset(offset), source_of[offset]) << expanded.substr(offset);
    for (std::size_t offset = 0; offset < text.size(); ++offset)
        EXPECT_EQ(expansion.ExpandedOffset(offset), expanded_of[offset]) << text.substr(offset);
}

// A hundred problems of a kind are all shown, with no line about more;
// the hundred and first is only counted.
TEST(Diagnostics, AHundredOfAKindThenOneMore)
{
    std::ostringstream err;
    Diagnostics& diagnostics = Diagnostics::Process();
    diagnostics.Reset();
    diagnostics.SetStream(&err, false, false);
    diagnostics.SetSource("f", "", 0, SavedText());
    for (unsigned long i = 0; i < Diagnostics::kShownPerKind; ++i)
        if (diagnostics.Admit(Diagnostics::kDate))
            diagnostics.SayAbout("f", Diagnostics::Severity::warning, "w");
    diagnostics.Finish();
    EXPECT_EQ(err.str(), Repeat("f: warning: w\n", 100));
    err.str(std::string());
    EXPECT_FALSE(diagnostics.Admit(Diagnostics::kDate));
    diagnostics.Finish();
    EXPECT_EQ(err.str(), "f: note: 1 more dates not in the order YEAR-DAY-MONTH not shown\n");
    diagnostics.Reset();
    diagnostics.SetStream(&std::cerr, false, false);
}

TEST(OutputFile, OneFailedWriteFailsTheFile)
{
    const ScratchRun scratch;  // removed however the test ends
    const std::string path = scratch.dir + "/wynik.tex";
    const std::string big(3u << 20, 'x');  // past the buffer: written straight through
    for (int failing_write : {1, 2, 3}) {
        SCOPED_TRACE(failing_write);
        {
            std::ofstream previous(path, std::ios::trunc);
            previous << "previous\n";
        }
        FailingOnce file(failing_write);
        ASSERT_TRUE(file.Open(path));
        file.sputn("head", 4);
        file.sputn(big.data(), static_cast<std::streamsize>(big.size()));
        file.sputn("tail", 4);
        EXPECT_FALSE(file.Close());
        std::ifstream left(path);
        std::string contents((std::istreambuf_iterator<char>(left)), std::istreambuf_iterator<char>());
        EXPECT_EQ(contents, "previous\n");
    }
}

// Places visited in the order given, forward and back, as the reports of
// one run visit them.
struct PlaceCase {
    const char* name;
    std::string text;
    std::vector<std::size_t> offsets;
    std::vector<SourceCursor::Place> places;
    std::vector<SourceCursor::PlaceholderRun> placeholders = {};
};

TEST(SourceCursor, CountsLinesAndCharactersForwardAndBack)
{
    const std::vector<PlaceCase> cases = {
        {"start_and_end", "ab", {0, 2}, {{1, 1}, {1, 3}}},
        // LF, CR LF and a CR alone each end one line.
        {"line_ends", "a\nb\r\nc\rd", {2, 5, 7}, {{2, 1}, {3, 1}, {4, 1}}},
        {"back_over_line_ends", "a\nb\r\nc\rd", {7, 2, 6, 0}, {{4, 1}, {2, 1}, {3, 2}, {1, 1}}},
        // A UTF-8 sequence is one character; a byte that begins none (a
        // Latin-2 letter, a cut or overlong sequence, a surrogate) is one too.
        {"utf8_sequences", "Żółw😀<", {7, 11, 12}, {{1, 5}, {1, 6}, {1, 7}}},
        {"bytes_that_are_no_utf8", "\xAF" "e \xC3 \xC0\x80 \xED\xA0\x80 x", {3, 5, 8, 12}, {{1, 4}, {1, 6}, {1, 9}, {1, 13}}},
        {"tab_is_one_character", "\t\t<", {2}, {{1, 3}}},
        // A carriage return and line feed, and a character of four bytes,
        // across the edge of the window read at a time: each is told whole.
        {"line_end_across_the_read_window", std::string(65535, 'x') + "\r\nab", {65537, 65538}, {{2, 1}, {2, 2}}},
        {"character_across_the_read_window", std::string(65533, 'x') + "😀ab", {65537, 65538},
            {{1, 65535}, {1, 65536}}},
        {"same_place_twice", "a\nbc", {3, 3}, {{2, 2}, {2, 2}}},
        {"past_the_end_stops_there", "a\n", {99}, {{2, 1}}},
        // A note before its warning, on one long line: back to the place
        // before, then past it to where a line end lies between.
        {"back_within_a_long_line", "\n" + std::string(100000, 'x') + "é" + std::string(10, 'y') + "\nz",
            {50, 100010, 100005, 100012, 3, 100016}, {{2, 50}, {2, 100009}, {2, 100004}, {2, 100011}, {2, 3}, {3, 2}}},
        // Placeholders of a decoding stand for one character each, a run of
        // them side by side for as many.
        {"placeholders_count_one_each", "a[0x81]b[0x81][0x81]c\n[U+0000]d", {7, 8, 20, 22, 30, 20},
            {{1, 3}, {1, 4}, {1, 6}, {2, 1}, {2, 2}, {1, 6}}, {{1, 1, 6}, {8, 2, 6}, {22, 1, 8}}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavedText saved = SavedText::InMemory(c.text);
        SourceCursor cursor;
        cursor.Reset(&saved, c.placeholders.empty() ? nullptr : &c.placeholders);
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            const SourceCursor::Place place = cursor.MoveTo(c.offsets[i]);
            EXPECT_EQ(place.line, c.places[i].line) << "offset " << c.offsets[i];
            EXPECT_EQ(place.column, c.places[i].column) << "offset " << c.offsets[i];
        }
    }
    const std::string text = "one\r\ntwo\rthree";
    SavedText saved = SavedText::InMemory(text);
    SourceCursor cursor;
    cursor.Reset(&saved);
    for (const auto& [offset, start] : {std::pair {14, 9}, {1, 0}, {6, 5}, {9, 9}}) {
        cursor.MoveTo(offset);
        EXPECT_EQ(cursor.LineStart(), static_cast<std::size_t>(start)) << "offset " << offset;
    }
}

// A catalog shortened by another program after it was read: the places
// past its new end are counted up to that end, and reading them again
// faults nothing.
TEST(SavedText, AFileShortenedAfterReadingEndsSooner)
{
    const ScratchRun scratch;  // removed however the test ends
    const std::string path = scratch.dir + "/SampleTest.xml";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string text = Repeat("<a>line</a>\n", 100000);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    SavedText saved = SavedText::FromFile(fd, text.size());
    SourceCursor cursor;
    cursor.Reset(&saved);
    EXPECT_EQ(cursor.MoveTo(12 * 10).line, 11u);
    ASSERT_EQ(ftruncate(fd, 12 * 50), 0);
    EXPECT_EQ(cursor.MoveTo(12 * 90000).line, 51u);
    EXPECT_EQ(saved.Size(), 12u * 50);
    EXPECT_EQ(saved.Window(12 * 49, 100), "<a>line</a>\n");
    EXPECT_EQ(saved.Window(12 * 60, 100), "");
}

// Reports that alternate between a place and one a little before it, on a
// line of megabytes, cost the bytes between them, not the line's length.
TEST(SourceCursor, StepsBackOnlyWithinWhatItPassed)
{
    const std::string line(std::size_t(4) << 20, 'x');
    SavedText saved = SavedText::InMemory(line);
    SourceCursor cursor;
    cursor.Reset(&saved);
    for (std::size_t offset = 1000; offset < line.size(); offset += line.size() / 200) {
        EXPECT_EQ(cursor.MoveTo(offset).column, offset + 1);
        EXPECT_EQ(cursor.MoveTo(offset - 500).column, offset - 499);
    }
    EXPECT_LT(cursor.BytesWalked(), line.size() + 200 * 2 * SourceCursor::kMarkBytes);
}

// A file name in the command the argument note offers is one word the
// shell reads back as the name, whatever the name holds.
TEST(CommandLine, QuotesAFileNameForTheShell)
{
    const struct {
        std::string name;
        std::string word;
    } cases[] = {
        {"ogrod.xml", "ogrod.xml"},
        {"ogród-2.xml", "ogród-2.xml"},
        {"my garden.xml", "'my garden.xml'"},
        {"it's $HOME.xml", "'it'\\''s $HOME.xml'"},
        {"", "''"},
        {"a\nb'\\\x1b.xml", "$'a\\x0ab\\'\\\\\\x1b.xml'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::ShellWord(c.name), c.word) << c.name;
}

// On a terminal every control a terminal would obey is shown escaped, and
// nothing else: a pipe gets the bytes as they are.
TEST(EchoedInput, EscapesOnATerminalWhatATerminalWouldObey)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"c0_but_tab_and_line_feed", std::string("a\0b\x01\x07\x1b[2J\t\n\x1f", 12),
            "a\\x00b\\x01\\x07\\x1b[2J\t\n\\x1f"},
        // A carriage return that ends a line with its line feed stays; one
        // alone, or last, would let the text after it overwrite the line.
        {"carriage_returns", "a\r\nb\rc\r\rd\r", "a\r\nb\\x0dc\\x0d\\x0dd\\x0d"},
        {"delete_and_the_printable_around_it", "~\x7f ", "~\\x7f "},
        // C1 as UTF-8: the ends of the range, and U+00A0 after it.
        {"c1_as_utf8", "\xC2\x80\xC2\x9B" "2J\xC2\x9F\xC2\xA0", "\\xc2\\x80\\xc2\\x9b" "2J\\xc2\\x9f\xC2\xA0"},
        // C1 as raw bytes, outside any UTF-8 character: alone, after a cut
        // sequence, after a lead that allows no such byte next.
        {"c1_as_raw_bytes", "\x9B" "2J\x80 \xE2\x82 \xE0\x9F\xA0 \xA0\xFF",
            "\\x9b" "2J\\x80 \xE2\\x82 \xE0\\x9f\xA0 \xA0\xFF"},
        // Inside a UTF-8 character those bytes are no controls.
        {"continuation_bytes_of_characters", "\xE2\x82\xAC \xF0\x9F\x98\x80 \xC4\x9B", "\xE2\x82\xAC \xF0\x9F\x98\x80 \xC4\x9B"},
        {"nothing_to_escape", "Żółw <PLANT>", "Żółw <PLANT>"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream terminal;
        EchoedInput::Write(terminal, c.bytes, true);
        EXPECT_EQ(terminal.str(), c.shown);
        std::ostringstream pipe;
        EchoedInput::Write(pipe, c.bytes, false);
        EXPECT_EQ(pipe.str(), c.bytes);
    }
}

// A child whose name is close to a missing field is offered; one that is a
// field of the record itself, or too far off, never is.
TEST(CatalogDiagnostics, OffersACloseNameThatIsNoField)
{
    const struct {
        const char* record;
        const char* wanted;
        const char* offered;  // empty when nothing is
    } cases[] = {
        {"<BOOK><genre/><GENRE/></BOOK>", "GENER", "genre"},  // two letters swapped, the first such child
        {"<BOOK><GENRE/><gener/></BOOK>", "GENER", "gener"},  // the same letters first of all
        {"<BOOK><GENE/></BOOK>", "GENER", "GENE"},  // one left out
        {"<BOOK><GENERS/></BOOK>", "GENER", "GENERS"},  // one added
        {"<BOOK><GONAR/></BOOK>", "GENER", "GONAR"},  // two changed
        {"<BOOK><GONARS/></BOOK>", "GENER", ""},  // three off
        {"<BOOK><KIND/></BOOK>", "GENER", ""},
        {"<BOOK><DATE/><PRISE/></BOOK>", "PRICE", "PRISE"},
        {"<BOOK><PRICE/></BOOK>", "PRIZE", ""},  // a field of its own is never a misspelling
        {"<BOOK>text<![CDATA[DATE]]></BOOK>", "DATE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        Parsed parsed(c.record);
        rapidxml::xml_node<char>* close = CatalogDiagnostics::CloseName(
            parsed.first(), c.wanted, FieldTable::kBook, std::size(FieldTable::kBook));
        EXPECT_EQ(close ? std::string(close->name()) : std::string(), c.offered);
    }
}

TEST(MarkupScan, FindsUndeclaredEntitiesAndTheElementLeftOpen)
{
    const std::string text = "<a x='&bad;'>&amp;&lt;&gt;&apos;&quot;&#65; &nbsp; &a-1.b; & x &; &eacute</a>";
    const MarkupScan scan = ScanMarkup(text.c_str());
    // Not the one in the attribute: nothing reads attributes.
    ASSERT_EQ(scan.undeclared_count, 2u);
    EXPECT_EQ(scan.undeclared_references[0] - text.c_str(), 44);
    EXPECT_EQ(scan.undeclared_references[1] - text.c_str(), 51);

    const std::string many = "<a>" + Repeat("&x;", 150) + "</a>";
    EXPECT_EQ(ScanMarkup(many.c_str()).undeclared_count, 150u);
    EXPECT_EQ(ScanMarkup(many.c_str()).undeclared_references.size(), Diagnostics::kShownPerKind);

    const struct {
        std::string text;
        long open_at;  // -1: none
    } open_cases[] = {
        {"<a><b></b><c>", 10},
        {"<a><b x='</b>'>", 3},
        {"<a/><b><!-- <c> -->", 4},
        {"<a></a>", -1},
    };
    for (const auto& c : open_cases) {
        SCOPED_TRACE(c.text);
        const char* open = UnclosedElement(c.text.c_str());
        EXPECT_EQ(open ? open - c.text.c_str() : -1, c.open_at);
    }
}

TEST(EncodingCheck, FindsTheFirstByteThatIsNoUtf8)
{
    const struct {
        std::string text;
        long first_invalid;  // -1: none
    } cases[] = {
        {"plain ASCII, longer than a word of eight bytes", -1},
        {"Zażółć gęślą jaźń 😀", -1},
        {"12345678\xAF" "eromski", 8},
        {"\xC3", 0},
        {"ok \xE2\x82", 3},
        {"abcdefg\xC0\x80", 7},
        {"\xED\xA0\x80", 0},
        {"\xF4\x90\x80\x80", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* invalid = EncodingCheck::FirstInvalidByte(c.text);
        EXPECT_EQ(invalid ? invalid - c.text.data() : -1, c.first_invalid);
    }
}

}  // namespace

namespace {

// Whether every page of [begin, begin+size) comes into memory within half a
// minute: a helper thread needs a core, which other jobs may hold a while.
bool BecomesResident(const char* begin, std::size_t size)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(begin) / page * page;
    const auto last = reinterpret_cast<std::uintptr_t>(begin) + size;
    std::vector<unsigned char> resident((last - first + page - 1) / page);
    for (int wait = 0; wait < 600; ++wait) {
        if (::mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0)
            return false;
        if (std::all_of(resident.begin(), resident.end(), [](unsigned char bits) { return (bits & 1) != 0; }))
            return true;
        ::usleep(50000);
    }
    return false;
}

}  // namespace

TEST(HugePageArena, FaultsInTheWholeRoomReservedFromAnyPlace)
{
    // The helper works through madvise, which a kernel older than 5.14 does
    // not know: there the pages come in as they are written, and there is
    // nothing to see.
    void* probe = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const bool populates = ::madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
    ::munmap(probe, 4096);
    if (!populates)
        GTEST_SKIP() << "this kernel cannot populate pages on request";

    constexpr std::size_t kMiB = std::size_t(1) << 20;
    // The helper keeps 32 MiB ahead of the allocations, within the room.
    // After each step of allocations it catches up; odd sizes leave its goal
    // in the middle of a page each time.
    const struct {
        std::size_t before;  // allocated before the room is reserved
        std::size_t room;
        std::vector<std::size_t> steps;  // allocated afterwards, one by one
    } kCases[] = {
        {3, 8 * kMiB, {1}},
        {0, 48 * kMiB, {4093, 8 * kMiB + 4093, 16 * kMiB + 1}},
        {5, 40 * kMiB, {100003, 100003, 12 * kMiB}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("before " + std::to_string(c.before) + ", first step " + std::to_string(c.steps[0]));
        HugePageArena arena;
        if (c.before > 0)
            arena.Allocate(c.before, 1);
        arena.Reserve(c.room);
        const char* first = nullptr;
        const char* frontier = nullptr;
        for (std::size_t step : c.steps) {
            frontier = static_cast<const char*>(arena.Allocate(step, 1)) + step;
            first = first ? first : frontier - step;
            const std::size_t goal = std::min<std::size_t>(frontier - first + 30 * kMiB, c.room);
            EXPECT_TRUE(BecomesResident(first, goal)) << "the first " << goal << " bytes";
        }
        // The last step comes within 30 MiB of the room's end.
        EXPECT_TRUE(BecomesResident(first, c.room));
    }
}
