#ifndef LATEX_UNITWIDTHS_H
#define LATEX_UNITWIDTHS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "latex/PrintedUnits.h"

// How wide the document sets printed units, from the glyph widths of
// TextWidth: the one place where kerning and the italic correction are
// added, for the table's columns and for the words that break inside.
class UnitWidths {
public:
    // The width of units[first, end), whitespace runs counting as one
    // space and leading and trailing ones as none, and of its widest word,
    // in points, kerned; in the italic font, where the span ends the
    // sequence in a glyph, with that glyph's italic correction, which
    // \textit adds at the end.
    //
    // A Cyrillic or Greek letter is written in two forms, the letter and
    // its placeholder, of which the document prints one: the whole span is
    // measured with the wider, which a column must hold; its words with the
    // letters, since the placeholders may break between any two anyway.
    //
    // `widest_unit` is the widest of what can never break: a character, or
    // a placeholder, which a column must hold whatever its words.
    struct Extent {
        double whole = 0;
        double longest_word = 0;
        double widest_unit = 0;
    };
    static Extent Measure(const PrintedUnits& units, std::size_t first, std::size_t end);
    static Extent Measure(const PrintedUnits& units) { return Measure(units, 0, units.Size()); }

    // The same for a value that PrintedUnits::IsPlainText accepts, whose
    // units would be its words, each one run of ASCII, and its blank runs:
    // measured from its bytes without building them, the straight path
    // that the writer takes for such a value too.
    static Extent MeasurePlain(std::string_view text, TextWidth::Font font);

    // The width of the last piece of units[first, end) that cannot break:
    // the last character, or a whole placeholder, in points.
    static double LastPiece(const PrintedUnits& units, std::size_t first, std::size_t end);
};

#endif
