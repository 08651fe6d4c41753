/*
 * Tests the bounds-checked fixed-size containers Array and StaticVector of util. Each failing
 * operation must throw a TextError whose text names the operation: "Array::at" for checked access
 * and "StaticVector::push_back" for overflow. thrown_text turns every outcome into a string, so
 * one EXPECT_EQ checks both the error's kind and its text.
 */
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>

#include "util/array.h"
#include "util/static_vector.h"

using namespace TD::util;

namespace {

// The failing operation's name, as thrown (a fixed-text error); anything
// else is a failure of its own.
std::string thrown_text(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TextError& e) {
        // Only a TextError yields its text; the two markers below can never match an expected
        // operation name.
        return e.what();
    } catch (...) {
        return "<not a fixed-text error>";
    }
    return "<nothing thrown>";
}

} // namespace

// Pins the size type to 32-bit unsigned even for a tiny capacity.
static_assert(std::is_same_v<decltype(StaticVector<char, 8>().size()), std::uint32_t>);

TEST(FixedArray, AtChecksAgainstTheFixedSize)
{
    Array<int, 3> a{};
    a.at(2) = 9;
    EXPECT_EQ(a[2], 9);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(thrown_text([&] { a.at(3); }), "Array::at");
    // The largest size_t, which wraps to 0 when one is added, must still be refused.
    EXPECT_EQ(thrown_text([&] { a.at(static_cast<std::size_t>(-1)); }), "Array::at");
    // The const overload of at is a separate function and is checked on its own.
    const Array<int, 3>& c = a;
    EXPECT_EQ(thrown_text([&] { c.at(3); }), "Array::at");
    EXPECT_EQ(c.at(2), 9);
}

TEST(FixedVector, StartsEmpty)
{
    StaticVector<char, 4> v;
    EXPECT_EQ(v.size(), 0u);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.begin(), v.end());
    EXPECT_EQ(v.capacity(), 4u);
}

TEST(FixedVector, CheckedAccessTestsTheSizeNotTheCapacity)
{
    struct Row {
        unsigned filled;
        std::size_t index;
        bool throws;
    };
    // Indices between the size and the capacity must throw too: access is checked against what has
    // been pushed, not against the storage.
    const Row rows[] = {
        {0, 0, true},  // empty
        {1, 0, false},
        {1, 1, true},  // first slot past the size, inside the capacity
        {3, 2, false},
        {3, 3, true},
        {4, 3, false}, // full
        {4, 4, true},  // past the capacity
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("filled " + std::to_string(row.filled) + " index " + std::to_string(row.index));
        StaticVector<int, 4> v;
        for (unsigned i = 0; i < row.filled; ++i)
            v.push_back(static_cast<int>(10 + i));
        if (row.throws) {
            EXPECT_EQ(thrown_text([&] { v.at(row.index); }), "Array::at");
        } else {
            EXPECT_EQ(v.at(row.index), static_cast<int>(10 + row.index));
            const auto& c = v;
            EXPECT_EQ(c.at(row.index), static_cast<int>(10 + row.index));
        }
    }
}

TEST(FixedVector, OverflowThrowsAndKeepsTheContents)
{
    StaticVector<int, 3> v;
    for (int i = 1; i <= 3; ++i)
        v.push_back(i);
    EXPECT_EQ(thrown_text([&] { v.push_back(4); }), "StaticVector::push_back");
    int moved = 5;
    // Both the copy and the move overload must refuse a fourth element and leave the three stored
    // ones unchanged.
    EXPECT_EQ(thrown_text([&] { v.push_back(std::move(moved)); }), "StaticVector::push_back");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[2], 3);
    int sum = 0;
    // Iteration covers exactly size() elements: 1 + 2 + 3 = 6.
    for (int x : v)
        sum += x;
    EXPECT_EQ(sum, 6);
}

TEST(FixedVector, ClearEmptiesAndAllowsRefilling)
{
    StaticVector<int, 2> v;
    v.push_back(1);
    v.push_back(2);
    v.clear();
    EXPECT_TRUE(v.empty());
    // After clear, index 0 is past the size again, although that slot once held a value.
    EXPECT_EQ(thrown_text([&] { v.at(0); }), "Array::at");
    v.push_back(3);
    v.push_back(4);
    EXPECT_EQ(v.at(1), 4);
}

TEST(FixedVector, RecordBufferTakesExactlyItsCapacity)
{
    // The binary reader's record buffer: 32768 bytes fit, the next one fails.
    auto buffer = std::make_unique<StaticVector<char, 32768>>();
    for (unsigned i = 0; i < 32768; ++i)
        buffer->push_back(static_cast<char>(i));
    EXPECT_EQ(buffer->size(), 32768u);
    // Each value is truncated to char, so slot 32767 holds the low byte 0xff.
    EXPECT_EQ(buffer->at(32767), static_cast<char>(32767 & 0xff));
    EXPECT_EQ(thrown_text([&] { buffer->push_back('x'); }), "StaticVector::push_back");
}
