#ifndef LOADER_ENTITYEXPANSION_H
#define LOADER_ENTITYEXPANSION_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "loader/UninitializedAllocator.h"

// The general entities that a catalog declares in the internal subset of
// its document type declaration, <!ENTITY shop "Ogród">, and their
// expansion where element text refers to them, before the text is parsed.
//
// Only entities declared with their text are expanded. External entities
// (SYSTEM, PUBLIC) and parameter entities are never fetched or opened: a
// reference to one stays as written, like an undeclared one. An entity's
// text is parsed where it is referred to, as if written there, so it may
// hold markup (elements, comments, CDATA sections), character references,
// the five predefined entities (all left to the parser) and references to
// other declared entities; as in XML, a character reference that stands
// for "<" or "&" is replaced in the declaration already, and is markup in
// the expansion. Expansion refuses an entity that refers to itself,
// entities nested deeper than kMaxDepth, and a text that grows past
// kGrowth times the catalog's size plus kSlack bytes.
class EntityExpansion {
public:
    static constexpr int kMaxDepth = 40;
    static constexpr std::size_t kGrowth = 5;
    static constexpr std::size_t kSlack = std::size_t(1) << 20;

    enum class Kind {
        internal,  // expanded
        external,  // SYSTEM or PUBLIC: never read, left as written
        parameter,  // "%" entities of the subset: never used
    };
    struct Entity {
        std::string name;
        std::string text;  // the replacement text; empty for an external entity
        Kind kind;
    };

    // Reads the declarations in the prolog of the `size` bytes of UTF-8 at
    // `text`, which a NUL byte follows; the first declaration of a name is
    // the one that counts, as in XML. Looks no further than the document
    // type declaration, whose internal subset ends at its first "]" outside
    // literals, comments and processing instructions.
    void ReadDeclarations(const char* text, std::size_t size);

    // Every entity declared, in the order of the declarations.
    const std::vector<Entity>& Declared() const { return declared; }

    // The first declaration of the general entity `name`, or null when
    // none declares it (the predefined ones are never looked up here).
    const Entity* Find(std::string_view name) const;

    // Whether any declared entity is expanded: without one, the text is
    // parsed as it is.
    bool ExpandsAny() const { return !expanded_names.empty(); }

    // Writes the `size` bytes of `text` with every reference to a declared
    // entity in element text replaced by its expansion, and a NUL byte, into
    // `out`. Returns false when expansion is refused; `error` then says why
    // and `error_at` is the offset in `text` of the reference that failed.
    bool Expand(const char* text, std::size_t size, TextBuffer& out);
    std::string error;
    std::size_t error_at = 0;

    // The offset in the text before expansion of the byte at `offset` in
    // the expanded text: within an expansion, its reference.
    std::size_t SourceOffset(std::size_t offset) const;
    // The other way: the offset in the expanded text of the byte at
    // `offset` in the text before expansion; within a reference, where its
    // expansion starts.
    std::size_t ExpandedOffset(std::size_t offset) const;
    // The entity whose expansion holds the byte at `offset` in the expanded
    // text (the one referred to in the text before expansion, where they
    // nest), or null when the byte is the catalog's own.
    const Entity* ExpandedAt(std::size_t offset) const;

private:
    // References to one entity replaced in the text: where the first was,
    // and where its expansion is; each next one `step` bytes after the one
    // before, with the same text between them in both. References repeated
    // alike ("&a;&a;&a;") are one record, so that a value written with one
    // reference per character takes a few bytes for each, not a record.
    struct Substitution {
        std::size_t out;
        std::size_t source;
        std::size_t step;
        std::uint32_t entity;
        std::uint32_t count;
    };
    // Records a reference to declared[entity] at `source` whose expansion
    // is at `out`.
    void AddSubstitution(std::size_t out, std::size_t source, std::size_t entity);
    // The reference, of those before the byte at `offset` in the expanded
    // text, whose expansion starts last: its entity, where it stands in the
    // text before expansion and where its expansion starts. False where no
    // reference comes before the byte.
    bool ReferenceBefore(std::size_t offset, std::uint32_t& entity, std::size_t& source, std::size_t& out) const;
    // The bytes of a reference to declared[entity].
    std::size_t ReferenceSize(std::uint32_t entity) const { return declared[entity].name.size() + 2; }
    enum class State { unexpanded, expanding, expanded };

    // Expands declared[index] at nesting `depth`, unless it already is.
    bool ExpandEntity(std::size_t index, int depth);
    // The index of the expanded entity referred to by the reference whose
    // "&" is at text[at], and its length; false when there is none.
    bool FindReference(std::string_view text, std::size_t at, std::size_t& index, std::size_t& length) const;

    std::vector<Entity> declared;
    // The first declaration of each general entity's name, and of those
    // the ones that are expanded.
    std::unordered_map<std::string_view, std::size_t> first_declarations;
    std::unordered_map<std::string_view, std::size_t> expanded_names;
    // Where element text begins: past the document type declaration.
    std::size_t body = 0;

    std::vector<State> states;
    std::vector<std::string> expansions;
    std::vector<int> heights;  // nesting levels of each expansion, itself included
    std::size_t limit = 0;
    std::size_t cached = 0;
    std::vector<Substitution> substitutions;
    // The size of each entity's expansion, kept for the mapping.
    std::vector<std::size_t> expanded_sizes;
};

#endif
