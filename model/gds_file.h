#pragma once
// One layout file in memory: its path, the header values the readers found
// (library name, version, units), its cells by name, whether reading
// succeeded, the readers' log and warning codes, and, while `read` runs,
// the open file so that another thread can ask for the progress.
//
// The file owns every CellView in `cells`, placeholders included, and
// deletes them with itself; pointers to them stay valid until then. It is
// filled by one loader thread (`read`) and only read afterwards. `mutex`
// guards `reader` alone: the GUI thread's `progress` may run while `read`
// does; every other field is read only after the loader has finished.
//
// Warning codes: 1 a PATH of zero length, 2 a TEXT element in an irregular
// record order; any other code stands for errors in general.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/cell.h"
#include "util/mutex.h"
#include "util/no_copy.h"

namespace TD::util {
class File64;
}

namespace TD::Lithoscan {

class CellView;

class GdsFile : util::NoCopy {
public:
    // The path given at construction; never changes.
    std::string file_name;
    // From the file's library name; empty until a reader sets it.
    std::string library_name;
    // From the file's version number; 0 until a reader sets it.
    int version = 0;
    // The UNITS values in the file's order: the size of a database unit in
    // user units and in metres; 0.0 until set_units.
    double db_in_user_units = 0.0;
    double db_in_meters = 0.0;
    // By name, compared byte by byte; owned.
    std::map<std::string, CellView*> cells;
    // The reader's top grammar matched.
    bool read_ok = false;
    // The file being read: set only while `read` runs; guarded by `mutex`.
    util::File64* reader = nullptr;
    std::set<unsigned> warnings;
    // Placements the file's arrays have expanded to so far, and the most
    // they may expand to. A few dozen bytes of array element describe up to
    // 32,767 x 32,767 placements; without a bound one small hostile file
    // would exhaust memory and lose everything loaded. Real layouts expand
    // arrays per cell, far below the bound. The fuzz targets lower it.
    std::uint64_t array_placements = 0;
    std::uint64_t array_placement_limit = max_array_placements;
    // Reader messages as text: parse failures with byte positions, caught
    // exceptions, removed cyclic placements.
    std::stringstream log;
    mutable util::SimpleMutex mutex;

    explicit GdsFile(const std::string& file_name);
    // Deletes every cell view; never touches `reader`.
    ~GdsFile();

    // Reads the whole file on the calling (loader) thread: binary GDSII
    // when the first four bytes are 00 06 00 02, the ASCII transcription
    // otherwise. Throws the 64-bit file's text when the file cannot be
    // opened. Afterwards placements that would place a cell inside itself
    // are removed, one log line each, so every hierarchy walk ends.
    // Defined with the readers (loading), so the model links neither.
    void read();

    // Publishes the open file for `progress` and withdraws it on every
    // exit, exceptions included, before the file is closed.
    class PublishedReader {
    public:
        PublishedReader(GdsFile& file, util::File64* reader);
        ~PublishedReader();
        PublishedReader(const PublishedReader&) = delete;
        PublishedReader& operator=(const PublishedReader&) = delete;

    private:
        GdsFile& file_;
    };

    // Removes placements that close a cycle or reach deeper than
    // `max_hierarchy_levels`, one log line each. `read` calls it after
    // the readers.
    void remove_unsound_placements();
    // Takes every cell's flattened layer set (Cell::flat_layers) once the
    // hierarchy is final, so that the drawing and the cell information find
    // it ready. `read` calls it last.
    void compute_flat_layers() const;

    // Enters a cell view under its cell's current name, taking ownership.
    // When that name is registered already (a placeholder, or a structure
    // defined twice), the registered object takes over the newcomer's
    // contents, keeps its own address and placement count, and the
    // newcomer is deleted.
    void add_cell(std::unique_ptr<CellView> cell_view);

    void set_units(double db_in_user_units, double db_in_meters);

    // Books the columns x rows placements of one array against the limit.
    // When they would take the count past it, nothing is booked, the log
    // receives "Error: array of <columns> x <rows> placements exceeds the
    // limit of <limit> placements" and the result is false: the element is
    // malformed and its reader fails it.
    bool book_array_placements(std::uint32_t columns, std::uint32_t rows);

    // Exactly that name (case-sensitive), or null.
    CellView* find_cell(const std::string& name);
    const CellView* find_cell(const std::string& name) const;

    // The union of every cell's own layer keys, placeholders included.
    LayerSet layers() const;

    // How far `read` has got: the open file's fraction (below 1) while it
    // runs, 1.0 before and after. Safe from another thread.
    long double progress() const;

    // The deepest hierarchy a loaded file keeps, in placement levels below
    // a cell. Box, count and depth computations and the walks recurse once
    // per level; real layouts stay far below this.
    static constexpr unsigned max_hierarchy_levels = 1000;
    // The bound on the placements all arrays of one file expand to.
    static constexpr std::uint64_t max_array_placements = 100000000;

private:
    using CellEntry = std::map<std::string, CellView*>::value_type;
    // The entry of `cells` for name, or null, through by_name_.
    const CellEntry* hashed_entry(std::string_view name) const;
    void hash_entry(const CellEntry* entry);

    // The entries of `cells` by a hash of their names, open addressing, at
    // most half full, kept by add_cell: the readers look a cell up for
    // every placement they read. Used only while it holds as many names as
    // `cells`, so an entry made in `cells` some other way sends find_cell
    // back to the map.
    std::vector<const CellEntry*> by_name_;
    std::size_t hashed_ = 0;
};

} // namespace TD::Lithoscan
