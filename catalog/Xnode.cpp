#include "catalog/Xnode.h"

#include <cstring>
#include <iostream>

#include "catalog/LatexText.h"
#include "loader/HugePageArena.h"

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

std::string_view Xnode::Value() const { return element->value(); }

void Xnode::Scrivane(std::ostream& out, int mode)
{
    if (mode == 0) {
        WriteBytes(out, "\\");
        // A name holds no NUL byte, so its stored size is its length.
        WriteBytes(out, element->name(), element->name_size());
        WriteBytes(out, "{");
        const char* value = element->value();
        WriteLatexText(out, value, std::strlen(value));
        WriteBytes(out, "}");
        return;
    }
    for (Xnode* child : children) {
        if (mode == 1) {
            WriteBytes(out, " & ");
            if (child)
                child->Scrivane(out, 0);
        } else {
            WriteBytes(out, "{");
            if (child)
                child->Scrivane(out, 0);
            WriteBytes(out, "}");
        }
    }
}

void Xnode::AddLeafField(const char* name, const char* missing_message)
{
    // The slot is appended before the node is created, so that a failed
    // allocation cannot leave a node that nobody owns.
    children.push_back(nullptr);
    rapidxml::xml_node<char>* field = element->first_node(name);
    if (field)
        children.back() = new Xnode(field);
    else
        std::cout << missing_message;
}
