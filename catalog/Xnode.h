#ifndef CATALOG_XNODE_H
#define CATALOG_XNODE_H

#include <cstddef>
#include <ostream>
#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "loader/ArenaAllocator.h"

// Base of every node of the catalog tree. A node points at the parsed element
// it was built from (never owning it) and owns its children.
//
// A child entry may be null: a record keeps a null entry where one of its
// fields is missing, so that the field's table cell or macro argument keeps
// its place when the record is rendered.
class Xnode {
public:
    // A node for `element` (null for a section group), with no children.
    explicit Xnode(rapidxml::xml_node<char>* element);
    // Deletes the children in list order; never reads `element`, so the
    // parsed document may already be gone.
    virtual ~Xnode();

    // Tree nodes come from the process's arena: a large catalog has millions
    // of them, all released together at the end of the run.
    static void* operator new(std::size_t size);
    static void operator delete(void* node) noexcept;

    Xnode(const Xnode&) = delete;
    Xnode& operator=(const Xnode&) = delete;

    // The rendering modes of Scrivane. A record is rendered through its
    // fields: a plant as table cells, a food or a book as the brace groups
    // of its item's macro.
    static constexpr int kOwnField = 0;  // this node's field, "\NAME{value}"
    static constexpr int kTableCells = 1;  // each child as " & " and the child
    static constexpr int kBraceGroups = 2;  // each child as "{", the child, "}"

    virtual void Scrivane(std::ostream& out, int mode);

    // The value of this node's field, as it is written into the document
    // (before escaping).
    std::string_view Value() const;

    rapidxml::xml_node<char>* element;
    // In the arena with the nodes themselves: a large catalog has a list for
    // every record.
    std::vector<Xnode*, ArenaAllocator<Xnode*>> children;
    // The element's name and value, taken when the node is built: strings in
    // the loader's buffer (a name ends with a NUL byte), null for a section
    // group.
    const char* name;
    const char* value;
    std::size_t value_size;

    // One field of a record: the name of its element, what is reported when
    // the record has none, and how its node is made (a leaf field unless
    // given).
    struct RecordField {
        const char* name;
        const char* missing_message;
        Xnode* (*make)(rapidxml::xml_node<char>* element) = nullptr;
    };

protected:
    // Appends a node for each of `fields`, in that order: one built from the
    // first child element of `element` with the field's name, or, when there
    // is none, a null entry, after the field's message on standard output.
    // Standard error explains a missing field and a field given twice.
    template <std::size_t N>
    void AddFields(const RecordField (&fields)[N])
    {
        children.reserve(N);
        for (const RecordField& field : fields)
            AddField(field, fields, N);
        ReportFieldsGivenTwice();
    }

private:
    // `fields`, `count`: all the record's fields, for what is reported.
    void AddField(const RecordField& field, const RecordField* fields, std::size_t count);
    // Reports each field that the record gives twice; after the missing
    // fields, which are reported at the record's start.
    void ReportFieldsGivenTwice();
};

#endif
