#include "latex/TableLayout.h"

#include <algorithm>
#include <cstdio>

#include "latex/GlyphWidths.h"
#include "latex/PrintedForm.h"
#include "latex/Preamble.h"
#include "latex/RomanNumeral.h"
#include "loader/XmlSpace.h"

namespace {

constexpr double kLineWidth = Preamble::kLineWidth;
constexpr double kColumnGap = 2.0 * Preamble::kColumnSeparation;  // on either side of a column
constexpr double kRuleWidth = Preamble::kRuleWidth;  // after the number column
constexpr double kDigitWidth = 4.625;  // every digit of the upright font

// The estimates leave this much room per cell for what they cannot see:
// kerning, the italic correction at the end of slanted text.
constexpr double kCellSlack = 1.5;

enum class Font { upright, italic, bold };

// How each value column is typeset, and its header label.
struct ColumnStyle {
    Font font;
    const char* header;
};

// The header of the row numbers.
constexpr const char* kNumberHeader = "Nr";

constexpr ColumnStyle kStyles[TableLayout::kColumns] = {
    {Font::upright, "Common"},  // \COMMON
    {Font::italic, "Botanic"},  // \BOTANICAL
    {Font::bold, "Zone"},  // \ZONE: a roman numeral, or the text as written
    {Font::italic, "Light"},  // \LIGHT
    {Font::upright, "Price"},  // \PRICE: the value, a blank, the euro sign
    {Font::upright, "Availabity"},  // \AVAILABILITY
};

constexpr std::size_t kZone = 2;
constexpr std::size_t kPrice = 4;

// A character beyond ASCII that the table does not know: as wide as the
// widest glyph of the fonts, so that the estimate errs towards wrapping.
constexpr double kUnknownGlyph = 11.2;

double GlyphWidthOf(char32_t code, Font font)
{
    const GlyphWidth* begin = std::begin(kGlyphWidths);
    const GlyphWidth* end = std::end(kGlyphWidths);
    const GlyphWidth* found
        = std::lower_bound(begin, end, code, [](const GlyphWidth& g, char32_t c) { return g.code < c; });
    if (found == end || found->code != code)
        return kUnknownGlyph;
    const std::uint16_t thousandths
        = font == Font::upright ? found->upright : font == Font::italic ? found->italic : found->bold;
    return thousandths / 1000.0;
}

double TextWidth(std::string_view text, Font font)
{
    double width = 0;
    for (char c : text)
        width += GlyphWidthOf(static_cast<unsigned char>(c), font);
    return width;
}

// The width of the character at text[i], or of the placeholder that is
// printed in its place; advances i past it.
double CharacterWidth(std::string_view text, std::size_t& i, Font font)
{
    const PrintedForm form(text, i);
    return form.IsPlaceholder() ? TextWidth(form.Text(), font) : GlyphWidthOf(form.Code(), font);
}

// The printable ASCII characters' widths in thousandths of a point, by font
// and byte, for the common case of plain text; 0 elsewhere.
struct AsciiWidths {
    std::uint16_t thousandths[3][128];
};

constexpr AsciiWidths MakeAsciiWidths()
{
    AsciiWidths widths {};
    for (const GlyphWidth& glyph : kGlyphWidths) {
        if (glyph.code < 128) {
            widths.thousandths[0][glyph.code] = glyph.upright;
            widths.thousandths[1][glyph.code] = glyph.italic;
            widths.thousandths[2][glyph.code] = glyph.bold;
        }
    }
    return widths;
}

constexpr AsciiWidths kAsciiWidths = MakeAsciiWidths();

TableLayout::Extent MeasureText(std::string_view text, Font font)
{
    const std::uint16_t* ascii = kAsciiWidths.thousandths[static_cast<int>(font)];
    const double space = GlyphWidthOf(' ', font);
    TableLayout::Extent extent;
    double word = 0;
    double pending_space = 0;  // a space counts only when a word follows it
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsXmlSpace(text[i])) {
            while (i < text.size() && IsXmlSpace(text[i]))
                ++i;
            if (extent.whole > 0)
                pending_space = space;
            extent.longest_word = std::max(extent.longest_word, word);
            word = 0;
            continue;
        }
        // Plain ASCII a whole run at a time; anything else, a control
        // character included, one character at a time.
        unsigned long run = 0;
        while (i < text.size()) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 128 || byte == ' ' || ascii[byte] == 0)
                break;
            run += ascii[byte];
            ++i;
        }
        const double glyphs = run > 0 ? run / 1000.0 : CharacterWidth(text, i, font);
        extent.whole += pending_space + glyphs;
        pending_space = 0;
        word += glyphs;
    }
    extent.longest_word = std::max(extent.longest_word, word);
    return extent;
}

