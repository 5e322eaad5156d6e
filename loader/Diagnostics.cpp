#include "loader/Diagnostics.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <sstream>
#include <utility>

#include <utf8proc.h>

#include "loader/EchoedInput.h"
#include "text/Utf8.h"

namespace {

struct KindFacts {
    Diagnostics::Severity severity;
    const char* plural;  // what the line about the ones not shown calls them
};

// Indexed by Diagnostics::Kind.
constexpr KindFacts kKindFacts[Diagnostics::kKinds] = {
    {Diagnostics::Severity::error, "errors reading the catalog"},
    {Diagnostics::Severity::error, "parse errors"},
    {Diagnostics::Severity::error, "errors about the root"},
    {Diagnostics::Severity::warning, "warnings about the encoding"},
    {Diagnostics::Severity::warning, "undeclared entities"},
    {Diagnostics::Severity::warning, "children of CATALOG that are no record"},
    {Diagnostics::Severity::warning, "missing fields"},
    {Diagnostics::Severity::warning, "fields given twice"},
    {Diagnostics::Severity::warning, "elements in records that are not printed"},
    {Diagnostics::Severity::warning, "dates not in the order YEAR-DAY-MONTH"},
    {Diagnostics::Severity::warning, "elements after the root"},
    {Diagnostics::Severity::warning, "closing tags that name another element"},
    {Diagnostics::Severity::warning, "warnings about placeholders"},
    {Diagnostics::Severity::error, "errors writing wynik.tex"},
};

// Indexed by Diagnostics::Severity: its word, and its colour on a terminal.
constexpr struct {
    const char* name;
    const char* colour;
} kSeverities[] = {
    {"error", "\x1b[1;31m"},
    {"warning", "\x1b[1;35m"},
    {"note", "\x1b[1;36m"},
};

constexpr std::size_t kQuotedBytes = 80;

// The columns `code` takes on a terminal: two for the wide and full-width
// characters of East Asian scripts, none for a combining mark or a
// zero-width character, one for the rest. A control character keeps the
// one column it has always been given.
std::size_t TerminalColumns(char32_t code)
{
    const auto point = static_cast<utf8proc_int32_t>(code);
    if (utf8proc_category(point) == UTF8PROC_CATEGORY_CC)
        return 1;
    return static_cast<std::size_t>(utf8proc_charwidth(point));
}

}  // namespace

Diagnostics& Diagnostics::Process()
{
    static Diagnostics diagnostics;
    if (!diagnostics.out)
        diagnostics.out = &std::cerr;
    return diagnostics;
}

void Diagnostics::SetStream(std::ostream* stream, bool to_terminal, bool coloured)
{
    out = stream;
    terminal = to_terminal;
    colour = coloured;
}

void Diagnostics::Reset()
{
    reported = false;
    file.clear();
    parsed = nullptr;
    parsed_size = 0;
    saved = SavedText();
    expansion = nullptr;
    cursor.Reset(nullptr);
    std::fill(std::begin(counts), std::end(counts), 0ul);
    held.clear();
}

void Diagnostics::SetSource(std::string name, const char* text, std::size_t size, SavedText saved_text,
    const EntityExpansion* expanded, const std::vector<SourceCursor::PlaceholderRun>* placeholders)
{
    file = std::move(name);
    parsed = text;
    parsed_size = size;
    saved = std::move(saved_text);
    expansion = expanded;
    cursor.Reset(&saved, placeholders);
}

std::size_t Diagnostics::SavedOffset(const char* where) const
{
    const auto offset = static_cast<std::size_t>(where - parsed);
    return expansion ? expansion->SourceOffset(offset) : offset;
}

std::string Diagnostics::SavedFrom(const char* where, std::size_t length)
{
    if (!where || !parsed || where < parsed || where > parsed + parsed_size)
        return std::string();
    if (ExpandedAt(where)) {
        const std::size_t left = static_cast<std::size_t>(parsed + parsed_size - where);
        const char* end = static_cast<const char*>(std::memchr(where, '\0', std::min(length, left)));
        return std::string(where, end ? end : where + std::min(length, left));
    }
    return std::string(saved.Window(SavedOffset(where), length));
}

const EntityExpansion::Entity* Diagnostics::ExpandedAt(const char* where) const
{
    if (!expansion || !where || !parsed || where < parsed || where > parsed + parsed_size)
        return nullptr;
    return expansion->ExpandedAt(static_cast<std::size_t>(where - parsed));
}

void Diagnostics::NameExpansion(const char* where)
{
    const EntityExpansion::Entity* entity = ExpandedAt(where);
    if (entity)
        SayAbout(Location(where), Severity::note,
            "it stands in the text of the entity &" + Quote(entity->name) + ";, referred to here");
}

std::string Diagnostics::PlaceOf(const char* where)
{
    const SourceCursor::Place place = cursor.MoveTo(SavedOffset(where));
    return std::to_string(place.line) + ':' + std::to_string(place.column);
}

bool Diagnostics::Admit(Kind kind) { return ++counts[kind] <= kShownPerKind; }

unsigned long Diagnostics::Warnings() const
{
    unsigned long warnings = 0;
    for (int kind = 0; kind < kKinds; ++kind)
        if (kKindFacts[kind].severity == Severity::warning)
            warnings += counts[kind];
    return warnings;
}

