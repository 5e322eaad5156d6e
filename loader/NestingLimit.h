#ifndef LOADER_NESTINGLIMIT_H
#define LOADER_NESTINGLIMIT_H

// The parser descends by recursion, one level per open element, so a deep
// enough input would overflow the stack. Inputs nested deeper than this are
// refused before they are parsed; a catalog needs four levels.
constexpr int kMaxNestingDepth = 10000;

// What the loader reports for such an input, in place of a parser message.
constexpr const char* kNestingMessage = "elements nested deeper than 10000 levels";

// Scans the NUL-terminated `text` the way the parser will read it with its
// default flags (comments, CDATA sections, processing instructions and
// declarations skipped; quoted attribute values passed over) and returns the
// "<" of the first element opened deeper than kMaxNestingDepth, or null when
// there is none before the end of the text or before the first place where
// the parser will stop with an error of its own.
const char* FindNestingOverflow(const char* text);

#endif
