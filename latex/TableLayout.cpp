#include "latex/TableLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "latex/FieldMacro.h"
#include "latex/Preamble.h"
#include "latex/RomanNumeral.h"
#include "loader/XmlSpace.h"

namespace {

constexpr double kLineWidth = Preamble::kLineWidth;
constexpr double kColumnGap = 2.0 * Preamble::kColumnSeparation;  // on either side of a column
constexpr double kRuleWidth = Preamble::kRuleWidth;  // after the number column


using Font = TextWidth::Font;

// The header of the row numbers.
constexpr const char* kNumberHeader = "Nr";

constexpr const FieldTable::Row (&kColumnFields)[TableLayout::kColumns] = FieldTable::kPlant;

// The glyph widths for a field's font (MeasuredFont).
constexpr Font FontOf(FieldTable::Font font)
{
    switch (font) {
    case FieldTable::Font::upright: return Font::upright;
    case FieldTable::Font::italic: return Font::italic;
    case FieldTable::Font::emphasised: return Font::italic;
    case FieldTable::Font::bold: return Font::bold;
    case FieldTable::Font::fraktur: return Font::bold;
    }
    return Font::bold;
}

std::size_t DecimalDigits(unsigned long n)
{
    std::size_t digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

// A width for the table's column line, in points with two decimals:
// rounded down, so that the columns never add up to more than the line,
// or up, where the text must fit.
std::string Points(double points, bool round_up)
{
    const double hundredths = round_up ? std::ceil(points * 100) : std::floor(points * 100);
    char text[32];
    std::snprintf(text, sizeof text, "%.2fpt", std::max(0.0, hundredths) / 100);
    return text;
}

}  // namespace

TableLayout::TableLayout()
{
    for (std::size_t column = 0; column < kColumns; ++column) {
        label[column] = TextWidth::Measure(kColumnFields[column].header, Font::upright).whole;
        widest[column] = {label[column], label[column], label[column]};
    }
}

TextWidth::Extent TableLayout::Measure(std::size_t column, std::string_view text)
{
    const FieldTable::Row& field = kColumnFields[column];
    const Font font = MeasuredFont(field);
    TextWidth::Extent extent;
    std::string numeral;
    if (field.form == FieldTable::Form::zone && RomanNumeral::ForZone(text, numeral)) {
        // A numeral never breaks.
        extent = TextWidth::Measure(numeral, font);
        extent.widest_unit = extent.longest_word;
    } else {
        extent = TextWidth::Measure(text, font);
    }
    if (field.form == FieldTable::Form::price && FieldMacro::IsBareAmount(text)) {
        // The euro sign is tied to the amount's last word.
        std::size_t last = text.size();
        while (last > 0 && IsXmlSpace(text[last - 1]))
            --last;
        std::size_t start = last;
        while (start > 0 && !IsXmlSpace(text[start - 1]))
            --start;
        const double euro = TextWidth::Glyph(' ', Font::upright) + TextWidth::Glyph(U'€', Font::upright);
        extent.whole += euro;
        extent.longest_word = std::max(
            extent.longest_word, TextWidth::Measure(text.substr(start, last - start), font).whole + euro);
        // Nor does it break from the amount's last character, a whole
        // placeholder where that is one.
        std::size_t last_character = last;
        while (last_character > start && (static_cast<unsigned char>(text[--last_character]) & 0xC0) == 0x80) { }
        extent.widest_unit = std::max(
            extent.widest_unit, TextWidth::Measure(text.substr(last_character, last - last_character), font).whole + euro);
    } else if (field.form == FieldTable::Form::price) {
        // A price that names its currency keeps its words together where
        // the column can hold them.
        extent.longest_word = extent.whole;
    }
    extent.whole += kCellSlack;
    extent.longest_word += kCellSlack;
    extent.widest_unit += kCellSlack;
    return extent;
}

void TableLayout::AddRow(const std::string_view* const cells[kColumns])
{
    ++rows;
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (!cells[column])
            continue;
        const TextWidth::Extent extent = Measure(column, *cells[column]);
        widest[column].whole = std::max(widest[column].whole, extent.whole);
        widest[column].longest_word = std::max(widest[column].longest_word, extent.longest_word);
        widest[column].widest_unit = std::max(widest[column].widest_unit, extent.widest_unit);
    }
}

