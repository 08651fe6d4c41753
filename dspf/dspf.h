#pragma once
// One DSPF parasitics file, read whole and parsed once.
#include <cstddef>
#include <string>
#include <vector>

#include "dspf/records.h"
#include "dspf/text_release.h"

namespace TD::Lithoscan {

// The subcircuits of one DSPF file with the names of its ".GLOBAL" line.
// Made in one step from a path and only read afterwards; never copied.
// The file is read once into one buffer of its size, which is given back
// while it is parsed and freed afterwards: the names of the line records
// are kept in the document's name pool.
//
// When reading stopped before the end of the text, `error_before` holds
// the (at most 60) bytes just before the stop and `error_from` the (at
// most 160) bytes from the stop on, raw; what was read before the stop
// stays in the document. A subcircuit that broke off at the end of the
// text gives `error_from` "unexpected end of file"; a file that cannot be
// opened or read gives an empty document with `error_from` "cannot read
// the file". A file read completely, an empty one included, leaves both
// empty. A UTF-8 byte-order mark at the start of the text is read past.
class Dspf {
public:
    static constexpr std::size_t error_before_bytes = 60;
    static constexpr std::size_t error_from_bytes = 160;
    static constexpr const char* unexpected_end = "unexpected end of file";
    static constexpr const char* unreadable_file = "cannot read the file";
    // What a reader of a file says when memory ran out while reading it.
    static constexpr const char* out_of_memory = "out of memory while reading the file";

    // An empty document, for the file grammar to fill.
    Dspf() = default;
    // Reads and parses the file at `path`. Parses write the process-wide
    // `dspf_header`: build one document at a time. Running out of memory
    // throws std::bad_alloc, all that was read released; whoever reads the
    // file reports it as a reading error (`out_of_memory`).
    explicit Dspf(const char* path);
    Dspf(const Dspf&) = delete;
    Dspf& operator=(const Dspf&) = delete;

    // The first cell whose name equals `name` when ASCII letter case is
    // ignored (other bytes compare exactly); null when there is none. Valid
    // as long as the document.
    const DspfCell* find_cell(const std::string& name) const;

    // True when reading stopped early or the file could not be read.
    bool has_error() const { return !error_from.empty(); }

    std::string first_global;
    std::string second_global;
    // Where the names of the cells' records and the blocks of their short
    // lists are stored: one pool for all cells (a pool of their own would
    // cost a small subcircuit many times what its records take). Before
    // `cells`, so that it outlives the lists whose blocks it holds.
    DspfNamePool names;
    std::vector<DspfCell> cells;
    std::string error_before;
    std::string error_from;

    // Parses [first, last) (the whole file) into this freshly made document
    // and cuts the error excerpts around where reading stopped. Nothing of
    // the text is kept.
    void parse_text(const char* first, const char* last) { parse(first, last, nullptr); }

private:
    void parse(const char* first, const char* last, DspfTextRelease* release);
};

} // namespace TD::Lithoscan
