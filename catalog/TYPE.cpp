#include "catalog/TYPE.h"

#include <utility>

TYPE::TYPE(std::string title) : Xnode(nullptr), title(std::move(title)) { }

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
    case 1:
        out << "\\begin{enumerate}\n";
        for (Xnode* record : children) {
            out << "\\item\\Food";
            record->Scrivane(out, 2);
            out << '\n';
        }
        out << "\\end{enumerate}\n";
        break;
    case 2:
        out << "\\begin{itemize}\n";
        for (Xnode* record : children) {
            out << "\\item[]\\Book";
            record->Scrivane(out, 2);
            out << '\n';
        }
        out << "\\end{itemize}\n";
        break;
    default: break;
    }
}
