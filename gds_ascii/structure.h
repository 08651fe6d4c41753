#pragma once
// One structure, from "STRUCT [date-time, date-time] name" through its
// elements to "ENDSTR", read into a new cell of the loaded file.
#include <string>

#include "gds_ascii/keyword.h"

namespace TD::Lithoscan {
class GdsFile;
}

namespace TD::GdsAsc {

// STRUCT with its two date-times, which are dropped. Stateless.
struct BgnstrRule {
    Match parse(Iterator first, Iterator last) const;
};

// The structure name: blanks, then one word of any bytes but blanks,
// quotes and brackets included, into `*name` (not owned).
struct StrnameRule {
    std::string* name;

    explicit StrnameRule(std::string* name_) : name(name_) {}

    Match parse(Iterator first, Iterator last) const;
};

// blanks "STRCLASS", standing alone (no value follows it). Stateless.
struct StrclassRule {
    Match parse(Iterator first, Iterator last) const;
};

// blanks "ENDSTR". Stateless.
struct EndstrRule {
    Match parse(Iterator first, Iterator last) const;
};

// Bound to the loaded file (not owned); not changed by a parse, so one rule
// serves every structure of a file. A parse builds a cell named "noname"
// owned by the file, reads the structure into it and names it; a structure
// that matched is handed to GdsFile::add_cell (filling a placeholder of
// that name in place). Every structure whose name was read writes the name
// and "\n" to the file's log; one that then failed also writes
//     struct record failed at position: N from beginning\nBuffer:\n<text>
// where N counts bytes from the start of this parse to the failure and
// <text> is the rest of that line (at most 800 bytes, no line end). A
// structure that fails before its name writes nothing. Placeholders and
// placement counts made by the elements of a failed structure stay.
// Exceptions of the file pass through; the unfinished cell is destroyed.
struct StructureRule {
    Lithoscan::GdsFile* file;

    explicit StructureRule(Lithoscan::GdsFile* file_) : file(file_) {}

    Match parse(Iterator first, Iterator last) const;
};

} // namespace TD::GdsAsc
