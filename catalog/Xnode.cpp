#include "catalog/Xnode.h"

#include <iostream>

#include "catalog/LatexText.h"
#include "catalog/RomanNumeral.h"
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

std::string_view Xnode::Value() const { return std::string_view(element->value(), element->value_size()); }

void Xnode::Scrivane(std::ostream& out, int mode)
{
    if (mode == 0) {
        const std::string_view name(element->name(), element->name_size());
        const std::string_view value = Value();
        if (name == "ZONE" && RomanNumeral::WholeNumber(value, RomanNumeral::kLargestZone) == 0) {
            // \ZONE turns its number into a roman numeral; a zone that is
            // no such number is printed as written.
            WriteBytes(out, "\\ZONEtext{");
        } else {
            WriteBytes(out, "\\");
            WriteBytes(out, name.data(), name.size());
            WriteBytes(out, "{");
        }
        WriteLatexText(out, value, name == "GENER" ? LetterStyle::fraktur : LetterStyle::text);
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
