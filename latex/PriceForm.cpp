/*
 * Decides whether a price's printed units hold a bare amount and, for a price that names its
 * currency, which words must stay on one line. IsBareAmount skips spaces and tests each ASCII byte
 * through a table built once from NamesCurrency, each character of a run decoded with
 * RunCharacter, and otherwise the unit's own code. AmountWithCurrency splits the range into words
 * at space units and pairs the first bare amount with a neighbouring word.
 */
#include "latex/PriceForm.h"

#include <utf8proc.h>

#include "latex/PrintedUnits.h"

namespace {

// The categories of the ASCII characters, looked up a byte at a time.
struct AsciiNames {
    bool currency[128];
    AsciiNames()
    {
        for (char32_t code = 0; code < 128; ++code)
            currency[code] = PriceForm::NamesCurrency(code);
    }
};

bool AsciiNamesCurrency(char c)
{
    // Built on the first call, so the 128 category lookups run only once.
    static const AsciiNames names;
    return names.currency[static_cast<unsigned char>(c) & 0x7F];
}

}  // namespace

bool PriceForm::NamesCurrency(char32_t code)
{
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(code))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_SC: return true;
    default: return false;
    }
}

bool PriceForm::IsBareAmount(const PrintedUnits& units, std::size_t first, std::size_t end)
{
    using Kind = PrintedUnits::Kind;
    bool blank = true;
    for (std::size_t k = first; k < end; ++k) {
        const PrintedUnits::Unit& unit = units[k];
        if (unit.kind == Kind::space)
            continue;
        blank = false;
        if (unit.kind == Kind::ascii) {
            for (char c : unit.source)
                if (AsciiNamesCurrency(c))
                    return false;
        } else if (unit.kind == Kind::characters) {
            char32_t code;
            std::uint32_t width;
            for (std::size_t offset = 0; offset < unit.source.size();) {
                offset += units.RunCharacter(k, offset, code, width);
                if (NamesCurrency(code))
                    return false;
            }
        } else if (unit.code != 0 && NamesCurrency(unit.code)) {
            return false;
        }
    }
    // A range of only spaces, or an empty one, is blank and so is not a bare amount.
    return !blank;
}

PriceForm::Span PriceForm::AmountWithCurrency(const PrintedUnits& units, std::size_t first, std::size_t end)
{
    using Kind = PrintedUnits::Kind;
    // The words of the value, one at a time: the one before, this one.
    Span before, word;
    for (std::size_t k = first; k < end;) {
        while (k < end && units[k].kind == Kind::space)
            ++k;
        if (k == end)
            break;
        // The previous word is never itself a bare amount, because the loop returns at the first
        // one.
        before = word;
        word.first = k;
        while (k < end && units[k].kind != Kind::space)
            ++k;
        word.end = k;
        if (!IsBareAmount(units, word.first, word.end))
            continue;
        // The first amount: its currency follows it or goes before it.
        std::size_t next = k;
        while (next < end && units[next].kind == Kind::space)
            ++next;
        if (next < end) {
            std::size_t next_end = next;
            while (next_end < end && units[next_end].kind != Kind::space)
                ++next_end;
            if (!IsBareAmount(units, next, next_end))
                return {word.first, next_end};
        }
        // For "EUR 12", no word follows 12, so the span runs from EUR through 12. The previous
        // word is empty only when the amount is the first word.
        if (before.end > before.first)
            return {before.first, word.end};
        // Later amounts are not tried: only the first one counts.
        return {};
    }
    return {};
}
