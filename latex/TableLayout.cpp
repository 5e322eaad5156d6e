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
        broken_word[column] = label[column];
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
    double broken;
    return Measure(column, text, broken);
}

UnitWidths::Extent TableLayout::Measure(std::size_t column, std::string_view text, double& broken_word)
{
    const FieldTable::Row& field = kColumnFields[column];
    const Font font = MeasuredFont(field);
    std::size_t longest_word;
    if (field.form == FieldTable::Form::text && PrintedUnits::IsPlainText(text, LetterStyle::text, longest_word)) {
        UnitWidths::Extent extent = UnitWidths::MeasurePlain(text, font);
        extent.whole += kCellSlack;
        extent.longest_word += kCellSlack;
        extent.widest_unit += kCellSlack;
        broken_word = extent.longest_word;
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
    }
    broken_word = extent.longest_word;
    if (field.form == FieldTable::Form::price && !PriceForm::IsBareAmount(units, 0, units.Size())) {
        // A price that names its currency keeps its words together where
        // the column can hold them; where it breaks, its amount and its
        // currency stay together.
        const PriceForm::Span tied = PriceForm::AmountWithCurrency(units, 0, units.Size());
        broken_word = std::max(broken_word, UnitWidths::Measure(units, tied.first, tied.end).whole);
        extent.longest_word = extent.whole;
    }
    extent.whole += kCellSlack;
    extent.longest_word += kCellSlack;
    extent.widest_unit += kCellSlack;
    broken_word += kCellSlack;
    return extent;
}

void TableLayout::AddRow(const std::string_view* const cells[kColumns])
{
    ++rows;
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (!cells[column])
            continue;
        double broken;
        const UnitWidths::Extent extent = Measure(column, *cells[column], broken);
        broken_word[column] = std::max(broken_word[column], broken);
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
    FieldPlace place {
        std::numeric_limits<double>::infinity(), MeasuredFont(field), false, std::numeric_limits<double>::infinity()};
    const bool whole = KeepsPricesWhole();
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (&field != &kColumnFields[column])
            continue;
        const double longest = whole ? widest[column].longest_word : broken_word[column];
        if (longest > widths.values[column])
            place.word_room = widths.values[column];
        // Only the prices that fit the column on one line stay whole.
        if (!whole)
            place.whole_room = widths.values[column] - kCellSlack;
    }
    return place;
}

bool TableLayout::WeighsWholePrices() const
{
    double longest[kColumns];
    for (std::size_t column = 0; column < kColumns; ++column)
        longest[column] = widest[column].longest_word;
    const Widths whole = Settle(longest);
    const Widths broken = Settle(broken_word);
    return !std::equal(std::begin(whole.values), std::end(whole.values), std::begin(broken.values));
}

void TableLayout::CountRow(const std::string_view* const cells[kColumns])
{
    double longest[kColumns];
    for (std::size_t column = 0; column < kColumns; ++column)
        longest[column] = widest[column].longest_word;
    const Widths whole = Settle(longest);
    const Widths broken = Settle(broken_word);
    unsigned long row_whole = 1, row_broken = 1;
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (!cells[column])
            continue;
        row_whole = std::max(row_whole, CellLines(column, *cells[column], whole.values[column], true));
        row_broken = std::max(row_broken, CellLines(column, *cells[column], broken.values[column], false));
    }
    lines_whole += row_whole;
    lines_broken += row_broken;
}

unsigned long TableLayout::CellLines(std::size_t column, std::string_view text, double width, bool whole)
{
    using Kind = PrintedUnits::Kind;
    const FieldTable::Row& field = kColumnFields[column];
    const Font font = MeasuredFont(field);
    PrintedUnits& units = buffers->units;
    units.Clear(font);
    units.AddValue(text);
    if (field.form == FieldTable::Form::zone && RomanNumeral::WholeNumber(units, 0, RomanNumeral::kLargestZone) != 0)
        return 1;
    // The span of units set as one word, whatever its blanks.
    PriceForm::Span tied;
    double after = 0;
    if (field.form == FieldTable::Form::price) {
        if (PriceForm::IsBareAmount(units, 0, units.Size()))
            after = after_amount;
        else
            tied = whole ? PriceForm::Span {0, units.Size()} : PriceForm::AmountWithCurrency(units, 0, units.Size());
    }
    const double space = units.AsciiWidth(' ') / 1000.0;
    const double room = std::max(width - kCellSlack, 1.0);
    unsigned long lines = 1;
    double line = 0;  // how much of the current line is taken; 0 on a fresh one
    for (std::size_t k = 0; k < units.Size();) {
        while (k < units.Size() && units[k].kind == Kind::space)
            ++k;
        if (k == units.Size())
            break;
        const std::size_t start = k;
        while (k < units.Size() && (units[k].kind != Kind::space || (k > tied.first && k < tied.end)))
            ++k;
        double word = UnitWidths::Measure(units, start, k).whole;
        if (k == units.Size())
            word += after;
        if (line > 0 && line + space + word <= room) {
            line += space + word;
            continue;
        }
        if (line > 0)
            ++lines;
        // A word wider than the column breaks inside, over whole lines.
        while (word > room) {
            ++lines;
            word -= room;
        }
        line = std::max(word, 1e-9);
    }
    return lines;
}

TableLayout::Widths TableLayout::ColumnWidths() const
{
    double longest[kColumns];
    for (std::size_t column = 0; column < kColumns; ++column)
        longest[column] = KeepsPricesWhole() ? widest[column].longest_word : broken_word[column];
    return Settle(longest);
}

TableLayout::Widths TableLayout::Settle(const double (&longest_word)[kColumns]) const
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

    // Too wide: some columns wrap, the room shared by content. Each column
    // has a minimum: its label and the widest thing in it that cannot
    // break (a character, a placeholder, a zone's numeral), six of which
    // always fit the line; raised to its longest word where the room
    // allows, the shortest words first, so that as few words as possible
    // have to break (a column whose longest word does not fit is passed
    // over for the next). Its maximum is its longest value on one line.
    // Each column gets its minimum and a share of the room left in
    // proportion to its maximum minus its minimum: a column of long values
    // gets much, one whose values are barely longer than their words
    // little, so that the lines the table takes are few.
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
        [&](std::size_t a, std::size_t b) { return longest_word[a] < longest_word[b]; });
    for (std::size_t column : by_word) {
        const double raised = std::max(floor[column], longest_word[column]);
        if (floors - floor[column] + raised > room)
            continue;
        floors += raised - floor[column];
        floor[column] = raised;
    }
    double spans = 0;
    for (std::size_t column = 0; column < kColumns; ++column)
        spans += std::max(0.0, widest[column].whole - floor[column]);
    const double left = std::max(0.0, room - floors);
    for (std::size_t column = 0; column < kColumns; ++column) {
        const double span = std::max(0.0, widest[column].whole - floor[column]);
        result.values[column] = floor[column] + (spans > 0 ? left * span / spans : 0);
    }
    return result;
}
