#include "dspf/dspf_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace TD::Lithoscan;

namespace {

// Strings too long to live inside their std::string, so that a list that
// moved or copied them wrongly shows it.
std::string long_text(int i)
{
    return "a text long enough to need its own heap block, number " + std::to_string(i);
}

std::vector<std::string> texts(int count)
{
    std::vector<std::string> made;
    for (int i = 0; i < count; ++i)
        made.push_back(long_text(i));
    return made;
}

std::vector<std::string> as_vector(const DspfList<std::string>& list)
{
    return {list.begin(), list.end()};
}

TEST(DspfList, AnEmptyListHasNoBlock)
{
    DspfList<std::string> list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.capacity(), 0u);
    EXPECT_EQ(list.data(), nullptr);
    EXPECT_EQ(list.begin(), list.end());
    list.reserve(0);
    EXPECT_EQ(list.data(), nullptr);
    EXPECT_EQ(sizeof(list), sizeof(void*));
}

// Appending through every growth keeps the elements in order, also when
// the element appended is one of the list's own, read as it grows.
TEST(DspfList, AppendsInOrderThroughEveryGrowth)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "its own first element appended" : "new elements appended");
        DspfList<std::string> list;
        std::vector<std::string> expected;
        for (int i = 0; i < 100; ++i) {
            if (own && i > 0) {
                list.push_back(list.front());
                expected.push_back(expected.front());
            } else {
                list.push_back(long_text(i));
                expected.push_back(long_text(i));
            }
            ASSERT_EQ(list.size(), expected.size());
            ASSERT_GE(list.capacity(), list.size());
        }
        EXPECT_EQ(as_vector(list), expected);
        EXPECT_EQ(list.back(), expected.back());
    }
}

TEST(DspfList, ReserveKeepsTheElementsAndAppendingWithinItDoesNotMoveThem)
{
    DspfList<std::string> list(texts(3));
    list.reserve(50);
    EXPECT_EQ(list.capacity(), 50u);
    EXPECT_EQ(as_vector(list), texts(3));
    const std::string* const first = list.data();
    for (int i = 3; i < 50; ++i)
        list.emplace_back(long_text(i));
    EXPECT_EQ(list.data(), first);
    EXPECT_EQ(as_vector(list), texts(50));
}

// Copies own their elements; a moved-from list is empty and usable.
// A block placed in storage of the caller's takes the elements, is filled
// in place and is never freed by the list (freeing the caller's room
// would abort); a list grown past it moves to a block of its own. A short
// list's block is its elements alone (size and capacity kept in the list),
// up to the largest short capacity and one past it, which has a header.
TEST(DspfList, APlacedBlockHoldsTheListUntilItOutgrowsItAndIsNeverFreed)
{
    using List = DspfList<std::string>;
    for (const std::size_t room : {std::size_t{1}, std::size_t{4}, List::short_capacity, List::short_capacity + 1}) {
        SCOPED_TRACE("room " + std::to_string(room));
        const bool is_short = room <= List::short_capacity;
        EXPECT_EQ(List::placed_bytes(room), is_short ? room * sizeof(std::string) : List::block_bytes(room));
        std::vector<std::uint64_t> storage(List::placed_bytes(room) / sizeof(std::uint64_t) + 1);
        const auto* const placed =
            reinterpret_cast<const std::string*>(reinterpret_cast<const unsigned char*>(storage.data())
                                                 + (is_short ? 0 : List::header_bytes));
        {
            List list;
            list.push_back(long_text(0));
            EXPECT_TRUE(list.owns_block());
            list.place_in(storage.data(), room);
            EXPECT_FALSE(list.owns_block());
            EXPECT_EQ(list.data(), placed);
            EXPECT_EQ(list.capacity(), room);
            EXPECT_EQ(as_vector(list), texts(1));
            for (int i = 1; i < static_cast<int>(room); ++i)
                list.push_back(long_text(i));
            EXPECT_EQ(list.data(), placed);
            EXPECT_EQ(list.size(), room);
            EXPECT_EQ(as_vector(list), texts(static_cast<int>(room)));
            const List copy(list);
            EXPECT_TRUE(copy.owns_block());
            EXPECT_EQ(copy, list);
            list.push_back(long_text(static_cast<int>(room)));
            EXPECT_NE(list.data(), placed);
            EXPECT_TRUE(list.owns_block());
            EXPECT_EQ(as_vector(list), texts(static_cast<int>(room) + 1));
            EXPECT_EQ(as_vector(copy), texts(static_cast<int>(room)));
        }
        {
            List list;
            list.place_in(storage.data(), room);
            list.push_back(long_text(0));
            EXPECT_EQ(as_vector(list), texts(1));
            EXPECT_THROW(list.place_in(storage.data(), 0), std::bad_alloc); // less room than it holds
            List moved(std::move(list));
            EXPECT_TRUE(list.empty()); // NOLINT(bugprone-use-after-move): the state a move leaves
            EXPECT_EQ(moved.data(), placed);
            moved.clear();
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(moved.capacity(), room);
            moved.push_back(long_text(7));
            EXPECT_EQ(moved.data(), placed);
            EXPECT_EQ(moved.front(), long_text(7));
        }
    }
}

TEST(DspfList, CopiesAreIndependentAndMovesLeaveAnEmptyList)
{
    DspfList<std::string> original(texts(5));
    DspfList<std::string> copy(original);
    DspfList<std::string> assigned;
    assigned = original;
    copy[0] = "changed";
    assigned.push_back("added");
    EXPECT_EQ(as_vector(original), texts(5));
    EXPECT_NE(copy, original);
    EXPECT_EQ(assigned.size(), 6u);

    assigned = assigned; // to itself
    EXPECT_EQ(assigned.size(), 6u);

    DspfList<std::string> moved(std::move(original));
    EXPECT_EQ(as_vector(moved), texts(5));
    EXPECT_TRUE(original.empty()); // NOLINT(bugprone-use-after-move): the state a move leaves
    original.push_back("again");
    EXPECT_EQ(original.size(), 1u);

    moved = DspfList<std::string>{"x", "y"};
    EXPECT_EQ(as_vector(moved), (std::vector<std::string>{"x", "y"}));
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved, DspfList<std::string>{});
}

} // namespace
