#pragma once
// The outputs of the nearest-shape search. The walk hands every shape it
// reaches to `visit`; the iterator keeps the best point so far and a search
// square centred on the query that just encloses the distance to it. The
// square is also the walk's window, so each improvement prunes the rest.
//
// All coordinates are those of the cell the search started on. Copies share
// one best point and one square (SharedPtr with plain counts): a search runs
// on one thread, and guarding that state for concurrent walks is not done.
// The square is rebuilt in place, so a window bound to *square sees every
// shrink. Texts are never candidates.
//
// ClosestIterator offers the nearest outline point of each shape,
// ClosestVertexIterator the nearest corner or vertex; nothing else differs.
#include <cmath>
#include <cstdint>

#include "model/closest_point.h"
#include "util/geometry.h"
#include "util/shared_ptr.h"

namespace TD::Lithoscan {

// The state and the update rule both iterators share.
class ClosestSearch {
public:
    util::Point<int> query;
    util::SharedPtr<util::Point<int>, util::CheckedDeleter<util::Point<int>>> best;
    util::SharedPtr<util::Rect<int>, util::CheckedDeleter<util::Rect<int>>> square;

    // best starts at start; the square encloses the distance to it.
    ClosestSearch(const util::Point<int>& q, const util::Point<int>& start)
        : query(q), best(new util::Point<int>(start)),
          square(new util::Rect<int>(square_around(q, squared_distance(q, start))))
    {
    }

    // The square of half side ceil(sqrt(d2)) round q, normalised; sides
    // past the int range saturate.
    static util::Rect<int> square_around(const util::Point<int>& q, double d2)
    {
        const std::int64_t h = util::saturate_to_int(std::ceil(std::sqrt(d2)));
        return util::Rect<int>(util::saturate_to_int(q.x - h), util::saturate_to_int(q.y - h),
                               util::saturate_to_int(q.x + h), util::saturate_to_int(q.y + h), true);
    }

protected:
    bool meets_square(const util::Rect<int>& box) const { return util::meet(box, *square); }

    // A candidate replaces the best point only when strictly nearer, so of
    // shapes at equal distance the one handed over first wins.
    void offer(const util::Point<int>& p)
    {
        const double dnew = squared_distance(query, p);
        if (squared_distance(query, *best) > dnew) {
            *best = p;
            *square = square_around(query, dnew);
        }
    }
};

class ClosestIterator : public ClosestSearch {
public:
    using ClosestSearch::ClosestSearch;

    void visit(const util::Rect<int>& r)
    {
        if (meets_square(r))
            offer(nearest_point(query, r));
    }
    void visit(const util::Polygon<int>& p)
    {
        if (meets_square(p.bounding_box()))
            offer(nearest_point(query, p));
    }
    // A rectangle under a placement matrix, measured as a polygon.
    void visit(const util::Polygon<int, 4>& b)
    {
        if (meets_square(b.bounding_box()))
            offer(nearest_point(query, b));
    }
};

class ClosestVertexIterator : public ClosestSearch {
public:
    using ClosestSearch::ClosestSearch;

    void visit(const util::Rect<int>& r)
    {
        if (meets_square(r))
            offer(nearest_vertex(query, r));
    }
    void visit(const util::Polygon<int>& p)
    {
        if (meets_square(p.bounding_box()))
            offer(nearest_vertex(query, p));
    }
    void visit(const util::Polygon<int, 4>& b)
    {
        if (meets_square(b.bounding_box()))
            offer(nearest_vertex(query, b));
    }
};

} // namespace TD::Lithoscan
