#ifndef LOADER_DIAGNOSTICS_H
#define LOADER_DIAGNOSTICS_H

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "loader/SourceCursor.h"
#include "loader/TrackedOutput.h"

// Where the run explains its problems: standard error, one line each, as
// compilers write them, so that editors and terminals can follow them:
//
//     SampleTest.xml:12:5: warning: PLANT 3 has no COMMON; ...
//     SampleTest.xml:14:7: note: it has <COMMON>: did you mean <COMMON>?
//
// Places are pointers into the text the parser parses. Their lines and
// columns are counted in that text as it was before the parse changed it
// in place, by one cursor that moves forward with the reports.
//
// Each kind of problem is shown at most kShownPerKind times (a warning with
// its notes counts once); Finish then says how many more there were, so a
// catalog that lacks a field in every one of a million records costs little
// more than a clean one.
class Diagnostics {
public:
    enum class Severity { error, warning, note };

    // The kinds of problem, each with its own cap.
    enum Kind {
        kInput,  // the catalog cannot be read
        kParse,  // the catalog is not well-formed
        kRoot,  // the first node is not the element CATALOG
        kEncoding,  // bytes that are not UTF-8, an encoding declared wrongly
        kEntity,  // a reference to an entity that is not declared
        kUnknownChild,  // a child of CATALOG that is no record
        kMissingField,  // a record without one of its fields
        kDuplicateField,  // a field given twice in a record
        kDate,  // a DATE that is not year-day-month
        kTopLevel,  // an element after the root
        kOutput,  // wynik.tex cannot be written
        kKinds
    };
    static constexpr unsigned long kShownPerKind = 100;

    // The run's diagnostics, written to standard error until told otherwise.
    static Diagnostics& Process();

    // Sends the lines to `out`. On a terminal, bytes quoted from the
    // catalog have their control characters escaped; with `colour`, the
    // severity is coloured (error red, warning magenta, note cyan).
    void SetStream(std::ostream* out, bool terminal, bool colour);
    // Standard output, when it shows on the same terminal as these lines:
    // a line that would follow its unfinished line starts a line of its
    // own. Null, as at first, for none.
    void ShareTerminalWith(TrackedOutput* output) { shared = output; }

    // Forgets every problem counted and the source, keeping the stream.
    void Reset();

    // Names the file that places are reported in. `parsed` is the text the
    // parser parses, `original` the same bytes before the parse (it may be
    // shorter, or empty when unknown: places past it count in `parsed`).
    void SetSource(std::string file, const char* parsed, std::size_t parsed_size, std::string_view original);

    // Counts a problem of `kind`. True while it is to be shown: then its
    // lines follow (one Say of the kind's severity, any notes after it).
    bool Admit(Kind kind);

    // One line about the place `where` in the parsed text; about the file as
    // a whole when `where` is null.
    void Say(Severity severity, const char* where, std::string_view text);
    // A line of its own, such as the summary at the end of a run.
    void Line(const std::string& text) { Write(text + '\n'); }
    // One line about `file` as a whole.
    void SayAbout(std::string_view file, Severity severity, std::string_view text);
    // The source line that holds `where`, and a caret under its column.
    void ShowSource(const char* where);

    // Admits a problem found before the parse and holds its line back
    // until the reports reach its place, so that lines stay in document
    // order; false when it is past the cap.
    bool Defer(Kind kind, const char* where, std::string text);

    // `bytes` from the catalog as a line may quote them: control characters
    // escaped on a terminal, and cut short, with "...", past 80 bytes.
    std::string Quote(std::string_view bytes) const;

    // Writes the lines held back and, for each kind past its cap, one line
    // that says how many more there were.
    void Finish();

    // The parsed text, and the same bytes as they were before the parse.
    const char* Parsed() const { return parsed; }
    std::string_view Original() const { return original; }

    // Warnings counted, shown or not; whether any line was written.
    unsigned long Warnings() const;
    bool AnyReported() const { return reported; }

private:
    struct Held {
        const char* where;
        Kind kind;
        std::string text;
    };

    // Writes the held lines whose place comes before `where` (all of them
    // when `where` is null).
    void Release(const char* where);
    // "file:line:column" for `where`, or the file alone.
    std::string Location(const char* where);
    void Write(const std::string& line);

    std::ostream* out = nullptr;
    bool terminal = false;
    bool colour = false;
    TrackedOutput* shared = nullptr;
    bool reported = false;
    std::string file;
    const char* parsed = nullptr;
    std::size_t parsed_size = 0;
    std::string_view original;
    SourceCursor cursor;
    unsigned long counts[kKinds] = {};
    std::vector<Held> held;
};

#endif
