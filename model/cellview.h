#pragma once
// One cell (structure) of a loaded layout file together with the file it
// belongs to: the unit in which the readers deliver a structure, the file
// keeps its cells, and the renderer and the layout window draw.
//
// Created by a reader (or as a placeholder by add_instance) and owned by
// its creator until it is passed to GdsFile::add_cell; from then on the
// file owns it and it never moves, so placements may point at its cell.
// `file` is not owned and is never null for a view of a loaded file.
#include <cstdint>
#include <map>
#include <string>

#include "model/cell.h"
#include "util/no_copy.h"

namespace TD::util {
class Bitmap;
}

namespace TD::Lithoscan {

class GdsFile;
class CanvasTransform;
// Defined by the renderer (render/fill_mode.h), which draws with it.
enum class FillMode : int;

class CellView : util::NoCopy {
public:
    Cell cell;
    GdsFile* file = nullptr;

    // An empty cell of that name (no layers, no placements, placement
    // count 0) belonging to `file`.
    CellView(const std::string& name, GdsFile* file);
    // Destroys the cell; neither unregisters it from the file nor takes
    // back the placement counts its own placements added elsewhere.
    ~CellView();

    // The owning file's path; the key of the per-file display settings.
    const std::string& file_name() const;

    // Reader hooks. Each places the cell registered under `name` at
    // `offset`; a name not registered yet gets an empty placeholder, which
    // is registered at once and later filled in place by its definition.
    void add_instance(const Point& offset, const std::string& name);
    // A matrix exactly equal to (1, 0, 0, 1) is stored as a plain placement.
    void add_instance(const Point& offset, const std::string& name, const Transform& transform);

    // An array: columns x rows placements of `name` at the lattice points
    // of p0 (origin), p1 (past the last column) and p2 (past the last row),
    // column by column, each with `transform` when it is given. The name is
    // looked up once for the whole array. The placements are first booked
    // against the file's array budget (GdsFile::book_array_placements):
    // when that refuses them, nothing is stored, no placeholder is made and
    // the result is false.
    bool add_array(const std::string& name, const Point& p0, const Point& p1, const Point& p2,
                   std::uint32_t columns, std::uint32_t rows, const Transform* transform);

    // Adds a warning code to the owning file's set (held once).
    void add_warning(unsigned code);

    // The drawing half: declared here so that the entries keep their names
    // on the type, defined by the renderer (ls_render) so that the model
    // links no drawing code. Callers include render/cell_view_drawing.h,
    // which documents them and brings the types they take and return.
    std::map<unsigned, util::Bitmap> draw_layers(const CanvasTransform& view, const Rect& window,
                                                 const LayerSet& layers, unsigned depth, FillMode fill_mode,
                                                 bool auto_mode) const;
    util::Bitmap draw_layer(const CanvasTransform& view, const Rect& window, unsigned key, unsigned depth,
                            FillMode fill_mode) const;
    std::map<unsigned, util::Bitmap> draw_texts(const CanvasTransform& view, const Rect& window,
                                                const LayerSet& layers, unsigned depth, bool print) const;
    util::Bitmap draw_outlines(const CanvasTransform& view, const Rect& window, unsigned depth, bool names) const;
    util::Bitmap draw_composite(const CanvasTransform& view, int height, int width, FillMode fill_mode) const;
    std::string thumbnail_file_name(const std::string& key) const;
    util::Bitmap thumbnail() const;
    util::Bitmap layer_thumbnail(unsigned key, unsigned depth) const;

private:
    // The cell placed for `name`: the registered one, or a placeholder
    // registered now.
    Cell* placed_cell(const std::string& name);

    // The name placed last and its cell: runs of placements of one cell
    // look the name up once.
    std::string last_placed_name_;
    Cell* last_placed_ = nullptr;
};

} // namespace TD::Lithoscan
