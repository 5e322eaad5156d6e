#include "catalog/TYPE.h"

#include <utility>

TYPE::TYPE(std::string title) : Xnode(nullptr), title(std::move(title)) { }

void TYPE::WriteList(std::ostream& out, const char* environment, const char* item)
{
    // A record renders each of its fields as one brace group, the
    // arguments of the item's macro.
    out << "\\begin{" << environment << "}\n";
    for (Xnode* record : children) {
        out << item;
        record->Scrivane(out, 2);
        out << '\n';
    }
    out << "\\end{" << environment << "}\n";
}

void TYPE::Scrivane(std::ostream& out, int mode)
{
    switch (mode) {
    case 0: {
        out << "\\begin{tabular}{c|rrrrrr}\n"
               "Nr & Common & Botanic & Zone & Light & Price & Availabity\\\\\\hline\n";
        // The table numbers its rows itself; a record renders its cells.
        unsigned long row = 0;
        for (Xnode* record : children) {
            out << ++row;
            record->Scrivane(out, 1);
            out << "\\\\\n";
        }
        out << "\\end{tabular}\n";
        break;
    }
    case 1: WriteList(out, "enumerate", "\\item\\Food"); break;
    case 2: WriteList(out, "itemize", "\\item[]\\Book"); break;
    default: break;
    }
}