void TableLayout::WriteHead(std::ostream& out)
{
    widths = ColumnWidths();
    std::string head = "\\begin{longtable}{c|";
    for (double width : widths.values)
        head += ">{\\raggedleft\\arraybackslash}p{" + Points(width, false) + "}";
    // The label of the number column is boxed as wide as the widest row
    // number: longtable sets the header before it has seen the rows, and
    // the column must not widen on a later page.
    head += "}\n\\makebox[" + Points(widths.number, true) + "]{" + kNumberHeader + "}";
    for (const FieldTable::Row& field : kColumnFields) {
        head += " & ";
        head += field.header;
    }
    head += "\\\\\\hline\\endhead\n";
    out << head;
}

TextWidth::Font TableLayout::MeasuredFont(const FieldTable::Row& field) { return FontOf(field.font); }

double TableLayout::WordRoom(const FieldTable::Row& field) const
{
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (&field == &kColumnFields[column])
            return widest[column].longest_word > widths.values[column] ? widths.values[column]
                                                                       : std::numeric_limits<double>::infinity();
    }
    return std::numeric_limits<double>::infinity();
}

TableLayout::Widths TableLayout::ColumnWidths() const
{
    Widths result;
    // Every digit of the upright font is as wide as every other.
    result.number = std::max(TextWidth::Measure(kNumberHeader, Font::upright).whole,
        TextWidth::Glyph('0', Font::upright) * static_cast<double>(DecimalDigits(rows)));
    const double room
        = kLineWidth - (kColumns + 1) * kColumnGap - kRuleWidth - (result.number + kCellSlack);

    double natural = 0;
    for (const TextWidth::Extent& extent : widest)
        natural += extent.whole;
    if (natural <= room) {
        for (std::size_t column = 0; column < kColumns; ++column)
            result.values[column] = widest[column].whole;
        return result;
    }

    // Too wide: some columns wrap. Each column is at least as wide as its
    // label and as the widest thing in it that cannot break (a character, a
    // placeholder, a zone's numeral): six columns of those always fit the
    // line. Above that, each column is as wide as its longest word where
    // the room allows, the shortest words first, so that as few words as
    // possible have to break; a column whose longest word does not fit is
    // passed over for the next. Above that floor, every column gets its
    // natural width up to a cap common to all, the largest cap that fits
    // the line.
    double floor[kColumns];
    double floors = 0;
    for (std::size_t column = 0; column < kColumns; ++column) {
        floor[column] = std::max(label[column] + kCellSlack, widest[column].widest_unit);
        floors += floor[column];
    }
    std::size_t by_word[kColumns];
    for (std::size_t column = 0; column < kColumns; ++column)
        by_word[column] = column;
    std::sort(std::begin(by_word), std::end(by_word),
        [&](std::size_t a, std::size_t b) { return widest[a].longest_word < widest[b].longest_word; });
    for (std::size_t column : by_word) {
        const double raised = std::max(floor[column], widest[column].longest_word);
        if (floors - floor[column] + raised > room)
            continue;
        floors += raised - floor[column];
        floor[column] = raised;
    }
    auto width_under = [&](std::size_t column, double cap) {
        return std::max(floor[column], std::min(widest[column].whole, cap));
    };
    double low = 0, high = room;
    for (int step = 0; step < 60; ++step) {
        const double cap = (low + high) / 2;
        double total = 0;
        for (std::size_t column = 0; column < kColumns; ++column)
            total += width_under(column, cap);
        (total <= room ? low : high) = cap;
    }
    for (std::size_t column = 0; column < kColumns; ++column)
        result.values[column] = width_under(column, low);
    return result;
}
