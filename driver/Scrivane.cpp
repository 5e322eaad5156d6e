#include "driver/Scrivane.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "driver/OutputFile.h"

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
    catalog.Scrivane(out, 0);
    out << "\\end{document}\n";
}

void Scrivane::ADDpreamble(std::ostream& out)
{
    out << "\\documentclass{article}\n"
           "\\usepackage{eurosym} \\usepackage{amsmath,amsthm,amssymb} \\usepackage{longtable,array} "
           "\\usepackage[a4paper,margin=15mm]{geometry}\n"
           "\\usepackage{polski} \\usepackage[utf8]{inputenc}\n"
           "\\newcommand{\\COMMON}[1]{#1}\n"
           "\\newcommand{\\BOTANICAL}[1]{{\\textit{#1}}}\n"
           "\\newcommand{\\ZONE}[1]{\\textbf{\\expandafter{\\romannumeral #1\\relax}}}\n"
           "\\newcommand{\\LIGHT}[1]{{\\emph{#1}}}\n"
           "\\newcommand{\\PRICE}[1]{{#1} \\euro}\n"
           "\\newcommand{\\AVAILABILITY}[1]{{#1}}\n"
           "\\newcommand{\\NAME}[1]{\\textbf{#1}}\n"
           "\\newcommand{\\DESCRIPTION}[1]{\\textit{#1}}\n"
           "\\newcommand{\\CALORIES}[1]{{#1}kcal}\n"
           "\\newcommand{\\AUTHOR}[1]{{#1}}\n"
           "\\newcommand{\\TITLE}[1]{{#1}}\n"
           "\\newcommand{\\GENER}[1]{{\\usefont{U}{euf}{m}{n}#1}}\n"
           "\\newcommand{\\Food}[4]{{#1}, {#4}, Price: {#2}.\\begin{center}{#3}\\end{center}}\n"
           "\\newcommand{\\Book}[5]{$\\mkern-25mu${#1}, {#2}. Thematic category: {#3}. Purchased on: {#5}. "
           "Price: {#4}.}\n"
           "\\newcommand{\\DATE}[3]{{#1}.{{\\uppercase\\expandafter{\\romannumeral #2\\relax}}}.{#3}}\n"
           // The plant table's columns are sized for this type size, these
           // gaps and the text block of the geometry above.
           "\\AddToHook{env/longtable/begin}{\\small}\n"
           "\\setlength{\\tabcolsep}{4pt}\n"
           // A zone or a month that is no number the roman numerals can
           // show is printed as written.
           "\\newcommand{\\ZONEtext}[1]{\\textbf{#1}}\n"
           "\\newcommand{\\DATEtext}[3]{{#1}.{#2}.{#3}}\n";
}
