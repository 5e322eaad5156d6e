#ifndef LOADER_DIAGNOSTICS_H
#define LOADER_DIAGNOSTICS_H

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "loader/EntityExpansion.h"
#include "loader/SavedText.h"
#include "loader/SourceCursor.h"
#include "loader/TrackedOutput.h"

// Where the run explains its problems: standard error, one line each, as
// compilers write them, so that editors and terminals can follow them:
//
//     SampleTest.xml:12:5: warning: PLANT 3 has no COMMON; ...
//     SampleTest.xml:14:7: note: it has <COMMON>: did you mean <COMMON>?
//
// Places are pointers into the text the parser parses. Their lines and
// columns are those of the file as saved, whatever the loader did to the
// text: a place in an entity's expansion is its reference, which a note
// after the line names, and a place in a decoded text counts the
// characters of the file. One cursor over the saved text moves forward
// with the reports.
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
        kUnprinted,  // a child of records that is none of their kind's fields
        kDate,  // a DATE that is not year-day-month
        kTopLevel,  // an element after the root
        kMarkup,  // a closing tag that names another element
        kPlaceholders,  // characters the document prints as placeholders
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
    // Standard output, when it ends in the same terminal, pipe or file as
    // these lines: a line that would follow its unfinished line starts a
    // line of its own. Null, as at first, for none.
    void ShareStreamWith(TrackedOutput* output) { shared = output; }

    // Forgets every problem counted and the source, keeping the stream.
    void Reset();

    // Names the file that places are reported in. `parsed` is the text the
    // parser parses; `saved` is the file's text as saved, in UTF-8, with
    // the `placeholders` its decoding wrote (null for none), and
    // `expansion`, where given, the entity expansion that made the one from
    // the other.
    void SetSource(std::string file, const char* parsed, std::size_t parsed_size, SavedText saved,
        const EntityExpansion* expansion = nullptr,
        const std::vector<SourceCursor::PlaceholderRun>* placeholders = nullptr);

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
    // With `also`, the line reads `text`, the line and column of `also`,
    // then `text_after`.
    bool Defer(Kind kind, const char* where, std::string text, const char* also = nullptr,
        std::string text_after = std::string());

    // "line:column" of `where`.
    std::string PlaceOf(const char* where);

    // `bytes` from the catalog as a line may quote them: control characters
    // escaped on a terminal, and cut short, with "...", past 80 bytes.
    std::string Quote(std::string_view bytes) const;

    // Writes the lines held back and, for each kind past its cap, one line
    // that says how many more there were.
    void Finish();

    // The parsed text, and how long the saved text is.
    const char* Parsed() const { return parsed; }
    std::size_t ParsedSize() const { return parsed_size; }
    std::size_t SavedSize() const { return saved.Size(); }
    // Up to `length` bytes of the saved text from the place `where`; within
    // an entity's expansion, which the saved text does not hold, of the
    // expanded text as the parse left it, up to the first NUL byte there.
    std::string SavedFrom(const char* where, std::size_t length);
    // The offset in the saved text of `where`, a place in the parsed text.
    std::size_t SavedOffset(const char* where) const;

    // Warnings counted, shown or not; whether any line was written.
    unsigned long Warnings() const;
    bool AnyReported() const { return reported; }

private:
    struct Held {
        const char* where;
        Kind kind;
        std::string text;
        const char* also;
        std::string text_after;
    };

    // Writes the held lines whose place comes before `where` (all of them
    // when `where` is null).
    void Release(const char* where);
    // "file:line:column" for `where`, or the file alone.
    std::string Location(const char* where);
    // The entity whose expansion holds `where`, or null.
    const EntityExpansion::Entity* ExpandedAt(const char* where) const;
    // After a line about `where`: a note naming the entity, where `where`
    // is in an expansion, whose reference the line's place is.
    void NameExpansion(const char* where);
    void Write(const std::string& line);

    std::ostream* out = nullptr;
    bool terminal = false;
    bool colour = false;
    TrackedOutput* shared = nullptr;
    bool reported = false;
    std::string file;
    const char* parsed = nullptr;
    std::size_t parsed_size = 0;
    SavedText saved;
    const EntityExpansion* expansion = nullptr;
    SourceCursor cursor;
    unsigned long counts[kKinds] = {};
    std::vector<Held> held;
};

#endif
