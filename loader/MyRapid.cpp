#include "loader/MyRapid.h"

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "loader/EchoedInput.h"
#include "loader/HugePageArena.h"
#include "loader/MarkupScan.h"
#include "loader/XmlSpace.h"

namespace {

// The parser's node pool takes its blocks from the process's arena.
void* AllocatePoolBlock(std::size_t size) { return HugePageArena::Process().Allocate(size); }
void FreePoolBlock(void*) { }

// Reads the whole regular file at `path` into `out`. Returns false when the
// path cannot be opened or is not a regular file (a directory, say), or when
// reading fails.
bool ReadRegularFile(const std::string& path, std::vector<char>*& out)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer forever;
    // for a regular file the flag changes nothing.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // The buffer belongs to the loader from the start, which releases it
    // when reading fails or memory runs out. Its capacity leaves room
    // for the NUL byte that the parser needs.
    out = new std::vector<char>();
    const std::size_t expected = static_cast<std::size_t>(info.st_size);
    std::size_t size = 0;
    bool ok = true;
    try {
        out->reserve(expected + 1);
        HugePageArena::AdviseHugePages(out->data(), out->capacity());
        // The kernel copies the file in from the front; the helper clears
        // pages from the back meanwhile, and the two meet halfway.
        if (HugePageArena::kEnabled)
            HugePageArena::Process().FaultIn(out->data(), expected, true);
        out->resize(expected);
        for (;;) {
            char* into = out->data() + size;
            std::size_t room = out->size() - size;
            char probe;
            if (room == 0) {
                // The file may have grown since it was measured: read on
                // until the end actually comes.
                into = &probe;
                room = 1;
            }
            ssize_t got = ::read(fd, into, room);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0)
                break;
            if (into == &probe) {
                out->resize(2 * size + 1);
                (*out)[size] = probe;
            }
            size += static_cast<std::size_t>(got);
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    out->resize(size);
    return ok;
}

// Inserts an empty text or CDATA node for each of `places` among the
// children of `parent`, which are all elements.
void InsertTextNodes(
    rapidxml::xml_document<char>& document, rapidxml::xml_node<char>* parent, const std::vector<TextNodePlace>& places)
{
    rapidxml::xml_node<char>* element = parent->first_node();
    std::size_t elements_passed = 0;
    for (const TextNodePlace& place : places) {
        while (element && elements_passed < place.elements_before) {
            element = element->next_sibling();
            ++elements_passed;
        }
        rapidxml::xml_node<char>* node
            = document.allocate_node(place.cdata ? rapidxml::node_cdata : rapidxml::node_data);
        if (element)
            parent->insert_node(element, node);
        else
            parent->append_node(node);
    }
}

// Copies the raw text of each span, each copy followed by a NUL byte, so
// that it can be parsed again once the whole text has been parsed in place.
std::vector<char> CopySpans(const char* text, const std::vector<ElementSpan>& spans)
{
    std::size_t total = 0;
    for (const ElementSpan& span : spans)
        total += span.end - span.begin + 1;
    std::vector<char> copies;
    copies.reserve(total);
    for (const ElementSpan& span : spans) {
        copies.insert(copies.end(), text + span.begin, text + span.end);
        copies.push_back('\0');
    }
    return copies;
}

// Calls `visit` with each text and CDATA node below `element`, in document
// order, without recursion: fields may be nested thousands of levels deep.
template <class Visit>
void ForEachCharacterData(rapidxml::xml_node<char>* element, Visit visit)
{
    rapidxml::xml_node<char>* node = element->first_node();
    while (node) {
        if (node->type() == rapidxml::node_data || node->type() == rapidxml::node_cdata)
            visit(node);
        if (node->type() == rapidxml::node_element && node->first_node()) {
            node = node->first_node();
            continue;
        }
        while (node != element && !node->next_sibling())
            node = node->parent();
        node = node == element ? nullptr : node->next_sibling();
    }
}

bool IsWhitespace(const char* text, std::size_t size) { return std::all_of(text, text + size, IsXmlSpace); }

// Gives each field in `spans` (whose raw text `copies` holds, in the same
// order) all the character data inside it as its value: its text runs and
// CDATA sections, those of nested elements included, joined in document
// order. A field whose character data is only whitespace gets the empty
// value. The joined values live in the document's own memory.
void JoinFieldValues(rapidxml::xml_document<char>& document, const char* text, const std::vector<ElementSpan>& spans,
    std::vector<char>& copies)
{
    rapidxml::xml_node<char>* catalog = document.first_node();
    if (spans.empty() || !catalog || catalog->type() != rapidxml::node_element)
        return;
    std::unique_ptr<rapidxml::xml_document<char>> fragment(new rapidxml::xml_document<char>());
    std::size_t next = 0;
    char* copy = copies.data();
    for (rapidxml::xml_node<char>* record = catalog->first_node(); record && next < spans.size();
         record = record->next_sibling()) {
        for (rapidxml::xml_node<char>* field = record->first_node(); field && next < spans.size();
             field = field->next_sibling()) {
            // A field's name stands right after the "<" where its span begins.
            if (field->name() != text + spans[next].begin + 1)
                continue;
            char* source = copy;
            copy += spans[next].end - spans[next].begin + 1;
            ++next;
            // The copy is the same text that parsed a moment ago, so it
            // parses again; an error here would mean the scan lost its way,
            // and the field then keeps the value the parser gave it.
            fragment->clear();
            try {
                fragment->parse<0>(source);
            } catch (const rapidxml::parse_error&) {
                continue;
            }
            rapidxml::xml_node<char>* element = fragment->first_node();
            if (!element)
                continue;
            std::size_t size = 0;
            bool blank = true;
            ForEachCharacterData(element, [&](rapidxml::xml_node<char>* data) {
                size += data->value_size();
                blank = blank && IsWhitespace(data->value(), data->value_size());
            });
            if (blank) {
                field->value(field->value(), 0);
                continue;
            }
            char* value = document.allocate_string(nullptr, size);
            char* end = value;
            ForEachCharacterData(element, [&](rapidxml::xml_node<char>* data) {
                end = std::copy(data->value(), data->value() + data->value_size(), end);
            });
            field->value(value, size);
        }
    }
}

}  // namespace

