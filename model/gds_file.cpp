#include "model/gds_file.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/cellview.h"
#include "util/file64.h"

namespace TD::Lithoscan {

GdsFile::PublishedReader::PublishedReader(GdsFile& file, util::File64* reader) : file_(file)
{
    util::Lock<util::SimpleMutex> lock(file_.mutex);
    file_.reader = reader;
}

GdsFile::PublishedReader::~PublishedReader()
{
    util::Lock<util::SimpleMutex> lock(file_.mutex);
    file_.reader = nullptr;
}

GdsFile::GdsFile(const std::string& file_name_) : file_name(file_name_) {}

GdsFile::~GdsFile()
{
    for (auto& entry : cells)
        delete entry.second;
}

bool GdsFile::book_array_placements(std::uint32_t columns, std::uint32_t rows)
{
    const std::uint64_t n = std::uint64_t{columns} * rows;
    if (array_placements > array_placement_limit || n > array_placement_limit - array_placements) {
        log << "Error: array of " << columns << " x " << rows << " placements exceeds the limit of "
            << array_placement_limit << " placements\n";
        return false;
    }
    array_placements += n;
    return true;
}

void GdsFile::add_cell(std::unique_ptr<CellView> cell_view)
{
    cell_view->cell.shrink_to_fit();
    const auto [found, inserted] = cells.try_emplace(cell_view->cell.name, cell_view.get());
    if (inserted) {
        hash_entry(&*found);
        cell_view.release();
        return;
    }
    CellView* registered = found->second;
    registered->cell.swap(cell_view->cell);
    // The swap took the newcomer's count along; the registered object keeps
    // the count of the placements that already point at it.
    registered->cell.placement_count = cell_view->cell.placement_count;
}

void GdsFile::set_units(double db_in_user_units_, double db_in_meters_)
{
    db_in_user_units = db_in_user_units_;
    db_in_meters = db_in_meters_;
}

CellView* GdsFile::find_cell(const std::string& name)
{
    return const_cast<CellView*>(std::as_const(*this).find_cell(name));
}

const CellView* GdsFile::find_cell(const std::string& name) const
{
    if (hashed_ == cells.size()) {
        const CellEntry* entry = hashed_entry(name);
        return entry ? entry->second : nullptr;
    }
    const auto found = cells.find(name);
    return found == cells.end() ? nullptr : found->second;
}

namespace {

std::size_t name_hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

} // namespace

const GdsFile::CellEntry* GdsFile::hashed_entry(std::string_view name) const
{
    if (by_name_.empty())
        return nullptr;
    const std::size_t mask = by_name_.size() - 1;
    for (std::size_t i = name_hash(name) & mask; by_name_[i]; i = (i + 1) & mask)
        if (by_name_[i]->first == name)
            return by_name_[i];
    return nullptr;
}

void GdsFile::hash_entry(const CellEntry* entry)
{
    if (2 * (hashed_ + 1) > by_name_.size()) {
        std::vector<const CellEntry*> old(std::max<std::size_t>(16, 2 * by_name_.size()), nullptr);
        old.swap(by_name_);
        hashed_ = 0;
        for (const CellEntry* e : old)
            if (e)
                hash_entry(e);
    }
    const std::size_t mask = by_name_.size() - 1;
    std::size_t i = name_hash(entry->first) & mask;
    while (by_name_[i])
        i = (i + 1) & mask;
    by_name_[i] = entry;
    ++hashed_;
}

LayerSet GdsFile::layers() const
{
    LayerSet keys;
    for (const auto& entry : cells)
        for (const auto& layer : entry.second->cell.layer_map)
            keys.insert(layer.first);
    return keys;
}

long double GdsFile::progress() const
{
    util::Lock<util::SimpleMutex> lock(mutex);
    return reader ? reader->progress() : 1.0L;
}

namespace {

// Keeps the entries of `list` whose positions, counted from `offset`, are
// not listed in `positions` (ascending) from index `r` on; advances `r`.
template <class List>
void drop_positions(List& list, std::size_t offset, const std::vector<std::size_t>& positions, std::size_t& r)
{
    list.keep_if([&](std::size_t i) {
        if (r < positions.size() && positions[r] == offset + i) {
            ++r;
            return false;
        }
        return true;
    });
}

// Drops the placements at the given ascending positions, counted over the
// plain placements and then the transformed ones.
void drop_placements(Cell& cell, const std::vector<std::size_t>& positions)
{
    if (positions.empty())
        return;
    std::size_t r = 0;
    const std::size_t plain = cell.instances.size();
    drop_positions(cell.instances, 0, positions, r);
    drop_positions(cell.transformed_instances, plain, positions, r);
}

} // namespace

// A depth-first walk from every cell in name order, placements in stored
// order (plain, then transformed), with an explicit stack so that a deep
// hierarchy needs no deep thread stack. A placement of a cell that is on the
// current path closes a cycle and is removed. A placement that would make
// its parent more than `max_hierarchy_levels` deep is removed as well, so
// that the recursive computations on the loaded cells cannot exhaust the
// stack on a hostile file.
void GdsFile::compute_flat_layers() const
{
    for (const auto& [name, view] : cells)
        if (view)
            view->cell.flat_layers();
}

void GdsFile::remove_unsound_placements()
{
    enum class Mark : unsigned char { unseen, on_path, done };
    struct State {
        Mark mark = Mark::unseen;
        unsigned levels = 0;  // placement levels below the cell, once done
    };
    std::unordered_map<const Cell*, State> states;
    struct Frame {
        Cell* cell;
        std::size_t next = 0;  // over instances, then transformed_instances
        unsigned levels = 0;   // deepest kept placement so far
        // Positions (as `next` counts) of the placements to remove, dropped
        // in one pass when the cell is done: erasing each at once made a
        // cell with many of them quadratic.
        std::vector<std::size_t> removed;
    };
    std::vector<Frame> path;
    const Cell* last_child = nullptr;
    State* last_state = nullptr;

    auto remove = [this](Frame& parent, Cell& child, const std::string& reason) {
        Cell& cell = *parent.cell;
        log << "Warning: placement of " << child.name << " in " << cell.name << " removed: " << reason << "\n";
        --child.placement_count;
        cell.bbox_valid = false;
        parent.removed.push_back(parent.next - 1);
    };
    const std::string too_deep =
        "the hierarchy would be deeper than " + std::to_string(max_hierarchy_levels) + " levels";
    // Accounts for a placement of a finished child in the frame that made it.
    auto account = [&](Frame& parent, Cell& child, unsigned child_levels) {
        const unsigned levels = child_levels + 1;
        if (levels > max_hierarchy_levels)
            remove(parent, child, too_deep);
        else
            parent.levels = std::max(parent.levels, levels);
    };

    for (auto& entry : cells) {
        Cell* root = &entry.second->cell;
        if (states[root].mark != Mark::unseen)
            continue;
        states[root].mark = Mark::on_path;
        path.push_back({root, 0, 0, {}});
        while (!path.empty()) {
            Frame& top = path.back();
            Cell& cell = *top.cell;
            const std::size_t plain = cell.instances.size();
            if (top.next >= plain + cell.transformed_instances.size()) {
                drop_placements(cell, top.removed);
                const unsigned levels = top.levels;
                states[&cell] = {Mark::done, levels};
                path.pop_back();
                if (!path.empty())
                    account(path.back(), cell, levels);
                continue;
            }
            Cell* child = top.next < plain ? cell.instances[top.next].cell
                                           : cell.transformed_instances[top.next - plain].cell;
            ++top.next;
            if (!child)
                continue;
            // Runs of placements of one cell (arrays) look it up once; an
            // element reference stays good while the table grows.
            if (child != last_child) {
                last_child = child;
                last_state = &states[child];
            }
            State& state = *last_state;
            if (state.mark == Mark::on_path) {
                remove(top, *child, "it would place " + cell.name + " inside itself");
            } else if (state.mark == Mark::done) {
                account(top, *child, state.levels);
            } else {
                state.mark = Mark::on_path;
                path.push_back({child, 0, 0, {}});  // invalidates `top`
            }
        }
    }
}

} // namespace TD::Lithoscan
