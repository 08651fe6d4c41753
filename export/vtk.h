#pragma once
// The three-dimensional model of an export: an unstructured grid of integer
// points and cells in memory, written as a legacy VTK file in ASCII
// (DataFile Version 3.1, UNSTRUCTURED_GRID) with one integer scalar per cell
// named LAYERS.
//
// Points are layout database units, z included, written as stored: no
// scaling, no offset. Cells never share points: every shape appends its own
// corners, so a box or prism always costs 8 points. Keeping every cell's
// indices below the point count is the callers' duty when they append cells
// themselves.
//
// The grid is written once: by `write`, which says whether the whole file
// was written, or else by the destructor. A grid with an empty file name
// writes nothing and never touches the file system.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "util/geometry.h"

namespace TD::util {

// A point of the model: x, y and z in database units.
struct Point3 {
    std::int32_t x = 0, y = 0, z = 0;

    Point3() = default;
    Point3(std::int32_t ax, std::int32_t ay, std::int32_t az) : x(ax), y(ay), z(az) {}

    friend bool operator==(const Point3&, const Point3&) = default;
};

} // namespace TD::util

namespace TD {

// One cell: its legacy VTK type number, the indices of its points in the
// order the type prescribes, and its LAYERS scalar.
struct VtkCell {
    static constexpr std::int32_t polygon = 7;
    static constexpr std::int32_t pixel = 8;
    static constexpr std::int32_t voxel = 11;
    static constexpr std::int32_t hexahedron = 12;

    std::int32_t type = 0;
    std::vector<std::uint32_t> indices;
    std::uint32_t layer = 0;

    // Indices first, first + 1, ..., first + count - 1.
    VtkCell(std::uint32_t first, std::uint32_t count, std::int32_t type, std::uint32_t layer);
};

class Vtk {
public:
    std::vector<util::Point3> points;
    std::vector<VtkCell> cells;
    // The scalar given to every cell this object creates; set before the
    // shapes of each layer.
    std::uint32_t layer = 0;
    std::string file_name;

    explicit Vtk(std::string file_name);
    // Writes the file unless `write` already ran; never throws.
    ~Vtk();
    Vtk(const Vtk&) = delete;
    Vtk& operator=(const Vtk&) = delete;

    // A voxel (type 11): the corners as the rectangle holds them, x fastest,
    // then y, then z.
    void addBox(const util::Rect<int>& box, std::int32_t z0, std::int32_t z1);
    // A hexahedron (type 12): the four vertices at z0, then at z1.
    void addHexahedron(const util::Polygon<int, 4>& quad, std::int32_t z0, std::int32_t z1);
    // A prism: the polygon's triangles at z0 and at z1 (type 7), then one
    // side face (type 8) per edge, the last edge closing the ring. When the
    // outline cannot be triangulated nothing is added and the result is
    // false.
    bool addPolygon(const util::Polygon<int>& polygon, std::int32_t z0, std::int32_t z1);
    // One triangle (type 7) at height z.
    void addTriangle(const util::Polygon<int, 3>& triangle, std::int32_t z);

    // Writes the file now, once. True when the whole file was written.
    // A file that cannot be created gives the box "Cannot create file: "
    // and the name, a failed write "Cannot write file: " and the name; an
    // empty name writes nothing and gives false without a box. Later calls,
    // and the destructor, do nothing and give false.
    bool write();

    // The text of the file.
    void write_text(std::ostream& out) const;

private:
    std::uint32_t next_index() const { return static_cast<std::uint32_t>(points.size()); }

    bool written_ = false;
};

} // namespace TD
