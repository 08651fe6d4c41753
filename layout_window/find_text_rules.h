#pragma once
// Find text: stepping First / Next / Previous through the texts of cell 1
// (its own texts only, not those of placed cells) that equal the searched
// text exactly, and the enabled states of the three buttons. The search of
// one occurrence is a plain function over the cell; the stepping is a
// small state machine that calls back into the window to find and show.
#include <functional>
#include <optional>
#include <string>

#include "model/cell.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// One occurrence found.
struct FoundText {
    util::Point<int> position;
    std::string text;
};

// Occurrence n (n >= 1) of `text` among the cell's own texts, when it
// exists and lies inside the cell box (left and bottom edges included,
// right and top excluded; the box is not widened). An empty text finds
// nothing.
std::optional<FoundText> find_text_occurrence(const Cell& cell, const util::Rect<int>& cell_box,
                                              const std::string& text, int n);

// The Messages line of a find: "Find text " + string + " : (x, y)".
std::string find_text_message(const FoundText& found);

// The occurrence index and the three buttons' enabled states. `find` runs
// FindText(n): finds occurrence n and goes there, returning whether it did
// (the window shows "Text not found" itself when it did not).
class TextFinder {
public:
    using FindFunction = std::function<bool(int)>;

    explicit TextFinder(FindFunction find) : find_(std::move(find)) {}

    // FindBtnClick: index 1 and find it; found enables Next, not found
    // disables First until the text is edited.
    void find_first();
    // FindNextBtnClick: one further; found enables Previous, not found
    // disables Next and keeps the index.
    void find_next();
    // FindPrevBtnClick: below 2 disables Previous and does nothing more;
    // otherwise one back, and found enables Next.
    void find_prev();
    // FindEditChange: First enabled exactly when there is text; Next and
    // Previous disabled. The index stays.
    void edit_changed(const std::string& text);

    int index() const { return index_; }
    bool first_enabled() const { return first_enabled_; }
    bool next_enabled() const { return next_enabled_; }
    bool prev_enabled() const { return prev_enabled_; }

private:
    FindFunction find_;
    int index_ = 0;
    bool first_enabled_ = true;
    bool next_enabled_ = false;
    bool prev_enabled_ = false;
};

} // namespace TD::Lithoscan
