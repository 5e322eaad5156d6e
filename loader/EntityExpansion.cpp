#include "loader/EntityExpansion.h"

#include <algorithm>
#include <cstring>

#include "loader/DoctypeDeclaration.h"
#include "text/XmlSpace.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool At(std::string_view text, std::size_t at, std::string_view word) { return text.compare(at, word.size(), word) == 0; }

// Past the first `end` at or after `at`; the end of the text without one.
std::size_t PastOrEnd(std::string_view text, std::size_t at, std::string_view end)
{
    const std::size_t found = text.find(end, at);
    return found == kNone ? text.size() : found + end.size();
}

// Past the next ">" at or after `at` that is not inside quotes.
std::size_t PastClosingBracket(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] != '>') {
        if (text[at] == '"' || text[at] == '\'') {
            const std::size_t close = text.find(text[at], at + 1);
            if (close == kNone)
                return text.size();
            at = close;
        }
        ++at;
    }
    return std::min(at + 1, text.size());
}

std::size_t SkipSpace(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsXmlSpace(text[at]))
        ++at;
    return at;
}

// Past the markup that begins with the "<" at `at` in element content: a
// comment, a CDATA section, a processing instruction, another declaration,
// or a tag, whose quoted attribute values may hold ">".
std::size_t PastMarkup(std::string_view text, std::size_t at)
{
    if (At(text, at, "<!--"))
        return PastOrEnd(text, at + 4, "-->");
    if (At(text, at, "<![CDATA["))
        return PastOrEnd(text, at + 9, "]]>");
    if (At(text, at, "<?"))
        return PastOrEnd(text, at + 2, "?>");
    return PastClosingBracket(text, at + 1);
}

// A name as it stands in a declaration: up to a blank, a quote or ">".
std::size_t NameEnd(std::string_view text, std::size_t at)
{
    while (at < text.size() && !IsXmlSpace(text[at]) && text[at] != '"' && text[at] != '\'' && text[at] != '>')
        ++at;
    return at;
}

// What expansion says when it refuses, with the bounds of the header.
constexpr const char* kLoopMessage = "entity &";
constexpr const char* kLoopMessageEnd = "; refers to itself";
constexpr const char* kDepthMessage = "entities nested deeper than 40 levels";
constexpr const char* kSizeMessage = "entities expand to more than 5 times the catalog's size plus 1 MiB";
static_assert(EntityExpansion::kMaxDepth == 40 && EntityExpansion::kGrowth == 5
        && EntityExpansion::kSlack == std::size_t(1) << 20,
    "the messages name the bounds");

// The code of the character reference ("&#60;", "&#x3C;") at `at` and its
// length; false when none stands there. Codes past U+10FFFF read as
// 0x110000.
bool ReadCharacterReference(std::string_view text, std::size_t at, unsigned long& code, std::size_t& length)
{
    std::size_t p = at + 2;
    if (!At(text, at, "&#"))
        return false;
    const bool hexadecimal = p < text.size() && text[p] == 'x';
    if (hexadecimal)
        ++p;
    const std::size_t digits = p;
    code = 0;
    for (; p < text.size(); ++p) {
        const char c = text[p];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hexadecimal && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hexadecimal && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        code = std::min(code * (hexadecimal ? 16 : 10) + static_cast<unsigned long>(digit), 0x110000ul);
    }
    if (p == digits || p >= text.size() || text[p] != ';')
        return false;
    length = p + 1 - at;
    return true;
}

