#ifndef LATEX_PRICEFORM_H
#define LATEX_PRICEFORM_H

#include <cstddef>
#include <string_view>

class PrintedUnits;

// The form of a price. A bare amount goes to \PRICE, which prints the euro
// sign after it; a price that names its own currency (it holds a letter or
// a currency sign: "$2.44", "26,49 zł", "Sold out") or is blank goes to
// \PRICEtext, which prints it as written, since a euro sign would name a
// second currency.
class PriceForm {
public:
    // The body of \PRICE: the currency sign tied to the amount, so that a
    // line never ends between them. The preamble defines it as the euro
    // sign unless a definition given before the document names another.
    static constexpr const char* kAmountMacro = "{#1}~\\CatalogCurrency";
    // What that body prints after the amount, as it is measured: a no-break
    // space and the euro sign.
    static constexpr std::string_view kAfterAmount = "\u00A0\u20AC";

    // Whether the value that units[first, end) hold is a bare amount: not
    // blank, and without a letter or a currency sign. A byte that is not
    // UTF-8 names nothing: its placeholder's letters are the converter's.
    static bool IsBareAmount(const PrintedUnits& units, std::size_t first, std::size_t end);

    // Where a price that names its currency may break between its words,
    // the span of units[first, end) that stays on one line: its first
    // amount (a word that is a bare amount) with the word beside it that
    // names the currency, the one after it, else the one before it
    // ("35,00 zł" of "35,00 zł (80–100 cm)", "EUR 12" of "EUR 12 each").
    // An empty span (first == end) where there is no such pair.
    struct Span {
        std::size_t first = 0;
        std::size_t end = 0;
    };
    static Span AmountWithCurrency(const PrintedUnits& units, std::size_t first, std::size_t end);

    // Whether `code` is a letter or a currency sign.
    static bool NamesCurrency(char32_t code);
};

#endif
