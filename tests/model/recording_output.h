/*
 * Records each shape a walk hands over as a Visit tagged with the calling thread. Copies of
 * RecordingOutput share one State through a shared_ptr, so every copy appends to and reads the
 * same list under its mutex. Readers work on a snapshot copy: visits keeps arrival order,
 * sorted_visits orders by kind then points, and count and saw search a fresh snapshot.
 */
#pragma once
// A walk output for tests: records every shape handed to it, with the
// thread that handed it over. Copies share one record list under a mutex,
// so walks with a thread budget may use it.
#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "util/geometry.h"

namespace TD::Lithoscan::test {

struct Visit {
    enum Kind { rect, polygon, box } kind;
    std::vector<util::Point<int>> points;
    std::thread::id thread;

    // Equality and ordering ignore the thread, so visits made on different threads compare equal
    // when kind and points match.
    friend bool operator==(const Visit& a, const Visit& b) { return a.kind == b.kind && a.points == b.points; }
    friend bool operator<(const Visit& a, const Visit& b)
    {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        // Points compare by x, then y. A list that is a prefix of a longer one sorts first, e.g.
        // {(0,0)} before {(0,0),(1,1)}.
        return std::lexicographical_compare(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                                            [](const auto& p, const auto& q) {
                                                return p.x != q.x ? p.x < q.x : p.y < q.y;
                                            });
    }
    friend std::ostream& operator<<(std::ostream& os, const Visit& v)
    {
        os << (v.kind == rect ? "rect" : v.kind == polygon ? "polygon" : "box");
        for (const auto& p : v.points)
            os << " (" << p.x << ", " << p.y << ")";
        return os;
    }
};

// A walk window that meets every shape.
inline const util::Rect<int> everywhere(INT_MIN, INT_MIN, INT_MAX, INT_MAX);

// Builds the same Visit that visit(Rect) records, with a default thread, so saw and == can match
// it against recorded visits.
inline Visit rect_visit(const util::Rect<int>& r) { return {Visit::rect, {{r.x0, r.y0}, {r.x1, r.y1}}, {}}; }

class RecordingOutput {
public:
    RecordingOutput() : state(std::make_shared<State>()) {}

    void visit(const util::Rect<int>& r) { add({Visit::rect, {{r.x0, r.y0}, {r.x1, r.y1}}, {}}); }
    void visit(const util::Polygon<int>& p) { add({Visit::polygon, {p.begin(), p.end()}, {}}); }
    void visit(const util::Polygon<int, 4>& b) { add({Visit::box, {b.v.begin(), b.v.end()}, {}}); }

    std::vector<Visit> visits() const
    {
        // Copies under the lock, so callers can inspect the result while other threads keep
        // adding.
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->visits;
    }
    std::vector<Visit> sorted_visits() const
    {
        auto v = visits();
        std::sort(v.begin(), v.end());
        return v;
    }
    std::size_t count() const { return visits().size(); }
    bool saw(const Visit& v) const
    {
        const auto all = visits();
        return std::find(all.begin(), all.end(), v) != all.end();
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<Visit> visits;
    };

    void add(Visit v)
    {
        // The id is read before locking because it names the caller, not shared state.
        v.thread = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(state->mutex);
        state->visits.push_back(std::move(v));
    }

    std::shared_ptr<State> state;
};

} // namespace TD::Lithoscan::test
