#include "catalog/_CATALOG.h"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <iostream>

#include "catalog/CatalogDiagnostics.h"
#include "catalog/_BOOK.h"
#include "catalog/_FOOD.h"
#include "catalog/_PLANT.h"
#include "loader/EchoedInput.h"

namespace {

// The group slot of a record named `name`; TYPE::kSlots for a child that is
// no record.
int SlotOf(const char* name)
{
    if (std::strcmp(name, "PLANT") == 0)
        return TYPE::kPlantSlot;
    if (std::strcmp(name, "FOOD") == 0)
        return TYPE::kFoodSlot;
    if (std::strcmp(name, "BOOK") == 0)
        return TYPE::kBookSlot;
    return TYPE::kSlots;
}

// Appends a new record of kind R, built from `element`, to the group in
// `slot`, creating the group with `title`, and room for all `records` of
// its kind, on the first record of its kind.
template <class R>
void AddRecord(TYPE*& slot, const char* title, std::size_t records, rapidxml::xml_node<char>* element)
{
    if (!slot) {
        slot = new TYPE(title);
        // Sized once: the arena keeps every block that a growing list
        // leaves behind until the end of the run.
        slot->children.reserve(records);
    }
    // Reserve the entry first so that a failed allocation leaves no orphan.
    slot->children.push_back(nullptr);
    CatalogDiagnostics::StartRecord(element->name(), slot->children.size());
    slot->children.back() = new R(element);
}

}  // namespace

_CATALOG::_CATALOG(rapidxml::xml_node<char>* catalog) : Xnode(catalog), groups {}
{
    try {
        AddChildren(catalog);
    } catch (...) {
        // A constructor that throws runs no destructor of its own: the
        // groups made so far go here, with their records.
        for (TYPE* group : groups)
            delete group;
        throw;
    }
}

void _CATALOG::AddChildren(rapidxml::xml_node<char>* catalog)
{
    // Records hold their fields alone, as a rule: only from the first one
    // that holds another child is the rest of the catalog looked over for
    // such children, once, before any line about that record is written.
    bool unprinted_reported = false;
    std::size_t records[TYPE::kSlots + 1] = {};
    for (rapidxml::xml_node<char>* child = catalog->first_node(); child; child = child->next_sibling())
        ++records[SlotOf(child->name())];
    for (rapidxml::xml_node<char>* child = catalog->first_node(); child; child = child->next_sibling()) {
        if (!unprinted_reported && CatalogDiagnostics::HoldsUnprintedChild(child)) {
            CatalogDiagnostics::ReportUnprintedChildren(child);
            unprinted_reported = true;
        }
        const char* name = child->name();
        const int slot = SlotOf(name);
        if (slot == TYPE::kPlantSlot)
            AddRecord<_PLANT>(groups[slot], "Plants -- Table", records[slot], child);
        else if (slot == TYPE::kFoodSlot)
            AddRecord<_FOOD>(groups[slot], "My List of Foods", records[slot], child);
        else if (slot == TYPE::kBookSlot)
            AddRecord<_BOOK>(groups[slot], "My Books", records[slot], child);
        else {
            std::cout << "unknown type: ";
            EchoedInput::Write(std::cout, std::string_view(name, child->name_size()));
            std::cout << '\n';
            CatalogDiagnostics::NotARecord(child);
        }
    }
}

_CATALOG::~_CATALOG()
{
    for (TYPE* group : groups)
        delete group;
}

void _CATALOG::Scrivane(std::ostream& out, int /*mode*/)
{
    for (int slot = 0; slot < TYPE::kSlots; ++slot) {
        if (!groups[slot])
            continue;
        out << "\\section{" << groups[slot]->title << "}\n";
        // The slot tells the group which kind of section it writes.
        groups[slot]->Scrivane(out, slot);
    }
}
