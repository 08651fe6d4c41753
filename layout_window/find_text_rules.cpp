/*
 * Finds the n-th occurrence of a text among a cell's texts and accepts it only when it lies inside
 * the cell box, then formats the Messages line for it. TextFinder steps its index through the
 * occurrences by calling the window's find callback, and keeps the First, Next and Previous
 * enables consistent with what was found.
 */
#include "layout_window/find_text_rules.h"

#include "util/int_text.h"

namespace TD::Lithoscan {

std::optional<FoundText> find_text_occurrence(const Cell& cell, const util::Rect<int>& cell_box,
                                              const std::string& text, int n)
{
    if (text.empty() || n < 1)
        return std::nullopt;
    int count = n;
    TextRef ref = cell.find_text(text, count);
    // An occurrence outside the cell box counts as not found, so stepping stops there just as it
    // does past the last occurrence.
    if (!ref.found() || !util::contains(cell_box, ref.position))
        return std::nullopt;
    return FoundText{ref.position, ref.text};
}

std::string find_text_message(const FoundText& found)
{
    return "Find text " + found.text + " : (" + util::int_to_text(found.position.x) + ", " +
           util::int_to_text(found.position.y) + ")";
}

void TextFinder::find_first()
{
    index_ = 1;
    if (find_(index_))
        next_enabled_ = true;
    else
        first_enabled_ = false;
}

void TextFinder::find_next()
{
    ++index_;
    if (find_(index_)) {
        prev_enabled_ = true;
    } else {
        next_enabled_ = false;
        // The index goes back to the last occurrence found. For example, with 3 occurrences, Next
        // from 3 tries 4, fails and leaves the index at 3.
        --index_;
    }
}

void TextFinder::find_prev()
{
    // Index 1, or 0 before any First, has no occurrence before it.
    if (index_ < 2) {
        prev_enabled_ = false;
        return;
    }
    --index_;
    // When occurrence index - 1 is not found, the index has still moved back and the enables stay
    // as they were.
    if (find_(index_))
        next_enabled_ = true;
}

void TextFinder::edit_changed(const std::string& text)
{
    first_enabled_ = !text.empty();
    next_enabled_ = false;
    prev_enabled_ = false;
}

} // namespace TD::Lithoscan
