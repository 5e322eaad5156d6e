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

Xnode::Xnode(rapidxml::xml_node<char>* element) : element(element) { }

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

const FieldTable::Row* Xnode::FieldRows() const { return nullptr; }

void Xnode::Scrivane(std::ostream& out, int mode)
{
    ValueBuffers buffers;
    Render(out, mode, nullptr, buffers);
}

void Xnode::Render(std::ostream& out, int mode, const TableLayout* table, ValueBuffers& buffers)
{
    assert(mode == kOwnField || mode == kTableCells || mode == kBraceGroups);
    if (mode == kOwnField) {
        // A node built on its own, outside a record, is written under its
        // element's name as it stands.
        const FieldTable::Row plain {element->name(), "", FieldTable::Form::text, nullptr, FieldTable::Font::upright,
            nullptr, ""};
        RenderField(out, plain, table, buffers);
        return;
    }
    const FieldTable::Row* const rows = FieldRows();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Xnode* const child = children[i];
        WriteBytes(out, mode == kTableCells ? " & " : "{", mode == kTableCells ? 3 : 1);
        if (child && rows)
            child->RenderField(out, rows[i], table, buffers);
        else if (child)
            child->Render(out, kOwnField, table, buffers);
        if (mode == kBraceGroups)
            WriteBytes(out, "}");
    }
}

void Xnode::RenderField(std::ostream& out, const FieldTable::Row& row, const TableLayout* table, ValueBuffers& buffers)
{
    FieldMacro::Write(out, row, Value(), table ? table->PlaceOf(row) : FieldPlace::List(), buffers);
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
        children.back() = new Xnode(found);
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
