#ifndef LOADER_DOCTYPEDECLARATION_H
#define LOADER_DOCTYPEDECLARATION_H

// Where a document type declaration ends, <!DOCTYPE CATALOG [ ... ]>, read
// as XML reads it: quoted literals (the external identifier, an entity's
// value, an attribute's default) may hold any character, "[", "]" and ">"
// included, and so may the comments and processing instructions of the
// internal subset. The subset ends at the first "]" outside all of these,
// however many brackets its literals hold.
//
// The parser skips a declaration by counting brackets, which a "]" in an
// entity's value ends too soon; the loader reads the declaration before
// the first element by this rule instead, and has the parser begin past it.
class DoctypeDeclaration {
public:
    // Past the ">" that ends the declaration, from `p` inside it, before
    // its internal subset or after it (just past "<!DOCTYPE", say); null
    // when the NUL-terminated text ends first.
    static const char* End(const char* p);

    // The "]" that ends the internal subset whose first character is at
    // `p` (just past its "["); null when the text ends first.
    static const char* SubsetEnd(const char* p);
};

#endif
