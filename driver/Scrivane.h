#ifndef DRIVER_SCRIVANE_H
#define DRIVER_SCRIVANE_H

#include <ostream>
#include <string>

#include "catalog/_CATALOG.h"
#include "loader/MyRapid.h"

// The conversion driver: loads `base_name`.xml, checks that its first node is
// the element CATALOG, builds the catalog tree from it, and writes wynik.tex.
class Scrivane {
public:
    // Loads the input and builds the tree. Ends the process with status 1
    // when the input cannot be read or parsed, and with status -20, silently,
    // when its first node is not the element CATALOG.
    explicit Scrivane(std::string base_name);
    // Deletes the loader, then the tree.
    ~Scrivane();

    Scrivane(const Scrivane&) = delete;
    Scrivane& operator=(const Scrivane&) = delete;

    // Writes wynik.tex: preamble, "\begin{document}", the catalog's sections
    // and "\end{document}". Returns false, after writing "Unable to write
    // wynik.tex" to standard output, when the file cannot be opened or a
    // write to it fails.
    bool CreateText();

    // Writes the whole document for `catalog` to `out`: the preamble,
    // "\begin{document}", the catalog's sections and "\end{document}".
    static void WriteDocument(std::ostream& out, _CATALOG& catalog);

    // Writes the preamble: the document class, the packages, and one
    // \newcommand for each field and record macro.
    static void ADDpreamble(std::ostream& out);

    MyRapid* loader;
    _CATALOG* root;
};

#endif
