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
    // when the input cannot be read or parsed, and with status -20 when its
    // first node is not the element CATALOG (silently on standard output;
    // standard error says why).
    explicit Scrivane(std::string base_name);
    // Deletes the loader, then the tree.
    ~Scrivane();

    Scrivane(const Scrivane&) = delete;
    Scrivane& operator=(const Scrivane&) = delete;

    // Writes wynik.tex: preamble, "\begin{document}", the catalog's sections
    // and "\end{document}". Returns false, after writing "Unable to write
    // wynik.tex" to standard output and why to standard error, when the file
    // cannot be opened or a write to it fails. After a run that reported
    // anything, standard error gets the summary line.
    bool CreateText();

    // Writes the whole document for `catalog` to `out`: the preamble,
    // "\begin{document}", the catalog's sections and "\end{document}".
    static void WriteDocument(std::ostream& out, _CATALOG& catalog);

    // Explains on standard error why the first node of `document` is no
    // element CATALOG: an empty file, no element, or another root, with a
    // CATALOG element further on or inside it where there is one.
    static void ExplainWrongRoot(rapidxml::xml_document<char>& document);

    // Warns of each element after `root` at top level: it is left out.
    static void ExplainLaterTopLevel(rapidxml::xml_node<char>* root);

    // The line that closes a run with warnings: "wynik.tex: 36 plants,
    // 5 foods, 12 books; 2 warnings".
    static std::string Summary(const _CATALOG& catalog, unsigned long warnings);

    // Writes the preamble: the document class, the packages, and one
    // \newcommand for each field and record macro.
    static void ADDpreamble(std::ostream& out);

    MyRapid* loader;
    _CATALOG* root;
};

#endif
