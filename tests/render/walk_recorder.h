#pragma once
// A walk output for tests of the drawing walks: every shape, text and frame
// that reaches it is written as one line into a shared, locked log, in the
// coordinates of the top cell. Frames are written as their layout boxes.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/walk_geometry.h"
#include "render/draw_outputs.h"

namespace TD::Lithoscan::walktest {

// The right triangle with its corner at (x, y) and legs of s.
inline Poly triangle(int x, int y, int s)
{
    Poly p;
    p.push_back({x, y});
    p.push_back({x + s, y});
    p.push_back({x, y + s});
    return p;
}

struct Log {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::atomic<int> coarse{0}; // the walk's notes that it drew coarser

    void add(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(s);
    }
    std::vector<std::string> sorted()
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto copy = lines;
        std::sort(copy.begin(), copy.end());
        return copy;
    }
};

struct Recorder {
    std::shared_ptr<Log> log = std::make_shared<Log>();

    template <class T>
    static std::string text_of(const char* kind, const T& v)
    {
        std::ostringstream os;
        os << kind << ' ' << v;
        return os.str();
    }
    void visit(const Rect& r) const { log->add(text_of("rect", r)); }
    void visit(const Poly& p) const { log->add(text_of("poly", p)); }
    void visit(const util::Polygon<int, 4>& b) const { log->add(text_of("box", b)); }
};

// The same output wanting what the level-of-detail rules leave out: marks
// are written as "mark" lines, notes that a rule drew coarser are counted.
struct MarkingRecorder : Recorder {
    void mark(const Rect& r) const { log->add(text_of("mark", r)); }
    void mark(const util::Polygon<int, 4>& b) const { log->add(text_of("mark box", b)); }
    void coarse() const { ++log->coarse; }
};

inline void put_text(const Recorder& r, const TextRef& t)
{
    std::ostringstream os;
    os << "text " << t.position.x << ' ' << t.position.y << ' ' << t.text;
    r.log->add(os.str());
}

inline void put_outline(const Recorder& r, const Instance<Cell*>& p)
{
    r.log->add(Recorder::text_of("frame", placed_box(p.cell->box(), p.offset)));
}

inline void put_outline(const Recorder& r, const Instance<Cell*, Transform>& p)
{
    r.log->add(Recorder::text_of("frame", placed_box(p.matrix, p.cell->box(), p.offset)));
}

} // namespace TD::Lithoscan::walktest

namespace TD::Lithoscan {
template <>
struct wants_marks<walktest::MarkingRecorder> : std::true_type {};
} // namespace TD::Lithoscan
