#include "loader/MyRapid.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "loader/Diagnostics.h"
#include "loader/EchoedInput.h"
#include "loader/EncodingCheck.h"
#include "loader/HugePageArena.h"
#include "loader/MarkupScan.h"
#include "text/XmlSpace.h"

namespace {

// The parser's node pool takes its blocks from the process's arena.
void* AllocatePoolBlock(std::size_t size) { return HugePageArena::Process().Allocate(size); }
void FreePoolBlock(void*) { }

// Reads the whole regular file at `path` into `out`, and leaves it open in
// `kept` for diagnostics to read again. Returns false, with the reason in
// `why`, when the path cannot be opened or is not a regular file (a
// directory, say), or when reading fails.
bool ReadRegularFile(const std::string& path, TextBuffer*& out, int& kept, std::string& why)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer forever;
    // for a regular file the flag changes nothing.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("it cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        why = std::string("it cannot be read: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "it is a directory, not a file"
                                    : "it is not a regular file (a FIFO or a device, say), so it is not read";
        ::close(fd);
        return false;
    }
    // The buffer belongs to the loader from the start, which releases it
    // when reading fails or memory runs out. Its capacity leaves room
    // for the NUL byte that the parser needs.
    out = new TextBuffer();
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
        // Not set to zero first: read() writes every byte that is kept.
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
                why = std::string("it cannot be read: ") + std::strerror(errno);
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
    if (ok)
        kept = fd;
    else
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
        // Nothing reads these values but the diagnostics, which take their
        // place from where they start, as in a full parse.
        node->value(place.value, 0);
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
    std::string why;
    int fd = -1;
    if (!ReadRegularFile(path, buffer, fd, why)) {
        std::cout << "file " << path << " no exists";
        if (Diagnostics::Process().Admit(Diagnostics::kInput))
            Diagnostics::Process().SayAbout(path, Diagnostics::Severity::error, why);
        return false;
    }
    const std::size_t file_size = buffer->size();
    buffer->push_back('\0');
    if (!source.Prepare(*buffer)) {
        ::close(fd);
        ExplainRefusal(path);
        return false;
    }
    // The parse changes the text in place; places are counted in the file
    // as saved: the UTF-8 text before entities were expanded, which the
    // source keeps; the decoded text, copied before the parse; or, as it
    // mostly is, the file itself, read again where a diagnostic needs it.
    SavedText saved;
    const bool expanded = source.entities.ExpandsAny();
    const bool decoded = !source.encoding.name.empty();
    if (expanded) {
        saved = SavedText::InMemory(source.Unexpanded());
    } else if (decoded) {
        prepared = *buffer;
        saved = SavedText::InMemory(std::string_view(prepared.data(), prepared.size() - 1));
    } else {
        saved = SavedText::FromFile(fd, file_size);
        fd = -1;
    }
    if (fd >= 0)
        ::close(fd);
    Diagnostics::Process().SetSource(path, buffer->data(), buffer->size() - 1, std::move(saved),
        expanded ? &source.entities : nullptr, decoded ? &source.placeholders : nullptr);
    return parse_buffer();
}

bool MyRapid::parse_buffer() { return Parse(*document, buffer->data(), &source); }

bool MyRapid::Parse(rapidxml::xml_document<char>& document, char* text, const SourceText* source)
{
    // Refused before parsing: the parser would run out of stack on it.
    MarkupScan scan = ScanMarkup(text);
    if (scan.too_deep) {
        std::cout << '|' << kNestingMessage << '|';
        EchoedInput::Write(std::cout, source ? source->EchoFrom(scan.too_deep) : scan.too_deep);
    }
    if (!ExplainScan(scan, text, source))
        return false;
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
        // Nothing before the document type declaration makes a node, and
        // the parser would misread its internal subset: it begins past it.
        if (scan.doctype_unended)
            throw rapidxml::parse_error("unexpected end of data", const_cast<char*>(scan.doctype_unended));
        document.parse<rapidxml::parse_no_data_nodes>(scan.parse_from ? text + (scan.parse_from - text) : text);
    } catch (const rapidxml::parse_error& error) {
        overflowing.Restore();
        std::cout << '|' << error.what() << '|';
        EchoedInput::Write(std::cout, source ? source->EchoFrom(error.where<char>()) : error.where<char>());
        ExplainParseError(error.what(), error.where<char>(), scan);
        return false;
    }
    overflowing.Restore();
    if (scan.mismatched_closing)
        ExplainMismatch(Diagnostics::Severity::warning, scan);
    // Put back the text and CDATA nodes that those walks would meet, so the
    // document reads as a full parse leaves it. The first element's go first,
    // while it is still the document's first node.
    if (rapidxml::xml_node<char>* first = document.first_node())
        InsertTextNodes(document, first, scan.in_first_element);
    InsertTextNodes(document, &document, scan.top_level);
    JoinFieldValues(document, text, scan.fields_to_join, field_copies);
    return true;
}

