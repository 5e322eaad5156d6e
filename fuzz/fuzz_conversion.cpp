// libFuzzer target over the whole conversion. The bytes become the input
// file's contents and go through the loader's parse; when the first node is
// CATALOG, the catalog tree is built and rendered into a string. Where the
// program would end the process, the target returns instead.
//
// Each input also takes the reference path, a plain parse with rapidxml's
// default flags, and the two must agree on every diagnostic, on standard
// output and on standard error, and every byte of the document: the loader leaves text nodes out and puts back only
// those that can be seen, and joins the character data of fields that hold
// markup from a second parse of their own text, which this checks against
// the text and CDATA nodes of the full parse. Both paths parse the text as
// the loader prepares it, decoded to UTF-8 with its entities expanded, and
// echo the rest of the input after an error as the catalog wrote it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "catalog/_CATALOG.h"
#include "driver/Scrivane.h"
#include "loader/Diagnostics.h"
#include "loader/MarkupScan.h"
#include "loader/MyRapid.h"
#include "loader/SourceText.h"
#include "loader/UninitializedAllocator.h"

namespace {

// Standard output is collected rather than printed, so it still runs.
std::ostringstream& Output()
{
    static std::ostringstream output;
    static std::streambuf* const silenced = std::cout.rdbuf(output.rdbuf());
    (void)silenced;
    return output;
}

// Standard error likewise, from the run's diagnostics.
std::ostringstream& Errors()
{
    static std::ostringstream errors;
    return errors;
}

// Starts a path over: nothing printed, nothing counted, and the places of
// its diagnostics counted in `original` for the `text` that it parses.
void StartPath(TextBuffer& text, const std::string& original)
{
    Output().str(std::string());
    Errors().str(std::string());
    Diagnostics& diagnostics = Diagnostics::Process();
    diagnostics.Reset();
    diagnostics.SetStream(&Errors(), false, false);
    diagnostics.SetSource("SampleTest.xml", text.data(), text.size() - 1, SavedText::InMemory(original));
}

// What a run of the program shows for the parsed document: the status it
// would end with, then its standard output, its standard error and the
// document.
std::string Convert(rapidxml::xml_document<char>& document, bool parsed)
{
    Output();
    if (!parsed)
        return "status 1\n" + Output().str() + "\n--- stderr:\n" + Errors().str();
    rapidxml::xml_node<char>* first = document.first_node();
    if (!first || std::strcmp(first->name(), "CATALOG") != 0) {
        Scrivane::ExplainWrongRoot(document);
        return "status -20\n" + Output().str() + "\n--- stderr:\n" + Errors().str();
    }
    _CATALOG* catalog = new _CATALOG(first);
    Scrivane::ExplainLaterTopLevel(first);
    Diagnostics& diagnostics = Diagnostics::Process();
    diagnostics.Finish();
    std::ostringstream out;
    Scrivane::WriteDocument(out, *catalog);
    if (diagnostics.AnyReported())
        diagnostics.Line(Scrivane::Summary(*catalog, diagnostics.Warnings()));
    // The parsed document goes first, as in the program: no destructor of
    // the tree may read it.
    document.clear();
    delete catalog;
    return "status 0\n" + Output().str() + "\n--- stderr:\n" + Errors().str() + "\n" + out.str();
}

// The character data below `node`, in document order.
void AppendCharacterData(rapidxml::xml_node<char>* node, std::string& data)
{
    for (rapidxml::xml_node<char>* child = node->first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
            data.append(child->value(), child->value_size());
        else if (child->type() == rapidxml::node_element)
            AppendCharacterData(child, data);
    }
}

// Gives every field of a record, in a full parse, all its character data as
// its value, or the empty value when that is only whitespace.
void JoinFieldValues(rapidxml::xml_document<char>& document)
{
    rapidxml::xml_node<char>* catalog = document.first_node();
    if (!catalog || catalog->type() != rapidxml::node_element)
        return;
    for (rapidxml::xml_node<char>* record = catalog->first_node(); record; record = record->next_sibling()) {
        for (rapidxml::xml_node<char>* field = record->first_node(); field; field = field->next_sibling()) {
            if (field->type() != rapidxml::node_element)
                continue;
            std::string data;
            AppendCharacterData(field, data);
            if (data.find_first_not_of(" \t\r\n") == std::string::npos)
                field->value("", 0);
            else
                field->value(document.allocate_string(data.data(), data.size()), data.size());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextBuffer text(data, data + size);
    text.push_back('\0');
    SourceText source;
    if (!source.Prepare(text))
        return 0;
    // Places are counted in the prepared text, as the program counts them.
    const std::string original(text.data(), text.size() - 1);
    TextBuffer reference_text = text;
    // The place in the prepared text of a place in its copy, from which the
    // rest is echoed as the catalog wrote it.
    auto echo_from = [&](const char* in_copy) { return source.EchoFrom(text.data() + (in_copy - reference_text.data())); };

    StartPath(text, original);
    rapidxml::xml_document<char> document;
    const std::string converted = Convert(document, MyRapid::Parse(document, text.data(), &source));

    StartPath(reference_text, original);
    rapidxml::xml_document<char> reference_document;
    bool parsed = false;
    const MarkupScan scan = ScanMarkup(reference_text.data());
    if (scan.too_deep)
        std::cout << '|' << kNestingMessage << '|' << echo_from(scan.too_deep);
    if (MyRapid::ExplainScan(scan, reference_text.data(), &source)) {
        // A reference too large for 64 bits is refused like one past
        // U+10FFFF, not read as the character it wraps around to.
        OverflowingReference overflowing(const_cast<char*>(scan.overflowing_reference));
        try {
            // Both paths begin past the document type declaration, which
            // the scan reads as XML does, and end where the text ends in it.
            if (scan.doctype_unended)
                throw rapidxml::parse_error("unexpected end of data", const_cast<char*>(scan.doctype_unended));
            char* const from = reference_text.data();
            reference_document.parse<0>(scan.parse_from ? from + (scan.parse_from - from) : from);
            overflowing.Restore();
            JoinFieldValues(reference_document);
            parsed = true;
            if (scan.mismatched_closing)
                MyRapid::ExplainMismatch(Diagnostics::Severity::warning, scan);
        } catch (const rapidxml::parse_error& error) {
            overflowing.Restore();
            std::cout << '|' << error.what() << '|' << echo_from(error.where<char>());
            MyRapid::ExplainParseError(error.what(), error.where<char>(), scan);
        }
    }
    const std::string reference = Convert(reference_document, parsed);

    if (converted != reference) {
        std::cerr << "loader and reference parse differ\n--- loader:\n"
                  << converted << "\n--- reference:\n"
                  << reference << "\n";
        std::abort();
    }
    return 0;
}
