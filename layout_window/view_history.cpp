/*
 * Keeps the Back and Forward list as a vector of views and the index of the current one.
 * remember() and push() are called as a pair around each recorded change, and back() and forward()
 * move the index one step only after can_back() and can_forward() confirm that the step stays
 * inside the vector.
 */
#include "layout_window/view_history.h"

namespace TD::Lithoscan {

void HistoryRec::remember(const CanvasTransform& v)
{
    if (!views.empty() && index >= 0 && static_cast<std::size_t>(index) < views.size())
        views.erase(views.begin() + index, views.end());
    views.push_back(v);
    index = static_cast<int>(views.size()) - 1;
}

void HistoryRec::push(const CanvasTransform& v)
{
    views.push_back(v);
    index = static_cast<int>(views.size()) - 1;
}

bool HistoryRec::can_back() const
{
    // Going back needs at least two entries: index 0 is the oldest view and has nothing before it.
    return !views.empty() && static_cast<std::size_t>(index) < views.size() && index > 0;
}

bool HistoryRec::can_forward() const
{
    return !views.empty() && index < static_cast<int>(views.size()) - 1;
}

bool HistoryRec::back(CanvasTransform& out)
{
    if (!can_back())
        return false;
    --index;
    out = views[static_cast<std::size_t>(index)];
    return true;
}

bool HistoryRec::forward(CanvasTransform& out)
{
    if (!can_forward())
        return false;
    ++index;
    out = views[static_cast<std::size_t>(index)];
    return true;
}

} // namespace TD::Lithoscan