bool MyRapid::ExplainScan(const MarkupScan& scan, const char* text, const SourceText* source)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    if (scan.too_deep) {
        if (diagnostics.Admit(Diagnostics::kParse)) {
            diagnostics.Say(Diagnostics::Severity::error, scan.too_deep,
                "elements are nested deeper than 256 levels here; a catalog needs 4 [" + std::string(kNestingMessage)
                    + "]");
            diagnostics.ShowSource(scan.too_deep);
        }
        diagnostics.Finish();
        return false;
    }
    for (const char* reference : scan.undeclared_references) {
        const std::string_view name(reference, std::strchr(reference, ';') + 1 - reference);
        // Declared, but not as an entity that is expanded.
        const EntityExpansion::Entity* declared
            = source ? source->entities.Find(name.substr(1, name.size() - 2)) : nullptr;
        const bool external = declared && declared->kind == EntityExpansion::Kind::external;
        diagnostics.Defer(Diagnostics::kEntity, reference,
            external ? diagnostics.Quote(name) + " names an external file, which is never read; it is printed as written"
                     : "the entity " + diagnostics.Quote(name) + " is not declared; it is printed as written");
    }
    // Past the first hundred only the count is kept: admitting the rest
    // counts them for the line that says how many more there were.
    for (std::size_t more = scan.undeclared_references.size(); more < scan.undeclared_count; ++more)
        diagnostics.Admit(Diagnostics::kEntity);
    // The scan went over the whole text, unless it stopped at an error.
    const std::string_view whole(text, scan.end ? scan.end - text : std::strlen(text));
    EncodingCheck::Report(whole, source ? source->encoding : SourceEncoding::Detect(whole.data(), whole.size()));
    if (source && source->undecoded > 0)
        ExplainUndecoded(*source, text);
    return true;
}

void MyRapid::ExplainUndecoded(const SourceText& source, const char* parsed)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    // The first placeholder stands in the text before its entities were
    // expanded.
    const std::size_t offset = source.entities.ExpandsAny() ? source.entities.ExpandedOffset(source.first_undecoded)
                                                             : source.first_undecoded;
    const char* where = parsed + offset;
    std::string placeholder = diagnostics.SavedFrom(where, 12);
    placeholder = placeholder.substr(0, placeholder.find(']') + 1);
    const std::string& encoding = source.encoding.declared.empty() ? source.encoding.name : source.encoding.declared;
    std::string text = "what stands here cannot be decoded as " + diagnostics.Quote(encoding) + " and prints as "
        + placeholder;
    if (source.undecoded > 1)
        text += "; " + std::to_string(source.undecoded) + " places in all cannot be decoded";
    diagnostics.Defer(Diagnostics::kEncoding, where, text);
}

void MyRapid::ExplainRefusal(const std::string& path)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    // Nothing was parsed: places count in the text as Prepare left it.
    const std::string_view prepared_text(buffer->data(), buffer->size() - 1);
    diagnostics.SetSource(path, prepared_text.data(), prepared_text.size(), SavedText::InMemory(prepared_text));
    if (diagnostics.Admit(Diagnostics::kParse)) {
        std::string text;
        if (source.refused == SourceText::Refusal::encoding)
            text = "the declared encoding is not one iconv can convert; save the catalog as UTF-8, or declare one "
                   "such as windows-1250 or ISO-8859-2 [";
        else
            text = "the catalog's declared entities cannot be expanded; nothing is converted [";
        text += diagnostics.Quote(source.refusal) + "]";
        diagnostics.Say(Diagnostics::Severity::error, source.refused_at, text);
        diagnostics.ShowSource(source.refused_at);
    }
    diagnostics.Finish();
}

