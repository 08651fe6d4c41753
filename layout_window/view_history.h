#pragma once
// The layout window's view history (Back and Forward). Every recorded
// change of the view calls remember(view before) and then push(view after);
// a change made after going back drops every later entry and replaces the
// current one by the view as it is now (the user may have scrolled since).
// No limit on the length; empty with index 0 at start.
#include <vector>

#include "render/canvas_transform.h"

namespace TD::Lithoscan {

struct HistoryRec {
    std::vector<CanvasTransform> views;
    // Position of the current view in `views`; 0 while it is empty.
    int index = 0;

    // Erases the entries from `index` to the end (the current one included)
    // when there are any, appends v and makes it current.
    void remember(const CanvasTransform& v);
    // Appends v and makes it current.
    void push(const CanvasTransform& v);
    bool can_back() const;
    bool can_forward() const;
    // Move one entry and copy it into `out`; false (out untouched) at the
    // ends of the history.
    bool back(CanvasTransform& out);
    bool forward(CanvasTransform& out);
};

} // namespace TD::Lithoscan
