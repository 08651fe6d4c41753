#include "model/cellview.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "model/gds_file.h"
#include "model/placement_matrix.h"

namespace TD::Lithoscan {

CellView::CellView(const std::string& name, GdsFile* file_) : cell(name), file(file_) {}

CellView::~CellView() = default;

const std::string& CellView::file_name() const
{
    return file->file_name;
}

Cell* CellView::placed_cell(const std::string& name)
{
    if (CellView* found = file->find_cell(name))
        return &found->cell;
    auto placeholder = std::make_unique<CellView>(name, file);
    Cell* placed = &placeholder->cell;
    file->add_cell(std::move(placeholder));
    return placed;
}

void CellView::add_instance(const Point& offset, const std::string& name)
{
    cell.add_instance(Instance<Cell*>(offset, placed_cell(name)));
}

void CellView::add_instance(const Point& offset, const std::string& name, const Transform& transform)
{
    cell.add_instance(Instance<Cell*, Transform>(offset, placed_cell(name), transform));
}

namespace {

// Room for n more placements, taken once per array. Growth keeps doubling,
// so a run of small arrays stays linear instead of reallocating each time.
template <class List>
void make_room(List& list, std::size_t n)
{
    const std::size_t wanted = list.size() + n;
    if (wanted > list.capacity())
        list.reserve(std::max(wanted, 2 * list.capacity()));
}

} // namespace

bool CellView::add_array(const std::string& name, const Point& p0, const Point& p1, const Point& p2,
                         std::uint32_t columns, std::uint32_t rows, const Transform* transform)
{
    if (!file->book_array_placements(columns, rows))
        return false;
    Cell* placed = placed_cell(name);
    const std::size_t n = std::size_t{columns} * rows;
    // Cell::add_instance stores an exact identity as a plain placement; the
    // list every element goes to is the same, so it is sized once here.
    const bool plain = !transform || Instance<Cell*, Transform>(p0, placed, *transform).is_identity();
    if (plain)
        make_room(cell.instances, n);
    else
        make_room(cell.transformed_instances, n);
    for (std::uint32_t c = 0; c < columns; ++c)
        for (std::uint32_t r = 0; r < rows; ++r) {
            const Point at = array_position(p0, p1, p2, c, r, columns, rows);
            if (plain)
                cell.add_instance(Instance<Cell*>(at, placed));
            else
                cell.add_instance(Instance<Cell*, Transform>(at, placed, *transform));
        }
    return true;
}

void CellView::add_warning(unsigned code)
{
    if (file)
        file->warnings.insert(code);
}

} // namespace TD::Lithoscan
