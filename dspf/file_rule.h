#pragma once
// The top level of a DSPF file: header, ".GLOBAL", subcircuits, ".END".
#include "dspf/records.h"
#include "dspf/text_release.h"
#include "grammar/match.h"

namespace TD::Lithoscan {

class Dspf;

// Reads the header lines into the header it is bound to (the process-wide
// `dspf_header`): "*|DSPF" and its optional version number (mandatory
// keyword), then, each optional and in this order only, "*|DATE",
// "*|VENDOR", "*|PROGRAM", "*|VERSION", "*|DESIGN", "*|DIVIDER",
// "*|DELIMITER", "*|DeviceFingerDelim", "*|BUSBIT", with skipped lines
// before each. Keywords are case-sensitive; blanks after every value take
// the line end. Extractors write "*|DESIGN" with a bare word right after
// the "*|DSPF" line, so it is also read there, quoted or bare; it is read
// at most once. A line out of order, repeated or unknown is consumed by
// nothing, and the parse stops in front of it. Fails only when "*|DSPF" is
// missing, with the stop where it was expected.
struct DspfHeaderRule {
    DspfHeader* header = nullptr;

    explicit DspfHeaderRule(DspfHeader* header_) : header(header_) {}

    util::Match<const char*> parse(const char* first, const char* last) const;
};

// The whole file, bound to the document it fills (freshly made): the
// header, an optional ".global" or ".GLOBAL" line with up to two names,
// every subcircuit appended in file order, and an optional closing ".end"
// or ".END" with the blanks and line ends after it.
//
// The stop tells how far the text was understood: anything the grammar
// does not consume lies after it. The result is not matched when a
// subcircuit that had begun (its ".subckt" keyword read) failed; the stop
// is then where that subcircuit failed, possibly the end of the text, and
// the partial cell is dropped while the cells before it stay. A `release`
// is handed to the subcircuits, and nothing before their records is read
// again.
struct DspfFileRule {
    Dspf* document = nullptr;
    DspfTextRelease* release = nullptr;

    explicit DspfFileRule(Dspf* document_, DspfTextRelease* release_ = nullptr)
        : document(document_), release(release_)
    {
    }

    util::Match<const char*> parse(const char* first, const char* last) const;
};

} // namespace TD::Lithoscan
