#pragma once
// One file of a project: what kind of file it is, its path, its layer and
// cell settings, and the loader that reads it in the background.
//
// The path identifies the file within its project; every look-up compares
// it byte for byte. Copies share one loader and through it one loaded
// layout, which lives until the last copy holding the loader goes
// (destroying a loader waits for a load that is still running). The shared
// count is not atomic: copies are made and dropped on the GUI thread only.
#include <iosfwd>
#include <string>
#include <vector>

#include "project/cell_params.h"
#include "project/gds_load.h"
#include "project/layer_params.h"

namespace TD::Lithoscan {

class GdsFile;

class FileParams {
public:
    // What `kind` holds.
    enum Kind : int {
        other_document = 0, // handed to the shell; also a file that cannot be opened
        binary_gds = 1,
        ascii_gds = 2,
    };

    // A predicate on one text: a FileParams whose path, or a CellParams
    // whose name, equals it byte for byte.
    struct Finder {
        std::string text;
        bool operator()(const FileParams& file) const { return file.path == text; }
        bool operator()(const CellParams& cell) const { return cell.name == text; }
    };

    int kind = other_document;
    std::string path;
    LayerList layers;
    GdsLoadPtr loader;
    std::vector<CellParams> cells;

    // The path unchanged, its kind decided now from the file's first bytes
    // (binary GDSII, else ASCII GDS, else other), no layers, cells or loader.
    explicit FileParams(const std::string& path);

    // The first settings of the cell of that name; when there are none,
    // appends CellParams(name) and returns it. Does not touch the project's
    // modified flag.
    CellParams& cell_params(const std::string& name);

    // Matches the layer list to the loaded layout's layer keys: entries of
    // keys the layout lacks are erased (of a key listed twice the later
    // entry stays), the layout's new keys are appended in ascending order
    // with their defaults; the survivors keep their order and settings.
    // Returns whether the list changed. Does nothing without a loaded layout.
    bool sync_layers();

    // Starts a load when there is no loader or the last load is done (the
    // earlier loader is released); while a load runs, does nothing.
    void load();
    // True when a loader exists and has finished.
    bool load_done() const;
    // The loaded layout once done; null before and after a failure by an error.
    GdsFile* gds_file() const;
    // The loader's elapsed value (start tick, then seconds); 0 without a loader.
    double load_time() const;
    // The loader's progress; 1.0 without a loader.
    double load_progress() const;
    // The loader's result; false without a loader and until done.
    bool load_succeeded() const;
    // Why the last load failed by an error ("" when it did not, or is running).
    std::string load_error() const;

    // Writes the layer list as a layer-assignment document.
    void export_layers(std::ostream& out) const;
    // Reads a layer-assignment document; when its list differs from the
    // layer list (count, or any of the six fields at some position),
    // replaces the list with it and returns true, else returns false. The
    // modified flag is not touched. Throws ProjectFileError "invalid layer file"
    // with nothing changed.
    bool import_layers(std::istream& in);
};

} // namespace TD::Lithoscan