// An entity's replacement text, from its value as declared: as in XML, a
// character reference in the value is replaced when the entity is
// declared, so that "&#60;" is the "<" of markup and "&#38;" the "&" of a
// reference once the text is expanded. The references to other characters
// stay for the parser, which reads them as the same characters.
std::string ReplacementText(std::string_view value)
{
    std::string text;
    text.reserve(value.size());
    std::size_t copied = 0;
    for (std::size_t at = value.find("&#"); at != kNone; at = value.find("&#", at + 1)) {
        unsigned long code;
        std::size_t length;
        if (!ReadCharacterReference(value, at, code, length) || (code != '<' && code != '&'))
            continue;
        text.append(value.substr(copied, at - copied)).push_back(static_cast<char>(code));
        copied = at + length;
        at = copied - 1;
    }
    return text.append(value.substr(copied));
}

bool IsPredefined(std::string_view name)
{
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

}  // namespace

void EntityExpansion::ReadDeclarations(const char* text, std::size_t size)
{
    const std::string_view all(text, size);
    std::size_t at = At(all, 0, "\xEF\xBB\xBF") ? 3 : 0;
    // The prolog: blanks, the XML declaration, comments and processing
    // instructions may come before the document type declaration.
    for (;;) {
        at = SkipSpace(all, at);
        if (At(all, at, "<?"))
            at = PastOrEnd(all, at + 2, "?>");
        else if (At(all, at, "<!--"))
            at = PastOrEnd(all, at + 4, "-->");
        else
            break;
    }
    if (!At(all, at, "<!DOCTYPE") || at + 9 >= all.size() || !IsXmlSpace(all[at + 9]))
        return;
    // The root's name and an external identifier, whose quoted parts may
    // hold "[" or ">", come before the internal subset.
    at += 9;
    while (at < all.size() && all[at] != '[' && all[at] != '>') {
        if (all[at] == '"' || all[at] == '\'') {
            const std::size_t close = all.find(all[at], at + 1);
            if (close == kNone)
                return;
            at = close;
        }
        ++at;
    }
    if (at >= all.size() || all[at] == '>')
        return;
    // The subset ends at its first "]" outside literals, comments and
    // processing instructions, and the declaration at the ">" after it,
    // where the parser begins too; the declarations are read up to there.
    const char* const subset_end = DoctypeDeclaration::SubsetEnd(all.data() + at + 1);
    const char* const doctype_end = subset_end ? DoctypeDeclaration::End(subset_end + 1) : nullptr;
    if (!doctype_end)
        return;
    const std::string_view subset = all.substr(0, static_cast<std::size_t>(subset_end - all.data()));
    std::vector<Entity> entities;
    for (++at;;) {
        at = SkipSpace(subset, at);
        if (at >= subset.size())
            break;
        if (At(subset, at, "<!--")) {
            at = PastOrEnd(subset, at + 4, "-->");
        } else if (At(subset, at, "<?")) {
            at = PastOrEnd(subset, at + 2, "?>");
        } else if (At(subset, at, "<!ENTITY") && at + 8 < subset.size() && IsXmlSpace(subset[at + 8])) {
            std::size_t p = SkipSpace(subset, at + 8);
            const bool parameter = p < subset.size() && subset[p] == '%';
            if (parameter)
                p = SkipSpace(subset, p + 1);
            const std::size_t name_end = NameEnd(subset, p);
            Entity entity {std::string(subset.substr(p, name_end - p)), std::string(), Kind::external};
            p = SkipSpace(subset, name_end);
            if (p < subset.size() && (subset[p] == '"' || subset[p] == '\'')) {
                const std::size_t close = subset.find(subset[p], p + 1);
                if (close == kNone)
                    return;
                entity.text = ReplacementText(subset.substr(p + 1, close - p - 1));
                entity.kind = Kind::internal;
            }
            if (parameter)
                entity.kind = Kind::parameter;
            if (!entity.name.empty())
                entities.push_back(std::move(entity));
            at = PastClosingBracket(subset, p);
        } else if (At(subset, at, "<!")) {
            at = PastClosingBracket(subset, at + 2);
        } else if (subset[at] == '%') {
            // A parameter entity reference: never expanded.
            at = PastOrEnd(subset, at, ";");
        } else {
            // Not a subset the parser would read either: nothing is taken
            // from it.
            return;
        }
    }
    body = static_cast<std::size_t>(doctype_end - all.data());
    declared = std::move(entities);
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const Entity& entity = declared[i];
        // The first declaration of a name counts, whatever its kind; the
        // predefined entities keep their meaning. One set of the names
        // seen keeps this linear in the number of declarations.
        if (entity.kind == Kind::parameter || IsPredefined(entity.name))
            continue;
        if (first_declarations.emplace(entity.name, i).second && entity.kind == Kind::internal)
            expanded_names.emplace(entity.name, i);
    }
}