std::size_t DecimalDigits(unsigned long n)
{
    std::size_t digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

}  // namespace

TableLayout::TableLayout()
{
    for (std::size_t column = 0; column < kColumns; ++column)
        widest[column] = MeasureText(kStyles[column].header, Font::upright);
}

TableLayout::Extent TableLayout::Measure(std::size_t column, std::string_view text)
{
    const ColumnStyle& style = kStyles[column];
    Extent extent;
    std::string numeral;
    if (column == kZone && RomanNumeral::ForZone(text, numeral))
        extent = MeasureText(numeral, style.font);
    else
        extent = MeasureText(text, style.font);
    if (column == kPrice) {
        const double euro = GlyphWidthOf(U'€', Font::upright);
        extent.whole += GlyphWidthOf(' ', Font::upright) + euro;
        extent.longest_word = std::max(extent.longest_word, euro);
    }
    extent.whole += kCellSlack;
    extent.longest_word += kCellSlack;
    return extent;
}

void TableLayout::AddRow(const std::string_view* const cells[kColumns])
{
    ++rows;
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (!cells[column])
            continue;
        const Extent extent = Measure(column, *cells[column]);
        widest[column].whole = std::max(widest[column].whole, extent.whole);
        widest[column].longest_word = std::max(widest[column].longest_word, extent.longest_word);
    }
}

void TableLayout::WriteHead(std::ostream& out) const
{
    out << "\\begin{longtable}{" << ColumnSpec() << "}\n" << kNumberHeader;
    for (const ColumnStyle& style : kStyles)
        out << " & " << style.header;
    out << "\\\\\\hline\\endhead\n";
}

std::string TableLayout::ColumnSpec() const
{
    const double number_column
        = std::max(MeasureText(kNumberHeader, Font::upright).whole, kDigitWidth * DecimalDigits(rows)) + kCellSlack;
    const double room = kLineWidth - (kColumns + 1) * kColumnGap - kRuleWidth - number_column;

    double natural = 0;
    for (const Extent& extent : widest)
        natural += extent.whole;
    if (natural <= room)
        return "c|rrrrrr";

    // Columns whose widest value takes no more than an equal share of the
    // room keep their natural width. The others wrap, and share what is
    // left in proportion to their widest values; each of them gets at least
    // its longest word where the room allows, so that words do not run into
    // the next column.
    enum class Sizing { share, natural, word };
    Sizing sizing[kColumns];
    std::fill(std::begin(sizing), std::end(sizing), Sizing::share);
    double width[kColumns] = {};
    for (bool settled = false; !settled;) {
        settled = true;
        double shared_room = room;
        double shared_natural = 0;
        std::size_t sharing = 0;
        for (std::size_t column = 0; column < kColumns; ++column) {
            if (sizing[column] == Sizing::natural)
                shared_room -= widest[column].whole;
            else if (sizing[column] == Sizing::word)
                shared_room -= widest[column].longest_word;
            else {
                shared_natural += widest[column].whole;
                ++sharing;
            }
        }
        for (std::size_t column = 0; column < kColumns && settled; ++column) {
            if (sizing[column] != Sizing::share)
                continue;
            width[column] = shared_room * widest[column].whole / shared_natural;
            if (widest[column].whole <= shared_room / sharing) {
                sizing[column] = Sizing::natural;
                settled = false;
            } else if (widest[column].longest_word > width[column] && shared_room > widest[column].longest_word) {
                sizing[column] = Sizing::word;
                settled = false;
            }
        }
    }

    std::string columns = "c|";
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (sizing[column] == Sizing::natural) {
            columns += 'r';
            continue;
        }
        const double points = sizing[column] == Sizing::word ? widest[column].longest_word : width[column];
        char fraction[32];
        // Rounded down, so that the columns never add up to more than the line.
        std::snprintf(fraction, sizeof fraction, "%.4f", std::max(0.0, points / kLineWidth - 0.00005));
        columns += ">{\\raggedleft\\arraybackslash}p{";
        columns += fraction;
        columns += "\\linewidth}";
    }
    return columns;
}
