#include "catalog/Xnode.h"

#include <cassert>
#include <iostream>

#include "catalog/_DATE.h"
#include "latex/FieldMacro.h"
#include "latex/LatexText.h"
#include "loader/HugePageArena.h"
#include "loader/MyRapid.h"

// The loader sizes the arena for the tree before the tree exists.
static_assert(sizeof(Xnode) == MyRapid::kTreeNodeBytes, "the loader's estimate of a tree node is out of date");

Xnode::Xnode(rapidxml::xml_node<char>* element)
    : element(element), value(element ? element->value() : nullptr), value_size(element ? element->value_size() : 0)
{
}

void* Xnode::operator new(std::size_t size)
{
    if (HugePageArena::kEnabled)
        return HugePageArena::Process().Allocate(size, alignof(Xnode));
    return ::operator new(size);
}

void Xnode::operator delete(void* node) noexcept
{
    // Arena memory goes back all at once when the arena is released.
    if (!HugePageArena::kEnabled)
        ::operator delete(node);
}

Xnode::~Xnode()
{
    for (Xnode* child : children)
        delete child;
}

std::string_view Xnode::Value() const { return std::string_view(value, value_size); }

void Xnode::Scrivane(std::ostream& out, int mode) { Render(out, mode, nullptr); }

void Xnode::Render(std::ostream& out, int mode, const TableLayout* table)
{
    assert(mode == kOwnField || mode == kTableCells || mode == kBraceGroups);
    if (mode == kOwnField) {
        // The value was taken when the node was built, so that writing reads
        // none of the parsed document: its nodes would come into the cache
        // once more, each for a few bytes.
        if (field) {
            FieldMacro::Write(out, *field, Value(), table);
        } else {
            // A node built on its own, outside a record, is written under its
            // element's name as it stands.
            const FieldTable::Row plain {element->name(), "", FieldTable::Form::text, nullptr,
                FieldTable::Font::upright, nullptr};
            FieldMacro::Write(out, plain, Value(), table);
        }
        return;
    }
    for (Xnode* child : children) {
        if (mode == kTableCells) {
            WriteBytes(out, " & ");
            if (child)
                child->Render(out, kOwnField, table);
        } else {
            WriteBytes(out, "{");
            if (child)
                child->Render(out, kOwnField, table);
            WriteBytes(out, "}");
        }
    }
}

void Xnode::AddField(const FieldTable::Row& row)
{
    // The slot is appended before the node is created, so that a failed
    // allocation cannot leave a node that nobody owns.
    children.push_back(nullptr);
    rapidxml::xml_node<char>* found = element->first_node(row.element);
    if (!found) {
        std::cout << row.missing_message;
    } else if (row.form == FieldTable::Form::date) {
        children.back() = new _DATE(found);
    } else {
        Xnode* leaf = new Xnode(found);
        leaf->field = &row;
        children.back() = leaf;
    }
}
