#ifndef LOADER_MARKUPSCAN_H
#define LOADER_MARKUPSCAN_H

#include <cstddef>
#include <vector>

#include "loader/Diagnostics.h"

// The parser descends by recursion, one level per open element, so a deep
// enough input would overflow the stack. Inputs nested deeper than this are
// refused before they are parsed; a catalog needs four levels. At about 250
// bytes of stack a level, 256 levels fit a 1 MiB stack many times over, in
// the release build and under the sanitizers alike.
constexpr int kMaxNestingDepth = 256;

// What the loader reports for such an input, in place of a parser message.
constexpr const char* kNestingMessage = "elements nested deeper than 256 levels";

// A text or CDATA node that the parser would make, placed by the number of
// element siblings that come before it.
struct TextNodePlace {
    bool cdata;
    std::size_t elements_before;
    // Where its value starts: the run's first character, blanks included,
    // or the first character inside the CDATA section.
    const char* value;
};

// Where an element stands in the raw input: from its "<" to just past the
// ">" that ends it, as offsets from the start of the text.
struct ElementSpan {
    std::size_t begin;
    std::size_t end;
};

// What a scan of the raw input learns before it is parsed.
struct MarkupScan {
    // The "<" of the first element opened deeper than kMaxNestingDepth, or
    // null.
    const char* too_deep = nullptr;
    // CDATA sections at top level, and text runs and CDATA sections directly
    // inside the first top-level element, in document order. The loader
    // parses without text nodes, which nothing below these levels reads, and
    // puts these back so that the document looks as a full parse leaves it.
    std::vector<TextNodePlace> top_level;
    std::vector<TextNodePlace> in_first_element;
    // The elements three levels down in the first top-level element (the
    // fields of the catalog's records) whose value the loader makes itself:
    // those whose content holds markup (a child element, a comment, a
    // processing instruction or a CDATA section), whose character data is
    // not one text run, and those whose text is whitespace written as
    // references, which is an empty value.
    std::vector<ElementSpan> fields_to_join;
    // The "&" of the first numeric character reference, in element text or
    // an attribute value, whose number does not even fit in 64 bits. The
    // parser would let it wrap around into some other character instead of
    // refusing it as past U+10FFFF.
    const char* overflowing_reference = nullptr;
    // References to named entities other than the five predefined ones
    // ("&nbsp;"), in text: the parser leaves them as
    // written. The first kShownPerKind of them, and how many there are.
    std::vector<const char*> undeclared_references;
    std::size_t undeclared_count = 0;
    // The "<" of the first closing tag whose name is not that of the
    // element it closes, and the "<" of that element: the parser lets any
    // closing tag close the innermost element, so this is where the markup
    // first went wrong. Both null when every closing tag names its element.
    const char* mismatched_closing = nullptr;
    const char* mismatched_open = nullptr;
    // Where the scan stopped at an error: the "<" of the innermost element
    // still open there (the one the end of the text leaves open, say), and
    // the "<" of a tag that the parser cannot read as one because no name
    // starts right after it ("<5 °C", "< b"): a "<" meant as text. Null
    // when there is none.
    const char* unclosed = nullptr;
    const char* unreadable_tag = nullptr;
    // Where the scan stopped at top level: the NUL byte that ends the text,
    // or text where the parser expects "<". Null where a construct stopped
    // it first (an error, the nesting limit).
    const char* end = nullptr;
    // Where the parser is to begin: past the document type declaration
    // before the first element, whose internal subset the scan reads as XML
    // does (the parser would end it at a "]" in an entity's value); null
    // for the start of the text. Where the text ends inside that
    // declaration instead, its NUL byte is `doctype_unended`: then the
    // parser is not to run, the text ends too soon.
    const char* parse_from = nullptr;
    const char* doctype_unended = nullptr;
    // How many elements and attributes the parser will make nodes for, as
    // far as the scan went: the loader sizes its memory from them.
    std::size_t elements = 0;
    std::size_t attributes = 0;
};

// Scans the NUL-terminated `text` the way the parser reads it with its
// default flags: comments, processing instructions and declarations make no
// node, quoted attribute values are passed over, any closing tag ends the
// innermost element. Stops at the first element past the nesting limit, and
// at the first place where the parser will stop with an error of its own.
MarkupScan ScanMarkup(const char* text);

// The "<" of the innermost element still open where a scan of `text` stops
// (for a text that ends too soon, the element that the end leaves open), or
// null when none is.
const char* UnclosedElement(const char* text);

// Makes the parser refuse a reference too large for 64 bits the way it
// refuses one past U+10FFFF: while it exists, the reference's digits read
// as U+110000 and end there; Restore puts the original bytes back, so that
// the parser's error echoes the input as it was.
class OverflowingReference {
public:
    // Does nothing when `reference` is null.
    explicit OverflowingReference(char* reference);
    ~OverflowingReference() { Restore(); }
    OverflowingReference(const OverflowingReference&) = delete;
    OverflowingReference& operator=(const OverflowingReference&) = delete;

    void Restore();

private:
    char* digits = nullptr;
    char saved[8] = {};
    std::size_t length = 0;
};

#endif