namespace {

// The name of the tag whose "<" (or "</") is at `tag`, read from the text as
// saved: the parse may have ended it with a NUL byte in place. Within an
// entity's expansion, where it is read as parsed, the "<" itself may be
// the NUL byte that ends the text before it.
std::string TagNameAt(Diagnostics& diagnostics, const char* tag)
{
    const std::string bytes = '<' + diagnostics.SavedFrom(tag + 1, 255);
    std::size_t start = bytes.size() > 1 && bytes[1] == '/' ? 2 : 1;
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\0' && !IsXmlSpace(bytes[end]) && bytes[end] != '>'
        && bytes[end] != '/' && bytes[end] != '?')
        ++end;
    return start < end ? bytes.substr(start, end - start) : std::string();
}

}  // namespace

void MyRapid::ExplainMismatch(Diagnostics::Severity severity, const MarkupScan& scan)
{
    Diagnostics& diagnostics = Diagnostics::Process();
    const std::string closing = diagnostics.Quote(TagNameAt(diagnostics, scan.mismatched_closing));
    const std::string open = diagnostics.Quote(TagNameAt(diagnostics, scan.mismatched_open));
    std::string text = "</" + closing + "> closes <" + open + ">, opened at ";
    std::string text_after = "; is </" + open + "> missing?";
    if (severity == Diagnostics::Severity::warning) {
        diagnostics.Defer(Diagnostics::kMarkup, scan.mismatched_closing, std::move(text), scan.mismatched_open,
            std::move(text_after));
        return;
    }
    // The opening tag comes first in the text: its place is counted first.
    text += diagnostics.PlaceOf(scan.mismatched_open) + text_after;
    diagnostics.Say(severity, scan.mismatched_closing, text);
    diagnostics.ShowSource(scan.mismatched_closing);
}

void MyRapid::ExplainParseError(const char* message, const char* where, const MarkupScan& scan)
{
    // What the parser says, in words.
    static const struct {
        const char* message;
        const char* words;
    } kWords[] = {
        {"unexpected end of data", "the file ends before its markup is complete"},
        {"expected <", "text outside the root element: only markup may stand there"},
        {"expected >", "expected \">\" to end the tag"},
        {"expected element name", "expected an element name after \"<\""},
        {"expected ;", "a character reference must end with \";\""},
        {"invalid numeric character entity", "a character reference names no character (past U+10FFFF)"},
        {"expected =", "expected \"=\" after the attribute's name"},
        {"expected ' or \"", "expected the attribute's value in quotes"},
        {"expected ?>", "a processing instruction must end with \"?>\""},
        {"expected PI target", "expected a name after \"<?\""},
        {"expected attribute name", "expected an attribute's name"},
    };
    std::string text = message;
    for (const auto& known : kWords)
        if (std::strcmp(known.message, message) == 0)
            text = known.words;
    const std::string tag = std::string(" [") + message + "]";

    Diagnostics& diagnostics = Diagnostics::Process();
    if (diagnostics.Admit(Diagnostics::kParse)) {
        const bool ends = std::strcmp(message, "unexpected end of data") == 0;
        // The parser's text ends at the first NUL byte: one before the end
        // of the file is a byte of the catalog.
        const bool nul = ends && where < diagnostics.Parsed() + diagnostics.ParsedSize();
        // The first closing tag that closed another element is where the
        // markup went wrong, whatever the parser met later.
        if (scan.mismatched_closing)
            ExplainMismatch(Diagnostics::Severity::error, scan);
        if (nul) {
            diagnostics.Say(Diagnostics::Severity::error, where,
                "a NUL byte, which XML does not allow; the catalog is read only up to it" + tag);
            diagnostics.ShowSource(where);
        } else if (scan.unreadable_tag) {
            diagnostics.Say(Diagnostics::Severity::error, scan.unreadable_tag, "a < in text must be written &lt;" + tag);
            diagnostics.ShowSource(scan.unreadable_tag);
        } else if (scan.mismatched_closing && ends) {
            diagnostics.Say(Diagnostics::Severity::note, where, text + tag);
        } else {
            diagnostics.Say(Diagnostics::Severity::error, where, text + tag);
            diagnostics.ShowSource(where);
            // The element left open, when nothing better is known.
            if (ends && scan.unclosed && !scan.mismatched_closing)
                diagnostics.Say(Diagnostics::Severity::note, scan.unclosed,
                    '<' + diagnostics.Quote(TagNameAt(diagnostics, scan.unclosed)) + "> opened here is never closed");
        }
    }
    diagnostics.Finish();
}
