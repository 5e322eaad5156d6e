/*
 * Loads the input through MyRapid, checks that its first node is the element CATALOG, builds the
 * _CATALOG tree from it, then writes wynik.tex through an OutputFile and reports on standard
 * error. The constructor either explains a wrong root and ends the process, or warns of elements
 * after the root before finishing the loading diagnostics. CreateText renders the tree with
 * WriteDocument and settles whether the file was written before any report: placeholders, a
 * failure, or the summary line.
 */
#include "driver/Scrivane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "catalog/CatalogDiagnostics.h"
#include "driver/OutputFile.h"
#include "latex/Preamble.h"
#include "loader/Diagnostics.h"

Scrivane::Scrivane(std::string base_name) : loader(nullptr), root(nullptr)
{
    loader = new MyRapid(base_name, std::string(".xml"));
    rapidxml::xml_node<char>* first = loader->document->first_node();
    // An empty file, a file without an element and a file with another root all come here, and the
    // process ends with -20 after the explanation.
    if (!first || std::strcmp(first->name(), "CATALOG") != 0) {
        ExplainWrongRoot(*loader->document);
        std::exit(-20);
    }
    try {
        root = new _CATALOG(first);
    } catch (...) {
        // A constructor that throws runs no destructor of its own.
        delete loader;
        // The exception, std::bad_alloc among others, still reaches the caller.
        throw;
    }
    ExplainLaterTopLevel(first);
    Diagnostics::Process().Finish();
}

void Scrivane::ExplainWrongRoot(rapidxml::xml_document<char>& document)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    rapidxml::xml_node<char>* first = document.first_node();
    if (diagnostics.Admit(Diagnostics::kRoot)) {
        // Both an empty file and one that holds no element leave `first` null; the size of the
        // saved text tells them apart.
        if (!first && diagnostics.SavedSize() == 0) {
            diagnostics.Say(Diagnostics::Severity::error, nullptr, "the file is empty; it must hold the element <CATALOG>");
        } else if (!first) {
            diagnostics.Say(
                Diagnostics::Severity::error, nullptr, "the file holds no element; it must hold the element <CATALOG>");
        } else if (first->type() != rapidxml::node_element) {
            diagnostics.Say(Diagnostics::Severity::error, CatalogDiagnostics::Start(first),
                "the file starts with a CDATA section, but its first node must be the element <CATALOG>");
        } else {
            // Each lowercase letter is raised before it is compared, so "Catalog" matches
            // "CATALOG" and earns "(case matters)", while "CATALOGS" fails on its length of 8.
            const std::string_view name(first->name(), first->name_size());
            const bool other_case = name.size() == 7
                && std::equal(name.begin(), name.end(), "CATALOG", [](char a, char b) {
                       return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
                   });
            // One byte before the name is where its '<' stands in the text.
            diagnostics.Say(Diagnostics::Severity::error, first->name() - 1,
                "the root element is <" + diagnostics.Quote(name) + ">, but it must be <CATALOG>"
                    + (other_case ? " (case matters)" : ""));
            // A CATALOG further on, or one level down, is what was meant.
            rapidxml::xml_node<char>* catalog = first->next_sibling("CATALOG");
            // `where` is fixed before `catalog` may be replaced by a child, so "after it" is said
            // only of a sibling.
            const char* where = catalog ? "after it" : "inside it";
            if (!catalog)
                catalog = first->first_node("CATALOG");
            if (catalog)
                diagnostics.Say(Diagnostics::Severity::note, catalog->name() - 1,
                    "<CATALOG> stands here, " + std::string(where) + ": make it the first element");
        }
    }
    diagnostics.Finish();
}

void Scrivane::ExplainLaterTopLevel(rapidxml::xml_node<char>* root)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    for (rapidxml::xml_node<char>* node = root->next_sibling(); node; node = node->next_sibling()) {
        // Nodes that are not elements are passed over, and so is any element the diagnostics no
        // longer admit.
        if (node->type() != rapidxml::node_element || !diagnostics.Admit(Diagnostics::kTopLevel))
            continue;
        diagnostics.Say(Diagnostics::Severity::warning, node->name() - 1,
            "<" + diagnostics.Quote(std::string_view(node->name(), node->name_size()))
                + "> after the root element is left out: only the first element, <CATALOG>, is read");
    }
}

std::string Scrivane::Summary(const _CATALOG& catalog, unsigned long warnings)
{
    const auto count = [](std::size_t n, const char* one, const char* many) {
        // count(1, "plant", "plants") gives "1 plant"; counts of 0 and 2 give "0 plants" and "2
        // plants".
        return std::to_string(n) + ' ' + (n == 1 ? one : many);
    };
    // A group that the catalog lacks counts as 0 records.
    const auto records = [&](int slot) { return catalog.groups[slot] ? catalog.groups[slot]->children.size() : 0; };
    return "wynik.tex: " + count(records(TYPE::kPlantSlot), "plant", "plants") + ", "
        + count(records(TYPE::kFoodSlot), "food", "foods") + ", " + count(records(TYPE::kBookSlot), "book", "books")
        + "; " + count(warnings, "warning", "warnings");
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
    // The outcome is settled: a line that memory cannot be found for now is
    // left out rather than turning it into a failure.
    try {
        Diagnostics& diagnostics = Diagnostics::Process();
        // Placeholders are reported only for a document that was written.
        if (written)
            CatalogDiagnostics::ReportPlaceholders();
        if (!written && diagnostics.Admit(Diagnostics::kOutput)) {
            diagnostics.SayAbout("wynik.tex", Diagnostics::Severity::error,
                "cannot be written: " + file.Failure() + " [Unable to write wynik.tex]");
        } else if (written && diagnostics.AnyReported()) {
            // A run that reported nothing ends with nothing on standard error.
            diagnostics.Line(Summary(*root, diagnostics.Warnings()));
        }
    } catch (const std::bad_alloc&) {
    }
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
