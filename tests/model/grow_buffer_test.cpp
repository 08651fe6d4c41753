// The in-place growing list holds what a std::vector fed the same way
// holds, through growth, erasure, copies and swaps.
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "model/grow_buffer.h"

namespace TD::Lithoscan {
namespace {

// Size is checked with ASSERT, so on a mismatch this helper returns before std::equal can read
// past the end of the reference; capacity may exceed size but never trail it.
template <class T>
void expect_same(const GrowBuffer<T>& list, const std::vector<T>& reference, const char* what)
{
    ASSERT_EQ(list.size(), reference.size()) << what;
    EXPECT_GE(list.capacity(), list.size()) << what;
    EXPECT_TRUE(std::equal(list.begin(), list.end(), reference.begin())) << what;
}

TEST(GrowBuffer, AgreesWithAVectorFedAlike)
{
    GrowBuffer<int> list;
    std::vector<int> reference;
    // 33334 pushes, 33333 emplaces and 33333 runs of three give 166666 values in all, forcing many
    // growths.
    for (int i = 0; i < 100000; ++i) {
        if (i % 3 == 0) {
            list.push_back(i);
            reference.push_back(i);
        } else if (i % 3 == 1) {
            list.emplace_back(-i);
            reference.emplace_back(-i);
        } else {
            const int run[] = {i, i + 1, i + 2};
            list.append(run, 3);
            reference.insert(reference.end(), run, run + 3);
        }
    }
    expect_same(list, reference, "appended");
    // Appending a null pointer with count 0 must change nothing.
    list.append(nullptr, 0);
    expect_same(list, reference, "nothing appended");

    // The copy is taken before the erasures; checking it afterwards shows that erasing from list
    // leaves the copy's 166666 values alone.
    const GrowBuffer<int> copy = list;
    const std::vector<int> copied = reference;
    // Erasing [10, 1000) removes 990 values from the middle, and the next erase keeps only the
    // first 5000.
    list.erase(list.begin() + 10, list.begin() + 1000);
    reference.erase(reference.begin() + 10, reference.begin() + 1000);
    expect_same(list, reference, "middle erased");
    list.erase(list.begin() + 5000, list.end());
    reference.erase(reference.begin() + 5000, reference.end());
    expect_same(list, reference, "tail erased");
    expect_same(copy, copied, "the copy kept its values");
    EXPECT_FALSE(copy == list);

    GrowBuffer<int> other;
    other.reserve(7);
    EXPECT_GE(other.capacity(), 7u);
    EXPECT_TRUE(other.empty());
    // other starts empty but with reserved room; the swap must hand list's 5000 values to other
    // and leave list empty.
    other.swap(list);
    expect_same(other, reference, "swapped in");
    EXPECT_TRUE(list.empty());
    list = other;
    EXPECT_TRUE(list == other);
    // Clearing other after the assignment must not touch the values list received.
    other.clear();
    EXPECT_TRUE(other.empty());
    expect_same(list, reference, "assigned");

    list.push_back(1);
    reference.push_back(1);
    // After one more push the size is 5001, and shrinking must bring capacity to exactly that, so
    // the next push grows a full buffer.
    list.shrink_to_fit();
    EXPECT_EQ(list.capacity(), list.size());
    expect_same(list, reference, "shrunk");
    list.push_back(2);
    reference.push_back(2);
    expect_same(list, reference, "grown after shrinking");
    // Shrinking an empty list must give up its storage: zero capacity and a null data pointer.
    list.clear();
    list.shrink_to_fit();
    EXPECT_EQ(list.capacity(), 0u);
    EXPECT_EQ(list.data(), nullptr);
}

} // namespace
} // namespace TD::Lithoscan
