/*
 * Builds the grid in memory as shapes are added and writes it to disk once. Each add method takes
 * the current point count as the first index of its new cell, appends that cell's own corners,
 * then appends cells whose indices run on from there, tagged with the grid's current `layer`.
 * `write` streams the text of `write_text` into a replacement file and commits it only when the
 * stream reports no error. The destructor calls `write`, so a grid that is never written
 * explicitly still reaches disk, and `written_` keeps the file from being written twice.
 */
#include "export/vtk.h"

#include <fstream>
#include <utility>

#include "platform/message_box.h"
#include "util/replacing_file.h"
#include "util/triangulate.h"

namespace TD {

// Indices are consecutive from `first`: first 16 and count 8 give 16..23.
VtkCell::VtkCell(std::uint32_t first, std::uint32_t count, std::int32_t t, std::uint32_t l) : type(t), layer(l)
{
    indices.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        indices.push_back(first + i);
}

Vtk::Vtk(std::string name) : file_name(std::move(name)) {}

Vtk::~Vtk()
{
    try {
        write();
    } catch (...) {
        // Nothing leaves a destructor; the box has said what it could.
    }
}

void Vtk::addBox(const util::Rect<int>& box, std::int32_t z0, std::int32_t z1)
{
    // The index is taken before any corner is appended, so the voxel's indices cover exactly the
    // eight corners below: with 4 points stored, z0 corners are 4..7 and z1 corners 8..11.
    const std::uint32_t first = next_index();
    for (std::int32_t z : {z0, z1}) {
        points.emplace_back(box.x0, box.y0, z);
        points.emplace_back(box.x1, box.y0, z);
        points.emplace_back(box.x0, box.y1, z);
        points.emplace_back(box.x1, box.y1, z);
    }
    cells.emplace_back(first, 8, VtkCell::voxel, layer);
}

void Vtk::addHexahedron(const util::Polygon<int, 4>& quad, std::int32_t z0, std::int32_t z1)
{
    // The same four vertices in the quad's order at z0, then at z1, so the index order holds by
    // construction.
    const std::uint32_t first = next_index();
    for (std::int32_t z : {z0, z1})
        for (const auto& q : quad.v)
            points.emplace_back(q.x, q.y, z);
    cells.emplace_back(first, 8, VtkCell::hexahedron, layer);
}

void Vtk::addTriangle(const util::Polygon<int, 3>& triangle, std::int32_t z)
{
    const std::uint32_t first = next_index();
    for (const auto& q : triangle.v)
        points.emplace_back(q.x, q.y, z);
    cells.emplace_back(first, 3, VtkCell::polygon, layer);
}

bool Vtk::addPolygon(const util::Polygon<int>& polygon, std::int32_t z0, std::int32_t z1)
{
    std::vector<util::Polygon<int, 3>> triangles;
    // Triangulation runs before anything is appended, so a failure leaves points and cells
    // untouched.
    if (!util::triangulate(polygon, triangles))
        return false;
    // Every triangle gets a bottom and a top copy with their own points: a square split into two
    // triangles adds 4 polygon cells and 12 points here.
    for (const auto& t : triangles) {
        addTriangle(t, z0);
        addTriangle(t, z1);
    }
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = polygon[i];
        // The last edge wraps to vertex 0, closing the ring: four vertices give edges 0-1, 1-2,
        // 2-3, 3-0.
        const auto& b = polygon[i + 1 == n ? 0 : i + 1];
        const std::uint32_t first = next_index();
        // Corner order a-low, b-low, a-high, b-high; a square adds 4 side cells and 16 points, 28
        // points and 8 cells in all.
        points.emplace_back(a.x, a.y, z0);
        points.emplace_back(b.x, b.y, z0);
        points.emplace_back(a.x, a.y, z1);
        points.emplace_back(b.x, b.y, z1);
        cells.emplace_back(first, 4, VtkCell::pixel, layer);
    }
    return true;
}

void Vtk::write_text(std::ostream& out) const
{
    out << "# vtk DataFile Version 3.1";
    out << "\nLithoscan 3D export";
    out << "\nASCII\nDATASET UNSTRUCTURED_GRID";
    out << "\nPOINTS " << points.size() << " int\n";
    for (const auto& p : points)
        out << '\n' << p.x << ' ' << p.y << ' ' << p.z;
    // The CELLS size counts each cell's leading count as well as its indices: one voxel and one
    // triangle give 2 + 8 + 3 = 13.
    std::uint64_t list_size = cells.size();
    for (const auto& c : cells)
        list_size += c.indices.size();
    out << "\n\nCELLS " << cells.size() << ' ' << list_size;
    for (const auto& c : cells) {
        out << '\n' << c.indices.size();
        for (std::uint32_t i : c.indices)
            out << ' ' << i;
    }
    out << "\n\nCELL_TYPES " << cells.size();
    for (const auto& c : cells)
        out << '\n' << c.type;
    // One scalar per cell, in the same order as the cells above.
    out << "\n\nCELL_DATA " << cells.size();
    out << "\nSCALARS LAYERS INT LOOKUP_TABLE default";
    for (const auto& c : cells)
        out << '\n' << c.layer;
}

bool Vtk::write()
{
    if (written_ || file_name.empty())
        return false;
    // Set before any file work, so a failed attempt is not retried by a later call or by the
    // destructor.
    written_ = true;
    // Written beside the target and renamed only when complete, so a
    // failed write leaves no partial model (and an older file as it was).
    util::ReplacingFile file(file_name);
    std::ofstream out;
    // Only when the replacement file exists is its descriptor closed and its path reopened as a
    // truncating stream; otherwise the stream stays closed and the check below reports it.
    if (file.created()) {
        file.close_fd();
        out.open(file.path(), std::ios::out | std::ios::trunc);
    }
    if (!out.is_open()) {
        platform::message_box("Cannot create file: " + file_name, "Lithoscan");
        return false;
    }
    write_text(out);
    // Closing flushes the buffer; a failed flush sets the stream's error state, so `!out` also
    // catches errors that only show at close.
    out.close();
    if (!out || !file.commit()) {
        // A full disk or a lost device: the file is incomplete.
        platform::message_box("Cannot write file: " + file_name, "Lithoscan");
        return false;
    }
    return true;
}

} // namespace TD
