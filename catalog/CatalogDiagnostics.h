#ifndef CATALOG_CATALOGDIAGNOSTICS_H
#define CATALOG_CATALOGDIAGNOSTICS_H

#include <cstddef>
#include <string_view>

#include <rapidxml/rapidxml.hpp>

#include "latex/FieldTable.h"

// What the catalog tree explains on standard error while it is built: a
// record that lacks a field (with a child whose name is close to it), a
// field given twice, a child of a record that is none of its fields, a
// child of CATALOG that is no record, a date that is not year-day-month.
// Each names the record by its kind and its number among the records of
// its kind, as the document numbers them.
class CatalogDiagnostics {
public:
    // The record being built from now on: its kind and its number.
    static void StartRecord(const char* kind, std::size_t number);

    // `record` has no child named `field.name`; `fields` are all of its
    // kind's fields, whose names are never offered as a misspelling.
    static void MissingField(rapidxml::xml_node<char>* record, const FieldTable::Row& field,
        const FieldTable::Row* fields, std::size_t count);

    // Whether `record` holds a child element that is none of its kind's
    // fields, and so is never printed; false for a node that is no record.
    static bool HoldsUnprintedChild(rapidxml::xml_node<char>* record);

    // Before the record `first` is built, the first that holds such a
    // child: each element name that records of one kind hold as a child
    // but that is none of the kind's fields, from `first` to the last
    // record, is held back to be reported once, at its first place, with
    // how many records of the kind have it. A child that a missing field's
    // note offers as a misspelling is explained there already, so it is
    // not the place reported, though its record is counted.
    static void ReportUnprintedChildren(rapidxml::xml_node<char>* first);

    // `first` is the field that is used, and a later sibling has its name.
    static void FieldGivenTwice(rapidxml::xml_node<char>* first);

    // `child` of CATALOG is no record: an element, text or CDATA.
    static void NotARecord(rapidxml::xml_node<char>* child);

    // A DATE whose text has no hyphen (`hyphens` 0) or one, whose month or
    // day is no month or day (a day of 0 or past 31), or with text from a
    // third hyphen on, `left_out`, which is not printed. Where the month is
    // no month, the date as it was likely meant follows, where it is one:
    // written year-month-day, or with the year last, day first or month
    // first.
    static void DateNotYearDayMonth(rapidxml::xml_node<char>* date, int hyphens, std::string_view year,
        std::string_view day, std::string_view month, std::string_view left_out);

    // Once the document is written: one warning for the characters it
    // holds that pdflatex prints as placeholders but LuaLaTeX prints, with
    // the packages that LuaLaTeX needs where they are not installed, and
    // one for the characters that no font of the document has. Each says
    // how many values hold them, names the first few and stands at the
    // first one.
    static void ReportPlaceholders();

    // Where `node` starts in the parsed text: the "<" of an element or of
    // a CDATA section, the first character of a text run.
    static const char* Start(rapidxml::xml_node<char>* node);

    // The child of `record` whose name is closest to `wanted` (the same
    // letters in another case, or at most two letters inserted, left out,
    // changed or swapped) and is none of `fields`; null when none is.
    static rapidxml::xml_node<char>* CloseName(rapidxml::xml_node<char>* record, std::string_view wanted,
        const FieldTable::Row* fields, std::size_t count);
};

#endif