bool EntityExpansion::FindReference(std::string_view text, std::size_t at, std::size_t& index, std::size_t& length) const
{
    std::size_t end = at + 1;
    while (end < text.size() && text[end] != ';' && text[end] != '&' && text[end] != '<' && !IsXmlSpace(text[end]))
        ++end;
    if (end >= text.size() || text[end] != ';' || end == at + 1)
        return false;
    const auto found = expanded_names.find(text.substr(at + 1, end - at - 1));
    if (found == expanded_names.end())
        return false;
    index = found->second;
    length = end + 1 - at;
    return true;
}

bool EntityExpansion::ExpandEntity(std::size_t index, int depth)
{
    if (depth > kMaxDepth) {
        error = kDepthMessage;
        return false;
    }
    if (states[index] == State::expanded) {
        if (depth + heights[index] - 1 > kMaxDepth) {
            error = kDepthMessage;
            return false;
        }
        return true;
    }
    if (states[index] == State::expanding) {
        error = kLoopMessage + declared[index].name + kLoopMessageEnd;
        return false;
    }
    states[index] = State::expanding;
    const std::string_view text = declared[index].text;
    std::string expansion;
    int height = 1;
    std::size_t copied = 0;
    // References in the text's own markup (attribute values, comments,
    // CDATA sections, processing instructions) stay as written, as they do
    // in the catalog's.
    for (std::size_t at = 0; (at = text.find_first_of("<&", at)) != kNone;) {
        if (text[at] == '<') {
            at = PastMarkup(text, at);
            continue;
        }
        std::size_t child;
        std::size_t length;
        if (!FindReference(text, at, child, length)) {
            ++at;
            continue;
        }
        if (!ExpandEntity(child, depth + 1))
            return false;
        height = std::max(height, 1 + heights[child]);
        expansion.append(text.substr(copied, at - copied)).append(expansions[child]);
        copied = at += length;
        if (cached + expansion.size() > limit) {
            error = kSizeMessage;
            return false;
        }
    }
    expansion.append(text.substr(copied));
    cached += expansion.size();
    states[index] = State::expanded;
    heights[index] = height;
    expansions[index] = std::move(expansion);
    return true;
}

bool EntityExpansion::Expand(const char* text, std::size_t size, TextBuffer& out)
{
    limit = kGrowth * size + kSlack;
    cached = 0;
    states.assign(declared.size(), State::unexpanded);
    expansions.assign(declared.size(), std::string());
    heights.assign(declared.size(), 0);
    expanded_sizes.assign(declared.size(), 0);
    substitutions.clear();
    out.clear();
    out.reserve(size + 1);
    const std::string_view all(text, size);
    std::size_t copied = 0;
    for (std::size_t at = body; (at = all.find_first_of("<&", at)) != kNone;) {
        if (all[at] == '<') {
            at = PastMarkup(all, at);
            continue;
        }
        std::size_t index;
        std::size_t length;
        if (!FindReference(all, at, index, length)) {
            ++at;
            continue;
        }
        error_at = at;
        if (!ExpandEntity(index, 1))
            return false;
        const std::string& expansion = expansions[index];
        if (out.size() + (at - copied) + expansion.size() > limit) {
            error = kSizeMessage;
            return false;
        }
        out.insert(out.end(), text + copied, text + at);
        expanded_sizes[index] = expansion.size();
        AddSubstitution(out.size(), at, index);
        out.insert(out.end(), expansion.begin(), expansion.end());
        copied = at += length;
    }
    out.insert(out.end(), text + copied, text + size);
    // The text after the last reference may carry it over the bound too.
    if (out.size() > limit) {
        error = kSizeMessage;
        return false;
    }
    out.push_back('\0');
    // What only the expansion needed goes now.
    expansions = std::vector<std::string>();
    return true;
}