std::string Diagnostics::Quote(std::string_view bytes) const
{
    std::size_t end = 0;
    while (end < bytes.size() && end < kQuotedBytes)
        end += Utf8::CharacterBytes(bytes, end);
    std::ostringstream quoted;
    EchoedInput::Write(quoted, bytes.substr(0, end), terminal);
    if (end < bytes.size())
        quoted << "...";
    return quoted.str();
}

std::string Diagnostics::Location(const char* where)
{
    std::string location = file;
    if (where && parsed && where >= parsed && where <= parsed + parsed_size)
        location += ':' + PlaceOf(where);
    return location;
}

void Diagnostics::Write(const std::string& line)
{
    reported = true;
    // One write for each line: a closed or broken standard error only
    // leaves the stream failed, and the run goes on.
    if (out) {
        // Standard output has written its unfinished line already, as
        // standard error is tied to it: the line starts one of its own.
        if (shared && shared->LineOpen()) {
            shared->LineEnded();
            const std::string own = '\n' + line;
            out->write(own.data(), static_cast<std::streamsize>(own.size()));
        } else {
            out->write(line.data(), static_cast<std::streamsize>(line.size()));
        }
        out->flush();
    }
}

void Diagnostics::SayAbout(std::string_view name, Severity severity, std::string_view text)
{
    std::string line(name);
    line += ": ";
    const auto& facts = kSeverities[static_cast<int>(severity)];
    if (colour)
        line += facts.colour;
    line += facts.name;
    if (colour)
        line += "\x1b[0m";
    line += ": ";
    line += text;
    line += '\n';
    Write(line);
}

void Diagnostics::Say(Severity severity, const char* where, std::string_view text)
{
    if (severity != Severity::note)
        Release(where);
    SayAbout(Location(where), severity, text);
    if (severity != Severity::note)
        NameExpansion(where);
}

void Diagnostics::ShowSource(const char* where)
{
    if (!where || !parsed || where < parsed || where > parsed + parsed_size)
        return;
    std::size_t offset = SavedOffset(where);
    cursor.MoveTo(offset);
    offset = std::min(offset, saved.Size());
    // A long line is shown around the place only: what the cursor found of
    // its start, and its end, looked for no further than that.
    constexpr std::size_t kAround = 60;
    const std::size_t line_start = cursor.LineStart();
    const bool cut_before = offset > line_start + kAround;
    const std::size_t from = cut_before ? offset - kAround : line_start;
    const std::string around(saved.Window(from, offset - from + kAround + 1));
    const std::size_t place = offset - from;
    std::size_t start = 0;
    if (cut_before)
        while (start < place && (static_cast<unsigned char>(around[start]) & 0xC0) == 0x80)
            ++start;
    std::size_t end = place;
    while (end < around.size() && around[end] != '\n' && around[end] != '\r')
        ++end;
    const bool cut_after = end > place + kAround;
    if (cut_after) {
        end = place + kAround;
        while (end > place && (static_cast<unsigned char>(around[end]) & 0xC0) == 0x80)
            --end;
    }
    std::ostringstream shown;
    shown << (cut_before ? "..." : "");
    EchoedInput::Write(shown, std::string_view(around).substr(start, end - start), terminal);
    shown << (cut_after ? "..." : "") << '\n';
    // The caret stands under the place: a tab where the line has one, and
    // for every other character shown as many blanks as the columns it
    // takes on a terminal.
    std::string caret(cut_before ? 3 : 0, ' ');
    for (std::size_t i = start; i < place && i < around.size();) {
        char32_t code = 0xFFFD;
        const std::size_t size = Utf8::Decode(around, i, code);
        if (around[i] == '\t')
            caret += '\t';
        else
            caret.append(size == 0 ? 1 : TerminalColumns(code), ' ');
        i += size == 0 ? 1 : size;
    }
    shown << caret << "^\n";
    Write(shown.str());
}

bool Diagnostics::Defer(Kind kind, const char* where, std::string text, const char* also, std::string text_after)
{
    if (!Admit(kind))
        return false;
    Held line {where, kind, std::move(text), also, std::move(text_after)};
    auto at = std::upper_bound(
        held.begin(), held.end(), where, [](const char* place, const Held& h) { return place < h.where; });
    held.insert(at, std::move(line));
    return true;
}

void Diagnostics::Release(const char* where)
{
    std::size_t released = 0;
    while (released < held.size() && (!where || held[released].where <= where)) {
        const Held& line = held[released++];
        // The other place comes first in the text: the cursor goes there,
        // then on to the line's own place.
        const std::string text = line.also ? line.text + PlaceOf(line.also) + line.text_after : line.text;
        SayAbout(Location(line.where), kKindFacts[line.kind].severity, text);
        NameExpansion(line.where);
    }
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(released));
}

void Diagnostics::Finish()
{
    Release(nullptr);
    for (int kind = 0; kind < kKinds; ++kind) {
        if (counts[kind] > kShownPerKind)
            SayAbout(file, Severity::note,
                std::to_string(counts[kind] - kShownPerKind) + " more " + kKindFacts[kind].plural + " not shown");
    }
}
