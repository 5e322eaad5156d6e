#include "catalog/Xnode.h"

#include <iostream>

#include "latex/LatexText.h"
#include "latex/RomanNumeral.h"
#include "loader/HugePageArena.h"
#include "loader/MyRapid.h"

// The loader sizes the arena for the tree before the tree exists.
static_assert(sizeof(Xnode) == MyRapid::kTreeNodeBytes, "the loader's estimate of a tree node is out of date");

Xnode::Xnode(rapidxml::xml_node<char>* element)
    : element(element), name(element ? element->name() : nullptr), value(element ? element->value() : nullptr),
      value_size(element ? element->value_size() : 0)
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
    if (mode == 0) {
        // The name and the value were taken when the node was built, so that
        // writing reads none of the parsed document: its nodes would come
        // into the cache once more, each for a few bytes.
        const std::string_view field(name);
        if (field == "ZONE" && RomanNumeral::WholeNumber(Value(), RomanNumeral::kLargestZone) == 0) {
            // \ZONE turns its number into a roman numeral; a zone that is
            // no such number is printed as written.
            WriteBytes(out, "\\ZONEtext{");
        } else {
            WriteBytes(out, "\\");
            WriteBytes(out, field.data(), field.size());
            WriteBytes(out, "{");
        }
        WriteLatexText(out, Value(), field == "GENER" ? LetterStyle::fraktur : LetterStyle::text);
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
