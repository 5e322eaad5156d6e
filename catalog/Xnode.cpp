#include "catalog/Xnode.h"

#include <cassert>
#include <iostream>

#include "catalog/CatalogDiagnostics.h"
#include "catalog/_DATE.h"
#include "latex/FieldMacro.h"
#include "latex/LatexText.h"
#include "latex/TableLayout.h"
#include "latex/ValueBuffers.h"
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

void Xnode::Scrivane(std::ostream& out, int mode)
{
    ValueBuffers buffers;
    Render(out, mode, nullptr, buffers);
}

void Xnode::Render(std::ostream& out, int mode, const TableLayout* table, ValueBuffers& buffers)
{
    assert(mode == kOwnField || mode == kTableCells || mode == kBraceGroups);
    if (mode == kOwnField) {
        // The value was taken when the node was built, so that writing reads
        // none of the parsed document: its nodes would come into the cache
        // once more, each for a few bytes.
        if (field) {
            FieldMacro::Write(out, *field, Value(), table ? table->PlaceOf(*field) : FieldPlace::List(), buffers);
        } else {
            // A node built on its own, outside a record, is written under its
            // element's name as it stands.
            const FieldTable::Row plain {element->name(), "", FieldTable::Form::text, nullptr,
                FieldTable::Font::upright, nullptr, ""};
            FieldMacro::Write(out, plain, Value(), table ? table->PlaceOf(plain) : FieldPlace::List(), buffers);
        }
        return;
    }
    for (Xnode* child : children) {
        if (mode == kTableCells) {
            WriteBytes(out, " & ");
            if (child)
                child->Render(out, kOwnField, table, buffers);
        } else {
            WriteBytes(out, "{");
            if (child)
                child->Render(out, kOwnField, table, buffers);
            WriteBytes(out, "}");
        }
    }
}

void Xnode::AddField(const FieldTable::Row& row, const FieldTable::Row* rows, std::size_t count)
{
    // The slot is appended before the node is created, so that a failed
    // allocation cannot leave a node that nobody owns.
    children.push_back(nullptr);
    rapidxml::xml_node<char>* found = element->first_node(row.element);
    if (!found) {
        std::cout << row.missing_message;
        CatalogDiagnostics::MissingField(element, row, rows, count);
    } else if (row.form == FieldTable::Form::date) {
        children.back() = new _DATE(found);
    } else {
        Xnode* leaf = new Xnode(found);
        leaf->field = &row;
        children.back() = leaf;
    }
}

void Xnode::ReportFieldsGivenTwice()
{
    // Where the record has no more child elements than fields found, each
    // of them is one of those fields: none is given twice.
    std::size_t found = 0;
    for (const Xnode* child : children)
        found += child != nullptr;
    std::size_t elements = 0;
    for (rapidxml::xml_node<char>* child = element->first_node(); child && elements <= found;
         child = child->next_sibling())
        elements += child->type() == rapidxml::node_element;
    if (elements <= found)
        return;
    for (const Xnode* child : children)
        if (child)
            CatalogDiagnostics::FieldGivenTwice(child->element);
}
