#include "model/cellview.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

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
    // A registered cell keeps its address (a definition fills its
    // placeholder in place), so the last answer stays right.
    if (last_placed_ && name == last_placed_name_)
        return last_placed_;
    Cell* placed;
    if (CellView* found = file->find_cell(name)) {
        placed = &found->cell;
    } else {
        auto placeholder = std::make_unique<CellView>(name, file);
        placed = &placeholder->cell;
        file->add_cell(std::move(placeholder));
    }
    last_placed_name_ = name;
    last_placed_ = placed;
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
    // list every element goes to is the same, so it is sized once here and
    // filled directly. Each position is p0 plus a column step plus a row
    // step: the row steps are computed once, a column step once per column.
    const bool plain = !transform || Instance<Cell*, Transform>(p0, placed, *transform).is_identity();
    std::vector<Point> row_steps(rows);
    for (std::uint32_t r = 0; r < rows; ++r)
        row_steps[r] = array_step(p0, p2, r, rows);
    auto fill = [&](auto& list, auto&&... matrix) {
        make_room(list, n);
        for (std::uint32_t c = 0; c < columns; ++c) {
            const Point column_start = wrapping_sum(p0, array_step(p0, p1, c, columns));
            for (const Point& step : row_steps)
                list.emplace_back(wrapping_sum(column_start, step), placed, matrix...);
        }
    };
    if (plain)
        fill(cell.instances);
    else
        fill(cell.transformed_instances, *transform);
    cell.note_placements(placed, n);
    return true;
}

void CellView::add_warning(unsigned code)
{
    if (file)
        file->warnings.insert(code);
}

} // namespace TD::Lithoscan
