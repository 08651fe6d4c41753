#include "dspf/dspf_list.h"

#include <gtest/gtest.h>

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
// in place and is never freed by the list (freeing the stack room below
// would abort); a list grown past it moves to a block of its own.
TEST(DspfList, APlacedBlockHoldsTheListUntilItOutgrowsItAndIsNeverFreed)
{
    constexpr std::size_t room = 4;
    alignas(std::string) unsigned char storage[DspfList<std::string>::block_bytes(room)];
    const auto* const placed = reinterpret_cast<const std::string*>(storage + DspfList<std::string>::header_bytes);
    {
        DspfList<std::string> list;
        list.push_back(long_text(0));
        list.push_back(long_text(1));
        EXPECT_TRUE(list.owns_block());
        list.place_in(storage, room);
        EXPECT_FALSE(list.owns_block());
        EXPECT_EQ(list.data(), placed);
        EXPECT_EQ(list.capacity(), room);
        list.push_back(long_text(2));
        list.push_back(long_text(3));
        EXPECT_EQ(list.data(), placed);
        EXPECT_EQ(as_vector(list), texts(4));
        list.push_back(long_text(4));
        EXPECT_NE(list.data(), placed);
        EXPECT_TRUE(list.owns_block());
        EXPECT_EQ(as_vector(list), texts(5));
    }
    {
        DspfList<std::string> list;
        list.place_in(storage, room);
        list.push_back(long_text(0));
        EXPECT_EQ(as_vector(list), texts(1));
        EXPECT_THROW(list.place_in(storage, 0), std::bad_alloc); // less room than it holds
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
