#pragma once
// The top rule of the ASCII GDS reader: a whole file, from VERSION through
// the header, the structures and ENDLIB. Bytes after ENDLIB are not read.
#include "gds_ascii/keyword.h"

namespace TD::Lithoscan {
class GdsFile;
}

namespace TD::GdsAsc {

// Bound to the loaded file it fills (not owned). Built by GdsFile::read for
// one parse and dropped.
class LibraryRule {
public:
    explicit LibraryRule(Lithoscan::GdsFile* file) : file_(file) {}

    // Matches the whole grammar through "ENDLIB" (stop just after it), or
    // fails at the first required element that does not fit. Whatever the
    // result, the version, library name and units read so far (0, empty,
    // 0.0 when not reached) are stored in the file. On failure the log
    // receives
    //     parsing error, starting at position N from the beginning of the file.\nBuffer:\n<text>
    // with N the failure's file offset and <text> the rest of that line (at
    // most 800 bytes, no line end). Structures read before a failure stay
    // in the file. Exceptions of the file (a read error) pass through, and
    // then nothing is stored and nothing reported.
    Match parse(Iterator first, Iterator last) const;

private:
    Lithoscan::GdsFile* file_;
};

} // namespace TD::GdsAsc