MyRapid::MyRapid(std::string base_name, std::string extension)
    : document(new rapidxml::xml_document<char>()), buffer(nullptr)
{
    if (HugePageArena::kEnabled)
        document->set_allocator(AllocatePoolBlock, FreePoolBlock);
    bool loaded;
    try {
        loaded = read_xml_file(base_name, extension);
    } catch (...) {
        // A constructor that throws runs no destructor of its own.
        delete document;
        delete buffer;
        throw;
    }
    if (!loaded) {
        std::cout << "Unable to open " << base_name << extension;
        std::exit(1);
    }
}

MyRapid::~MyRapid()
{
    document->clear();
    delete document;
    delete buffer;
}

bool MyRapid::read_xml_file(std::string base_name, std::string extension)
{
    const std::string path = base_name + extension;
    if (!ReadRegularFile(path, buffer)) {
        std::cout << "file " << path << " no exists";
        return false;
    }
    buffer->push_back('\0');
    return source.Prepare(*buffer) && parse_buffer();
}

bool MyRapid::parse_buffer() { return Parse(*document, buffer->data(), &source); }

bool MyRapid::Parse(rapidxml::xml_document<char>& document, char* text, const SourceText* source)
{
    // Refused before parsing: the parser would run out of stack on it.
    MarkupScan scan = ScanMarkup(text);
    if (scan.too_deep) {
        std::cout << '|' << kNestingMessage << '|';
        EchoedInput::Write(std::cout, source ? source->EchoFrom(scan.too_deep) : scan.too_deep);
        return false;
    }
    // The parsed document takes a node per element and attribute, and the
    // catalog tree at most one node and one list entry per element: the
    // arena makes room for all of it at once, and faults it in as it goes.
    if (HugePageArena::kEnabled) {
        HugePageArena::Process().Reserve(scan.elements * (sizeof(rapidxml::xml_node<char>) + kTreeBytesPerElement)
            + scan.attributes * sizeof(rapidxml::xml_attribute<char>));
    }
    // The fields that are more than one text run are parsed again on their
    // own after the whole text, which the parse changes in place.
    std::vector<char> field_copies = CopySpans(text, scan.fields_to_join);
    // The cast is sound: the scan ran over this same writable text.
    OverflowingReference overflowing(const_cast<char*>(scan.overflowing_reference));
    try {
        // Text nodes are left out: there is about one per field, a third of
        // the parsed document's memory, and nothing reads them but the
        // walks over the top level and over the first element's children.
        // Element values are set all the same.
        document.parse<rapidxml::parse_no_data_nodes>(text);
    } catch (const rapidxml::parse_error& error) {
        overflowing.Restore();
        std::cout << '|' << error.what() << '|';
        EchoedInput::Write(std::cout, source ? source->EchoFrom(error.where<char>()) : error.where<char>());
        return false;
    }
    overflowing.Restore();
    // Put back the text and CDATA nodes that those walks would meet, so the
    // document reads as a full parse leaves it. The first element's go first,
    // while it is still the document's first node.
    if (rapidxml::xml_node<char>* first = document.first_node())
        InsertTextNodes(document, first, scan.in_first_element);
    InsertTextNodes(document, &document, scan.top_level);
    JoinFieldValues(document, text, scan.fields_to_join, field_copies);
    return true;
}
