#include "catalog/CatalogDiagnostics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unistd.h>

#include <utf8proc.h>

#include "latex/PlaceholderTally.h"
#include "latex/RomanNumeral.h"
#include "loader/Diagnostics.h"
#include "text/Utf8.h"
#include "text/XmlSpace.h"

namespace {

const char* record_kind = "";
std::size_t record_number = 0;

// "PLANT 3".
std::string ThisRecord() { return std::string(record_kind) + ' ' + std::to_string(record_number); }

std::string Element(std::string_view name) { return '<' + Diagnostics::Process().Quote(name) + '>'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The edit distance between `a` and `b` with adjacent swaps, letters
// compared without case; anything past 2 counts as 3. Names that differ in
// length by more than 2 are that far apart at once, and three rows of the
// table are all it keeps, so each name costs a bounded time and no memory
// however many children a record has.
std::size_t Distance(std::string_view a, std::string_view b)
{
    constexpr std::size_t kLongest = 64;
    if (a.size() > b.size() + 2 || b.size() > a.size() + 2 || b.size() >= kLongest)
        return 3;
    std::array<std::size_t, kLongest> rows[3];
    std::size_t* before = rows[0].data();
    std::size_t* previous = rows[1].data();
    std::size_t* row = rows[2].data();
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = Upper(a[i - 1]) == Upper(b[j - 1]) ? 0 : 1;
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && Upper(a[i - 1]) == Upper(b[j - 2]) && Upper(a[i - 2]) == Upper(b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::size_t* const oldest = before;
        before = previous;
        previous = row;
        row = oldest;
    }
    return std::min<std::size_t>(previous[b.size()], 3);
}

constexpr std::size_t kMostFields = std::size(FieldTable::kPlant);

// A kind of record, by the name _CATALOG sorts it by, with its fields and
// their names, measured once: every child of every record is looked up.
struct RecordKind {
    std::string_view name;
    const FieldTable::Row* rows;
    std::size_t count;
    std::array<std::string_view, kMostFields> fields;
};

template <std::size_t N>
constexpr RecordKind KindOf(std::string_view name, const FieldTable::Row (&rows)[N])
{
    static_assert(N <= kMostFields, "no kind has more fields than a plant");
    RecordKind kind {name, rows, N, {}};
    for (std::size_t index = 0; index < N; ++index)
        kind.fields[index] = rows[index].element;
    return kind;
}

constexpr RecordKind kRecordKinds[] = {
    KindOf("PLANT", FieldTable::kPlant),
    KindOf("FOOD", FieldTable::kFood),
    KindOf("BOOK", FieldTable::kBook),
};

// The field of `kind` named `name`, as its index among the kind's fields;
// `kind.count` for none. Fields mostly stand in the order of the kind's
// fields: the field at `likely` is tried first.
std::size_t FieldIndex(const RecordKind& kind, std::string_view name, std::size_t likely = 0)
{
    if (likely < kind.count && name == kind.fields[likely])
        return likely;
    std::size_t index = 0;
    while (index < kind.count && name != kind.fields[index])
        ++index;
    return index;
}

// The kind of `node`, or null where it is no record.
const RecordKind* KindOfRecord(rapidxml::xml_node<char>* node)
{
    if (node->type() != rapidxml::node_element)
        return nullptr;
    const std::string_view name(node->name(), node->name_size());
    for (const RecordKind& kind : kRecordKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

// Marks in `found` which of the fields of `kind` the record holds, and, at
// kind.count, whether it holds any other element; returns that.
bool FindFields(rapidxml::xml_node<char>* record, const RecordKind& kind, bool (&found)[kMostFields + 1])
{
    std::fill(std::begin(found), std::end(found), false);
    std::size_t elements = 0;
    for (rapidxml::xml_node<char>* child = record->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            found[FieldIndex(kind, std::string_view(child->name(), child->name_size()), elements++)] = true;
    return found[kind.count];
}

// The number a day written as digits alone (with blanks around them) holds,
// as those digits without leading zeros: "0" for zeros alone, empty for a
// day that is not digits. However long, it is never read into an integer.
std::string_view DayNumber(std::string_view day)
{
    std::string_view digits = TrimXmlSpace(day);
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::string_view();
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

}  // namespace

const char* CatalogDiagnostics::Start(rapidxml::xml_node<char>* node)
{
    switch (node->type()) {
    case rapidxml::node_element: return node->name() - 1;
    case rapidxml::node_cdata: return node->value() - std::strlen("<![CDATA[");
    default: return node->value();
    }
}

void CatalogDiagnostics::StartRecord(const char* kind, std::size_t number)
{
    record_kind = kind;
    record_number = number;
}

rapidxml::xml_node<char>* CatalogDiagnostics::CloseName(rapidxml::xml_node<char>* record, std::string_view wanted,
    const FieldTable::Row* fields, std::size_t count)
{
    rapidxml::xml_node<char>* best = nullptr;
    std::size_t best_distance = 3;
    for (rapidxml::xml_node<char>* child = record->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view name(child->name(), child->name_size());
        const bool a_field = std::any_of(fields, fields + count, [&](const FieldTable::Row& field) {
            return name == field.element;
        });
        if (a_field)
            continue;
        // The same letters in another case come first of all.
        const std::size_t distance = Distance(name, wanted);
        const bool same_letters = distance == 0;
        if (same_letters)
            return child;
        if (distance < best_distance) {
            best = child;
            best_distance = distance;
        }
    }
    return best;
}

void CatalogDiagnostics::MissingField(rapidxml::xml_node<char>* record, const FieldTable::Row& field,
    const FieldTable::Row* fields, std::size_t count)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    if (!diagnostics.Admit(Diagnostics::kMissingField))
        return;
    // A field with a column label is a cell of the plant table.
    const bool in_table = field.header != nullptr;
    diagnostics.Say(Diagnostics::Severity::warning, Start(record),
        ThisRecord() + " has no " + field.element + (in_table ? "; its cell is left empty [" : "; its place is left empty [")
            + field.missing_message + "]");
    if (rapidxml::xml_node<char>* close = CloseName(record, field.element, fields, count))
        diagnostics.Say(Diagnostics::Severity::note, Start(close),
            "it has " + Element(std::string_view(close->name(), close->name_size())) + ": did you mean "
                + Element(field.element) + "?");
}

bool CatalogDiagnostics::HoldsUnprintedChild(rapidxml::xml_node<char>* record)
{
    const RecordKind* kind = KindOfRecord(record);
    bool found[kMostFields + 1];
    return kind && FindFields(record, *kind, found);
}

void CatalogDiagnostics::ReportUnprintedChildren(rapidxml::xml_node<char>* first)
{
    // One entry for each element name of each kind: where it first stands
    // unexplained (null while it has not), and in how many records.
    struct Unprinted {
        const char* first = nullptr;
        std::size_t records = 0;
        std::size_t last_record = 0;
    };
    std::unordered_map<std::string_view, Unprinted> unprinted[std::size(kRecordKinds)];
    std::size_t record_number = 0;
    for (rapidxml::xml_node<char>* record = first; record; record = record->next_sibling()) {
        const RecordKind* fields = KindOfRecord(record);
        if (!fields)
            continue;
        ++record_number;
        bool found[kMostFields + 1];
        if (!FindFields(record, *fields, found))
            continue;
        // The children that the notes about the missing fields name, as
        // MissingField finds them.
        rapidxml::xml_node<char>* explained[kMostFields] = {};
        for (std::size_t index = 0; index < fields->count; ++index)
            if (!found[index])
                explained[index] = CloseName(record, fields->fields[index], fields->rows, fields->count);
        const auto kind = static_cast<std::size_t>(fields - kRecordKinds);
        for (rapidxml::xml_node<char>* child = record->first_node(); child; child = child->next_sibling()) {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string_view name(child->name(), child->name_size());
            if (FieldIndex(*fields, name) != fields->count)
                continue;
            Unprinted& seen = unprinted[kind][name];
            if (seen.last_record != record_number) {
                seen.last_record = record_number;
                ++seen.records;
            }
            if (!seen.first && std::find(std::begin(explained), std::end(explained), child) == std::end(explained))
                seen.first = Start(child);
        }
    }
    // Held back in the order of their places, so that the first of them
    // are the ones shown when there are more than the cap: those are kept
    // in a heap whose top is the latest, and the others are only counted.
    struct Line {
        const char* where;
        std::size_t kind;
        std::string_view name;
        std::size_t records;
    };
    const auto earlier = [](const Line& a, const Line& b) { return a.where < b.where; };
    std::vector<Line> lines;
    std::size_t more = 0;
    for (std::size_t kind = 0; kind < std::size(kRecordKinds); ++kind) {
        for (const auto& [name, seen] : unprinted[kind]) {
            if (!seen.first)
                continue;
            lines.push_back({seen.first, kind, name, seen.records});
            std::push_heap(lines.begin(), lines.end(), earlier);
            if (lines.size() > Diagnostics::kShownPerKind) {
                std::pop_heap(lines.begin(), lines.end(), earlier);
                lines.pop_back();
                ++more;
            }
        }
    }
    std::sort_heap(lines.begin(), lines.end(), earlier);
    Diagnostics& diagnostics = Diagnostics::Process();
    for (const Line& line : lines)
        diagnostics.Defer(Diagnostics::kUnprinted, line.where,
            Element(line.name) + " in " + std::string(kRecordKinds[line.kind].name) + " is not printed ("
                + std::to_string(line.records) + (line.records == 1 ? " record has it)" : " records have it)"));
    // Past the cap a line is only counted: its text is never made.
    for (; more > 0; --more)
        diagnostics.Admit(Diagnostics::kUnprinted);
}

void CatalogDiagnostics::FieldGivenTwice(rapidxml::xml_node<char>* first)
{
    rapidxml::xml_node<char>* second = first->next_sibling(first->name(), first->name_size());
    Diagnostics& diagnostics = Diagnostics::Process();
    if (!second || !diagnostics.Admit(Diagnostics::kDuplicateField))
        return;
    const std::string_view name(first->name(), first->name_size());
    diagnostics.Say(Diagnostics::Severity::warning, Start(second),
        ThisRecord() + " has " + Element(name) + " twice; this one is left out");
    diagnostics.Say(Diagnostics::Severity::note, Start(first), "the first, which is used, is here");
}

void CatalogDiagnostics::NotARecord(rapidxml::xml_node<char>* child)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    if (!diagnostics.Admit(Diagnostics::kUnknownChild))
        return;
    const char* where;
    std::string what;
    if (child->type() == rapidxml::node_element) {
        where = Start(child);
        what = Element(std::string_view(child->name(), child->name_size()))
            + " is not a record: a child of <CATALOG> is <PLANT>, <FOOD> or <BOOK> (upper case)";
    } else if (child->type() == rapidxml::node_cdata) {
        where = Start(child);
        what = "a CDATA section directly in <CATALOG> is no record";
    } else {
        // The place of the text's first character that is not blank.
        // The text is read as saved: the parse has changed it in place. A
        // line of it is quoted, cut short anyway past kQuoted bytes.
        constexpr std::size_t kQuoted = 1024;
        where = Start(child);
        const std::string saved = diagnostics.SavedFrom(where, kQuoted);
        std::size_t at = 0;
        while (at < saved.size() && IsXmlSpace(saved[at]))
            ++at;
        where += at;
        std::size_t end = at;
        while (end < saved.size() && saved[end] != '<' && saved[end] != '\n' && saved[end] != '\r')
            ++end;
        what = "text directly in <CATALOG> is no record: \""
            + diagnostics.Quote(std::string_view(saved).substr(at, end - at)) + "\"";
    }
    diagnostics.Say(Diagnostics::Severity::warning, where, what + "; it is left out [unknown type]");
}

void CatalogDiagnostics::DateNotYearDayMonth(rapidxml::xml_node<char>* date, int hyphens, std::string_view year,
    std::string_view day, std::string_view month, std::string_view left_out)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    std::string problem;
    const auto add = [&problem](const std::string& more) { problem += (problem.empty() ? "" : " and ") + more; };
    // The date as it was likely meant, its parts as written put in the
    // order YEAR-DAY-MONTH; empty where there is none.
    std::string meant;
    const auto in_order = [&diagnostics](std::string_view y, std::string_view d, std::string_view m) {
        return diagnostics.Quote(y) + "-" + diagnostics.Quote(d) + "-" + diagnostics.Quote(m);
    };
    if (hyphens == 0) {
        problem = "it has no hyphen";
    } else if (hyphens == 1) {
        problem = "it has one hyphen only";
    } else {
        if (RomanNumeral::WholeNumber(month, RomanNumeral::kLargestMonth) == 0) {
            add("\"" + diagnostics.Quote(month) + "\" is no month");
            constexpr unsigned kLargestDay = 31;
            const bool last_is_year = RomanNumeral::WholeNumber(month, 9999) >= 1000;
            if (RomanNumeral::WholeNumber(month, kLargestDay) > RomanNumeral::kLargestMonth
                && RomanNumeral::WholeNumber(day, RomanNumeral::kLargestMonth) > 0) {
                // Written YEAR-MONTH-DAY: a day for a month, a month for a day.
                meant = in_order(year, month, day);
            } else if (last_is_year && RomanNumeral::WholeNumber(year, kLargestDay) > 0
                && RomanNumeral::WholeNumber(day, RomanNumeral::kLargestMonth) > 0) {
                // Written DAY-MONTH-YEAR, as most of Europe writes a date.
                meant = in_order(month, year, day);
            } else if (last_is_year && RomanNumeral::WholeNumber(year, RomanNumeral::kLargestMonth) > 0
                && RomanNumeral::WholeNumber(day, kLargestDay) > RomanNumeral::kLargestMonth) {
                // Written MONTH-DAY-YEAR: the day alone cannot be a month.
                meant = in_order(month, day, year);
            }
        }
        if (const std::string_view number = DayNumber(day);
            number == "0" || number.size() > 2 || (number.size() == 2 && number > "31"))
            add("no month has a day " + diagnostics.Quote(number));
        if (!left_out.empty())
            add("\"" + diagnostics.Quote(left_out) + "\" after the month is left out");
        if (problem.empty())
            return;
    }
    if (!diagnostics.Admit(Diagnostics::kDate))
        return;
    std::string text = ThisRecord() + " has DATE \""
        + diagnostics.Quote(std::string_view(date->value(), date->value_size())) + "\": " + problem
        + "; dates are written YEAR-DAY-MONTH, such as 2015-24-12";
    if (hyphens < 2)
        text += std::string(" [date error ") + (hyphens == 0 ? "1" : "2") + "]";
    diagnostics.Say(Diagnostics::Severity::warning, Start(date), text);
    if (!meant.empty())
        diagnostics.Say(Diagnostics::Severity::note, Start(date), "did you mean " + meant + "?");
}

namespace {

// What a LuaLaTeX run needs beyond pdflatex's packages: a file each
// installs, and for LuaLaTeX itself the program on PATH too (texlive-latex-base
// installs the program without the font loader it needs).
struct Needed {
    const char* package;
    const char* file;
    bool program;
};
constexpr Needed kLuaPackages[] = {
    {"texlive-luatex", "/usr/share/texlive/texmf-dist/tex/luatex/luaotfload/luaotfload.sty", true},
    {"fonts-noto-core", "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf", false},
    {"fonts-noto-cjk", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", false},
    {"fonts-symbola", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", false},
};

bool LuaLatexOnPath()
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (true) {
        const std::size_t colon = rest.find(':');
        std::string directory(rest.substr(0, colon));
        if (directory.empty())
            directory = ".";
        if (access((directory + "/lualatex").c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos)
            return false;
        rest.remove_prefix(colon + 1);
    }
}

// The packages LuaLaTeX lacks here, separated by commas; empty when none.
std::string MissingLuaPackages()
{
    std::string missing;
    for (const Needed& needed : kLuaPackages) {
        const bool present = access(needed.file, R_OK) == 0 && (!needed.program || LuaLatexOnPath());
        if (!present)
            missing.append(missing.empty() ? "" : ", ").append(needed.package);
    }
    return missing;
}

// "김 U+AE40, 치 U+CE58, ...": each character as itself where it is a
// letter, a digit, a mark of punctuation or a symbol (quoted as diagnostics
// quote the catalog), by its code alone where it would print nothing or
// change the line (a format or a control character).
std::string Named(const PlaceholderTally::Found& found)
{
    std::string named;
    for (std::size_t k = 0; k < found.shown_count; ++k) {
        const char32_t code = found.shown[k];
        if (k > 0)
            named += ", ";
        const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
        const bool visible = category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_SO
            && category != UTF8PROC_CATEGORY_MN && category != UTF8PROC_CATEGORY_ME;
        if (visible) {
            char bytes[4];
            named += Diagnostics::Process().Quote(std::string_view(bytes, Utf8::Encode(code, bytes))) + ' ';
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
        named += hex;
    }
    if (found.more)
        named += ", ...";
    return named;
}

std::string Values(std::uint64_t values)
{
    return std::to_string(values) + (values == 1 ? " value holds" : " values hold");
}

}  // namespace

void CatalogDiagnostics::ReportPlaceholders()
{
    Diagnostics& diagnostics = Diagnostics::Process();
    const PlaceholderTally::Found& lua = PlaceholderTally::Of(PlaceholderTally::Kind::lua_prints);
    if (lua.values > 0 && diagnostics.Admit(Diagnostics::kPlaceholders)) {
        const std::string missing = MissingLuaPackages();
        diagnostics.Say(Diagnostics::Severity::warning, lua.where,
            Values(lua.values) + " characters pdflatex cannot print (" + Named(lua) + "); catalog2pdf prints them with "
                + (missing.empty() ? "LuaLaTeX" : "LuaLaTeX once these packages are installed: " + missing));
    }
    const PlaceholderTally::Found& none = PlaceholderTally::Of(PlaceholderTally::Kind::no_font);
    if (none.values > 0 && diagnostics.Admit(Diagnostics::kPlaceholders)) {
        diagnostics.Say(Diagnostics::Severity::warning, none.where,
            Values(none.values) + " characters that no font of the document has (" + Named(none)
                + "); they print as placeholders under LuaLaTeX too");
    }
}
