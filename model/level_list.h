#pragma once
// A list kept by the thread for one nesting level of the walks: a walk
// using its list enters placed cells whose walks take one of their own.
// Lists are kept for the thread's next walks, so a level allocates (and
// touches fresh memory) only the first time the thread reaches it, or
// when a list outgrows what it held before. Cleared when taken; a deque:
// adding a level moves no list in use. One set of levels per element type.
#include <cstddef>
#include <deque>
#include <vector>

namespace TD::Lithoscan {

template <class T>
class LevelList {
public:
    LevelList() : level_(depth()++)
    {
        if (lists().size() <= level_)
            lists().emplace_back();
        lists()[level_].clear();
    }
    ~LevelList() { --depth(); }
    LevelList(const LevelList&) = delete;
    LevelList& operator=(const LevelList&) = delete;

    std::vector<T>& get() const { return lists()[level_]; }

private:
    static std::deque<std::vector<T>>& lists()
    {
        thread_local std::deque<std::vector<T>> kept;
        return kept;
    }
    static std::size_t& depth()
    {
        thread_local std::size_t level = 0;
        return level;
    }
    std::size_t level_;
};

} // namespace TD::Lithoscan
