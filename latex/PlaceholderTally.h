#ifndef LATEX_PLACEHOLDERTALLY_H
#define LATEX_PLACEHOLDERTALLY_H

#include <cstddef>
#include <cstdint>

// What the document, as it is written, prints as placeholders under
// pdfTeX, gathered over the run for the catalog to report: the characters
// that only LuaTeX's fonts print, and those that no font prints.
class PlaceholderTally {
public:
    enum class Kind {
        // Printed by a LuaTeX run (the letters of a \Script run).
        lua_prints,
        // Printed by no engine: no font of either has it.
        no_font,
    };
    static constexpr std::size_t kShown = 3;

    struct Found {
        // How many values hold one or more.
        std::uint64_t values = 0;
        // The first few of them, each once, in the order written, and
        // whether there are others.
        char32_t shown[kShown] = {};
        std::size_t shown_count = 0;
        bool more = false;
        // Where the first one stands in its value's text.
        const char* where = nullptr;
    };

    // A value is being written from now on.
    static void StartValue();
    // The value holds `code` of `kind`, whose bytes start at `where`.
    static void Note(Kind kind, char32_t code, const char* where);

    static const Found& Of(Kind kind);
    // Forgets all, for a run of its own.
    static void Reset();

private:
    static Found found[2];
    // The number of the value being written, and the last value counted
    // in each kind.
    static std::uint64_t value;
    static std::uint64_t counted[2];
    static constexpr std::uint64_t kNone = UINT64_MAX;
};

#endif
