#pragma once
// The two upper levels of the binary GDSII grammar. The library level reads
// the header records, the units, the structures and ENDLIB, stores what the
// program uses into the loaded file, and catches every exception of the
// parse; the structure level reads one structure into a new CellView and
// hands it to the file. Both write their reports to the file's log and
// never show anything to the user.
#include "gds_binary/element_rule.h"
#include "gds_binary/read_state.h"
#include "gds_binary/record_rules.h"

namespace TD::Lithoscan {

class GdsFile;

// BGNSTR STRNAME [STRCLASS] elements ENDSTR. Writes the structure's name as
// a log line before its body is read; a structure that fails is discarded
// and, when it has a name, reported with its offset from BGNSTR and a hex
// dump of up to 2048 bytes from the failing record ("End of file" when the
// dump reaches the end). The element grammar is built once, with the rule.
class StructureRule {
public:
    StructureRule(GdsFile* file, ReadState* state);
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

private:
    GdsFile* file;
    ReadState* state;
    ElementRepeat body;
};

// HEADER BGNLIB [LIBDIRSIZE] [SRFNAME] [LIBSECUR] LIBNAME [REFLIBS] [FONTS]
// [ATTRTABLE] [GENERATIONS] [FORMAT [MASK {MASK} ENDMASKS]] UNITS
// {structure} ENDLIB; bytes after ENDLIB are never looked at.
//
// After the parse, matched or not, the file gets the version, library name
// and units read (0, empty, 0.0 when absent); a failed parse adds the line
// "parsing error, starting at position N from the beginning of the file.".
// An exception anywhere inside is caught and logged as one line ("Error:
// out of memory", "Error: " and its text, or "Internal Error"); the result
// is then no match at first, and the header values are left alone.
class LibraryRule {
public:
    explicit LibraryRule(GdsFile* file_) : file(file_) {}
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

private:
    GdsFile* file;
};

} // namespace TD::Lithoscan
