#include "latex/TableLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "latex/Preamble.h"
#include "latex/PriceForm.h"
#include "latex/RomanNumeral.h"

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

TableLayout::TableLayout(ValueBuffers& buffers) : buffers(&buffers)
{
    for (std::size_t column = 0; column < kColumns; ++column) {
        label[column] = UprightWidth(kColumnFields[column].header);
        widest[column] = {label[column], label[column], label[column]};
    }
    number_label = UprightWidth(kNumberHeader);
    after_amount = UprightWidth(PriceForm::kAfterAmount);
}

double TableLayout::UprightWidth(std::string_view text)
{
    buffers->units.Clear(Font::upright);
    buffers->units.AddValue(text);
    return UnitWidths::Measure(buffers->units).whole;
}

UnitWidths::Extent TableLayout::Measure(std::size_t column, std::string_view text)
{
    const FieldTable::Row& field = kColumnFields[column];
    const Font font = MeasuredFont(field);
    std::size_t longest_word;
    if (field.form == FieldTable::Form::text && PrintedUnits::IsPlainText(text, LetterStyle::text, longest_word)) {
        UnitWidths::Extent extent = UnitWidths::MeasurePlain(text, font);
        extent.whole += kCellSlack;
        extent.longest_word += kCellSlack;
        extent.widest_unit += kCellSlack;
        return extent;
    }
    PrintedUnits& units = buffers->units;
    units.Clear(font);
    units.AddValue(text);
    UnitWidths::Extent extent;
    std::string numeral;
    const unsigned zone = field.form == FieldTable::Form::zone
        ? RomanNumeral::WholeNumber(units, 0, RomanNumeral::kLargestZone)
        : 0;
    if (zone != 0) {
        // A numeral never breaks.
        numeral = RomanNumeral::Lower(zone);
        units.Clear(font);
        units.AddValue(numeral);
        extent = UnitWidths::Measure(units);
        extent.widest_unit = extent.longest_word;
    } else {
        extent = UnitWidths::Measure(units);
    }
    if (field.form == FieldTable::Form::price && PriceForm::IsBareAmount(units, 0, units.Size())) {
        // The euro sign is tied to the amount's last word.
        std::size_t last = units.Size();
        while (last > 0 && units[last - 1].kind == PrintedUnits::Kind::space)
            --last;
        std::size_t start = last;
        while (start > 0 && units[start - 1].kind != PrintedUnits::Kind::space)
            --start;
        extent.whole += after_amount;
        extent.longest_word
            = std::max(extent.longest_word, UnitWidths::Measure(units, start, last).whole + after_amount);
        // Nor does it break from the amount's last character, a whole
        // placeholder where that is one.
        extent.widest_unit = std::max(extent.widest_unit, UnitWidths::LastPiece(units, start, last) + after_amount);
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
        const UnitWidths::Extent extent = Measure(column, *cells[column]);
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

FieldPlace TableLayout::PlaceOf(const FieldTable::Row& field) const
{
    FieldPlace place {std::numeric_limits<double>::infinity(), MeasuredFont(field), false};
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (&field == &kColumnFields[column] && widest[column].longest_word > widths.values[column])
            place.word_room = widths.values[column];
    }
    return place;
}

TableLayout::Widths TableLayout::ColumnWidths() const
{
    Widths result;
    // Every digit of the upright font is as wide as every other.
    result.number = std::max(number_label,
        TextWidth::Glyph('0', Font::upright) * static_cast<double>(DecimalDigits(rows)));
    const double room
        = kLineWidth - (kColumns + 1) * kColumnGap - kRuleWidth - (result.number + kCellSlack);

    double natural = 0;
    for (const UnitWidths::Extent& extent : widest)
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
