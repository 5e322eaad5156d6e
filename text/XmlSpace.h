#ifndef TEXT_XMLSPACE_H
#define TEXT_XMLSPACE_H

// The parser's whitespace: space, tab, carriage return and line feed. A
// value made only of these is empty, and TeX reads a run of them as one
// space.
inline bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

#endif
