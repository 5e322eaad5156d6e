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

    // Mode 0 writes this node's own field as "\NAME{value}", the value
    // escaped for LaTeX. Mode 1 writes each child as a table cell
    // (" & " and the child), mode 2 each child as a brace group.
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

protected:
    // Appends a leaf field for the first child element of `element` named
    // `name`. When there is none, appends a null entry and writes
    // `missing_message` to standard output.
    void AddLeafField(const char* name, const char* missing_message);
};

#endif
