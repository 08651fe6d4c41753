#pragma once
// The GDSII export: a rectangle of one cell, or the whole cell, with the
// cells it places down to a depth, flattened into a new library of exactly
// one structure, written as the binary stream or as its ASCII
// transcription.
//
// Single use: the constructor performs the whole export on the calling
// thread (the shape walk and the text walk run with a thread budget of 1 and
// start no thread) and closes the file; `result()` then says whether the
// file was created, every write succeeded and it was closed. The library
// is written to a new file beside the target, which replaces the target
// only when it is complete: an export that fails or stops on an error
// leaves no file behind (and an older file of that name as it was), and
// says why in `result().error` (a text beginning "ERROR: ").
//
// A windowed export takes the texts whose flattened position lies in the
// export rectangle, right and top edges excluded; a whole-cell export
// (WholeCell) takes every shape and text the cell holds, texts on the edges
// of its box and outside its shapes included.
//
// Binary elements carry LAYER = the low and DATATYPE = the high 16 bits of
// the layer key, so a re-read file keeps its layers apart; an XY record
// holds up to 8,191 points. ASCII elements carry the whole key as the layer
// and datatype 0, which reads back to the same key; a text that the ASCII
// reader could not read back (empty, or holding a double quote) is skipped
// and counted in a warning, since on reading it would end the structure's
// element list and lose everything after it. Such an export is complete
// but not whole: `result().left_out()` is true.
//
// Not copyable; the walks hold pointers to it while the constructor runs.
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "export/gds_records.h"
#include "model/cell.h"
#include "model/text_ref.h"
#include "util/no_copy.h"

namespace TD::Lithoscan {

class CellView;
class GdsExport;

// The output of one exported layer: every shape or text put to it reaches
// the exporter's output for its kind with `layer`.
struct LayerIterator {
    unsigned layer = 0;
    GdsExport* exporter = nullptr;

    LayerIterator() = default;
    LayerIterator(unsigned layer_, GdsExport* exporter_) : layer(layer_), exporter(exporter_) {}

    void put(const Rect& r);
    void put(const Poly& p);
    void put(const util::Polygon<int, 4>& b);
    void put(const TextRef& t);

    // The hierarchy walk's name for put.
    template <class Shape>
    void visit(const Shape& s)
    {
        put(s);
    }
};

// What an export achieved.
struct ExportResult {
    // The output file was created.
    bool opened = false;
    // Every record or line reached the file, trailer and padding included.
    bool written = false;
    // The file was closed without error.
    bool closed = false;
    // Why the export stopped or failed, beginning "ERROR: "; empty on success.
    std::string error;
    // Texts left out of an ASCII file as unreadable, and the line saying so.
    std::uint64_t skipped_texts = 0;
    std::string warning;
    // Elements written, by kind.
    std::uint64_t rect_elements = 0;
    std::uint64_t polygon_elements = 0;
    std::uint64_t text_elements = 0;

    // The file is complete.
    bool ok() const { return opened && written && closed && error.empty(); }
    // Something the export was asked for is not in the file.
    bool left_out() const { return skipped_texts > 0; }
};

// Selects the whole-cell export.
struct WholeCell {};

// What an export writes and how.
struct GdsExportOptions {
    bool rects = true;
    bool polygons = true;
    bool texts = true;
    // Binary GDSII; false: the ASCII form.
    bool binary = true;
    // Cut shapes and drop texts at the export rectangle; the whole-cell
    // export never clips.
    bool clip_to_rect = false;
};

// Whether r holds everything the cell shows, edges included: the box of its
// shapes and every text of it and of the cells it places. Exporting such a
// rectangle unclipped is exporting the whole cell.
bool holds_whole_cell(const Rect& r, const Cell& cell);

class GdsExport : util::NoCopy {
public:
    // One entry per exported layer key.
    std::map<unsigned, LayerIterator> layer_iterators;
    std::ofstream out;
    // The exported region in the exported cell's units, normalised.
    Rect export_rect;
    bool rects;
    bool polygons;
    bool binary;
    bool clip_to_rect;

    // Exports at once. depth counts placement levels (0: the cell's own
    // shapes; unsigned(-1): all). `clock` gives the date of the library and
    // structure stamps.
    GdsExport(const CellView& cell_view, const std::string& file_name, const std::string& cell_name,
              const std::string& library_name, const Rect& export_rect, const LayerSet& layers, unsigned depth,
              const GdsExportOptions& options, ExportClock clock = local_time_now);
    // Exports everything the cell holds down to depth, without a window.
    GdsExport(const CellView& cell_view, const std::string& file_name, const std::string& cell_name,
              const std::string& library_name, WholeCell, const LayerSet& layers, unsigned depth,
              const GdsExportOptions& options, ExportClock clock = local_time_now);

    const ExportResult& result() const { return result_; }

    // Shape outputs: they apply the shape options and the clipping, then
    // call the element writers.
    void export_rectangle(Rect r, unsigned layer);
    void export_polygon(const Poly& p, unsigned layer);
    void export_box(const util::Polygon<int, 4>& b, unsigned layer);

    // Element writers.
    void write_rect(const Rect& r, unsigned layer);
    void write_polygon(const Poly& p, unsigned layer);
    void write_box(const util::Polygon<int, 4>& b, unsigned layer);
    void write_text(const TextRef& t, unsigned layer);

private:
    // The export itself, for both constructors.
    void run(const CellView& cell_view, const std::string& file_name, const std::string& cell_name,
             const std::string& library_name, const LayerSet& layers, unsigned depth, bool texts, bool whole_cell,
             ExportClock clock);
    void write_header(const CellView& cell_view, const std::string& cell_name, const std::string& library_name,
                      const ExportTime& time);
    void write_trailer();
    // The clipping step shared by export_polygon and export_box: nothing
    // when the shape's box and export_rect share no extent, the shape
    // whole when its box lies within export_rect, else the part inside, as
    // a rectangle when it is a box with a horizontal first edge.
    template <class Shape>
    void export_clipped(const Shape& s, unsigned layer);
    void write_whole(const Poly& p, unsigned layer);
    void write_whole(const util::Polygon<int, 4>& b, unsigned layer);
    // Writes a BOUNDARY of the given vertex list, closed (binary).
    template <class Vertices>
    void write_boundary(const Vertices& vertices, std::size_t n, unsigned layer);
    // Stops the export with `error`.
    [[noreturn]] void stop(const std::string& error);

    ExportResult result_;
};

} // namespace TD::Lithoscan