void EntityExpansion::AddSubstitution(std::size_t out, std::size_t source, std::size_t entity)
{
    if (!substitutions.empty()) {
        Substitution& last = substitutions.back();
        if (last.entity == entity && last.count < UINT32_MAX
            && (last.count == 1 || source == last.source + last.count * last.step)) {
            last.step = last.count == 1 ? source - last.source : last.step;
            ++last.count;
            return;
        }
    }
    substitutions.push_back({out, source, 0, static_cast<std::uint32_t>(entity), 1});
}

bool EntityExpansion::ReferenceBefore(
    std::size_t offset, std::uint32_t& entity, std::size_t& source, std::size_t& out) const
{
    const auto after = std::upper_bound(substitutions.begin(), substitutions.end(), offset,
        [](std::size_t value, const Substitution& substitution) { return value < substitution.out; });
    if (after == substitutions.begin())
        return false;
    const Substitution& run = *(after - 1);
    const std::size_t out_size = expanded_sizes[run.entity];
    const std::size_t source_size = ReferenceSize(run.entity);
    // The last reference of the run whose expansion starts at or before
    // the offset: all of them where the expansions are empty and adjacent.
    const std::size_t out_step = run.count > 1 ? out_size + (run.step - source_size) : 0;
    const std::size_t k
        = out_step == 0 ? run.count - 1 : std::min<std::size_t>((offset - run.out) / out_step, run.count - 1);
    entity = run.entity;
    out = run.out + k * out_step;
    source = run.source + k * run.step;
    return true;
}

std::size_t EntityExpansion::SourceOffset(std::size_t offset) const
{
    std::uint32_t entity;
    std::size_t source, out;
    if (!ReferenceBefore(offset, entity, source, out))
        return offset;
    const std::size_t out_size = expanded_sizes[entity];
    if (offset < out + out_size)
        return source;
    return source + ReferenceSize(entity) + (offset - out - out_size);
}

const EntityExpansion::Entity* EntityExpansion::ExpandedAt(std::size_t offset) const
{
    std::uint32_t entity;
    std::size_t source, out;
    if (!ReferenceBefore(offset, entity, source, out))
        return nullptr;
    return offset < out + expanded_sizes[entity] ? &declared[entity] : nullptr;
}

const EntityExpansion::Entity* EntityExpansion::Find(std::string_view name) const
{
    const auto found = first_declarations.find(name);
    return found == first_declarations.end() ? nullptr : &declared[found->second];
}

std::size_t EntityExpansion::ExpandedOffset(std::size_t offset) const
{
    const auto after = std::upper_bound(substitutions.begin(), substitutions.end(), offset,
        [](std::size_t value, const Substitution& substitution) { return value < substitution.source; });
    if (after == substitutions.begin())
        return offset;
    const Substitution& run = *(after - 1);
    const std::size_t out_size = expanded_sizes[run.entity];
    const std::size_t source_size = ReferenceSize(run.entity);
    const std::size_t k = run.count > 1 ? std::min<std::size_t>((offset - run.source) / run.step, run.count - 1) : 0;
    const std::size_t out_step = run.count > 1 ? out_size + (run.step - source_size) : 0;
    const std::size_t out = run.out + k * out_step;
    const std::size_t source = run.source + k * run.step;
    if (offset < source + source_size)
        return out;
    return out + out_size + (offset - source - source_size);
}
