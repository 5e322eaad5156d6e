#ifndef CATALOG_XNODE_H
#define CATALOG_XNODE_H

#include <cstddef>
#include <ostream>
#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "latex/FieldTable.h"
#include "loader/ArenaAllocator.h"

class TableLayout;
struct ValueBuffers;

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
    // of its item's macro. No mode has the value of a group slot
    // (TYPE::kPlantSlot ...), which a section group takes as its mode, so
    // that neither can be taken for the other.
    static constexpr int kOwnField = 100;  // this node's field, "\NAME{value}"
    static constexpr int kTableCells = 101;  // each child as " & " and the child
    static constexpr int kBraceGroups = 102;  // each child as "{", the child, "}"

    // Renders the node as Render does, with no table around it.
    virtual void Scrivane(std::ostream& out, int mode);
    // Renders the node in `mode`. `table` is the layout of the plant table
    // whose row this is, from which each cell takes the room its column
    // gives a word; null outside the table. `buffers` is the memory that
    // writing the values reuses.
    virtual void Render(std::ostream& out, int mode, const TableLayout* table, ValueBuffers& buffers);

    // Renders the node as the field `row` of its record (its element's name
    // is the row's): "\NAME{value}" through the row's macro, in the place
    // that `table` gives the field, or as a list's when it is null.
    virtual void RenderField(
        std::ostream& out, const FieldTable::Row& row, const TableLayout* table, ValueBuffers& buffers);

    // The value of this node's field, as it is written into the document
    // (before escaping): its element's, a string in the loader's buffer.
    std::string_view Value() const
    {
        return element ? std::string_view(element->value(), element->value_size()) : std::string_view();
    }

    rapidxml::xml_node<char>* element;
    // In the arena with the nodes themselves: a large catalog has a list for
    // every record.
    std::vector<Xnode*, ArenaAllocator<Xnode*>> children;

protected:
    // The rows of a record's fields, in the order of its children; null for
    // any other node. The record's kind knows them, so that no field keeps
    // its own: a large catalog has millions of fields.
    virtual const FieldTable::Row* FieldRows() const;

    // Appends a node for each row of `fields`, in that order: one built from
    // the first child element of `element` with the row's name, or, when
    // there is none, a null entry, after the row's message on standard
    // output.
    // Standard error explains a missing field and a field given twice.
    template <std::size_t N>
    void AddFields(const FieldTable::Row (&fields)[N])
    {
        children.reserve(N);
        for (const FieldTable::Row& row : fields)
            AddField(row, fields, N);
        ReportFieldsGivenTwice();
    }

private:
    // `rows`, `count`: all the record's fields, for what is reported.
    void AddField(const FieldTable::Row& row, const FieldTable::Row* rows, std::size_t count);
    // Reports each field that the record gives twice; after the missing
    // fields, which are reported at the record's start.
    void ReportFieldsGivenTwice();
};

#endif
