#include "driver/Scrivane.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "driver/OutputFile.h"
#include "latex/Preamble.h"

Scrivane::Scrivane(std::string base_name) : loader(nullptr), root(nullptr)
{
    loader = new MyRapid(base_name, std::string(".xml"));
    rapidxml::xml_node<char>* first = loader->document->first_node();
    if (!first || std::strcmp(first->name(), "CATALOG") != 0)
        std::exit(-20);
    try {
        root = new _CATALOG(first);
    } catch (...) {
        // A constructor that throws runs no destructor of its own.
        delete loader;
        throw;
    }
}

Scrivane::~Scrivane()
{
    delete loader;
    delete root;
}

bool Scrivane::CreateText()
{
    OutputFile file;
    bool written = file.Open("wynik.tex");
    if (written) {
        std::ostream out(&file);
        WriteDocument(out, *root);
        // Lines are not flushed one by one: the document goes out in large
        // writes, and every one of them is checked.
        written = out.good() && file.Close();
    }
    if (!written)
        std::cout << "Unable to write wynik.tex";
    return written;
}

void Scrivane::WriteDocument(std::ostream& out, _CATALOG& catalog)
{
    ADDpreamble(out);
    out << "\\begin{document}\n";
    catalog.Scrivane(out, Xnode::kOwnField);
    out << "\\end{document}\n";
}

void Scrivane::ADDpreamble(std::ostream& out) { Preamble::Write(out); }
