/*
 * Checks SharedPtr, a reference-counted pointer, and CopyPtr, which copies its pointee, both with
 * a pluggable deleter, plus the NoCopy base. Tracked counts live objects and CountingDeleter
 * counts deletions; the fixture zeroes both before each test and requires no live Tracked
 * afterwards, so leaks, double deletes and early deletes show. The static asserts fix the default
 * deleter and require NoCopy to forbid copy and move while adding no size.
 */
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>
#include <utility>

#include "util/copy_ptr.h"
#include "util/no_copy.h"
#include "util/shared_ptr.h"

using namespace TD::util;

namespace {

// Counts live objects and deleter calls so ownership mistakes show as
// leaks, double deletes or early deletes.
struct Tracked {
    static inline int live = 0;
    int value;
    explicit Tracked(int v) : value(v) { ++live; }
    Tracked(const Tracked& o) : value(o.value) { ++live; }
    ~Tracked() { --live; }
};

struct CountingDeleter {
    static inline int calls = 0;
    void operator()(Tracked* p) const
    {
        ++calls;
        delete p;
    }
};

class OwningPointers : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tracked::live = 0;
        CountingDeleter::calls = 0;
    }
    // Runs after the test body's locals are destroyed, so a Tracked still alive here was never
    // deleted.
    void TearDown() override { EXPECT_EQ(Tracked::live, 0) << "an owned object leaked"; }
};

using Shared = SharedPtr<Tracked, CountingDeleter>;
using Owned = CopyPtr<Tracked, CountingDeleter>;

struct Derived : NoCopy {
    int x = 0;
};

} // namespace

static_assert(std::is_same_v<SharedPtr<int>, SharedPtr<int, CheckedDeleter<int>>>);
static_assert(std::is_same_v<CopyPtr<int>, CopyPtr<int, CheckedDeleter<int>>>);
static_assert(!std::is_copy_constructible_v<Derived> && !std::is_copy_assignable_v<Derived>);
static_assert(!std::is_move_constructible_v<Derived> && !std::is_move_assignable_v<Derived>);
static_assert(std::is_empty_v<NoCopy> && sizeof(Derived) == sizeof(int));

TEST_F(OwningPointers, SharedPtr_DefaultHoldsNoRecord)
{
    Shared p;
    EXPECT_EQ(p.get(), nullptr);
    // A default SharedPtr has no count record, so its count is 0 and copies share nothing.
    EXPECT_EQ(p.use_count(), 0);
    Shared copy(p);
    EXPECT_EQ(copy.use_count(), 0);
    EXPECT_EQ(p.release(), nullptr);
}

TEST_F(OwningPointers, SharedPtr_FromNullMakesARecordAndNeverCallsTheDeleter)
{
    {
        // Even from nullptr a record with count 1 is made, yet the deleter is not called when the
        // last holder goes.
        Shared p(nullptr);
        EXPECT_EQ(p.get(), nullptr);
        EXPECT_EQ(p.use_count(), 1);
        Shared copy(p);
        EXPECT_EQ(p.use_count(), 2);
    }
    EXPECT_EQ(CountingDeleter::calls, 0);
}

TEST_F(OwningPointers, SharedPtr_LastOfThreeCopiesDeletesOnce)
{
    auto* object = new Tracked(7);
    // The unique_ptr wrappers let the first two holders be destroyed at chosen points while third
    // lives on.
    auto first = std::make_unique<Shared>(object);
    auto second = std::make_unique<Shared>(*first);
    Shared third(*second);
    EXPECT_EQ(third.use_count(), 3);
    EXPECT_EQ(third.get(), object);

    first.reset();
    second.reset();
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(third.use_count(), 1);
    EXPECT_EQ(third->value, 7);
    EXPECT_EQ((*third).value, 7);
    EXPECT_EQ(CountingDeleter::calls, 0);

    third.reset();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(CountingDeleter::calls, 1);
}

TEST_F(OwningPointers, SharedPtr_AssignmentWithinOneRecordKeepsTheCount)
{
    Shared a(new Tracked(1));
    Shared b(a);
    a = b;
    EXPECT_EQ(a.use_count(), 2);
    auto& self = a;
    // Self-assignment, like assignment from a holder of the same record, must leave the count at
    // 2.
    a = self;
    EXPECT_EQ(a.use_count(), 2);
    EXPECT_EQ(a->value, 1);
    EXPECT_EQ(CountingDeleter::calls, 0);
}

TEST_F(OwningPointers, SharedPtr_AssignmentReleasesTheOldObjectWhenLast)
{
    Shared a(new Tracked(1));
    Shared b(new Tracked(2));
    a = b;
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(a->value, 2);
    EXPECT_EQ(b.use_count(), 2);

    // Moving hands over the record without changing its count: a is left empty and moved shares
    // with b at 2.
    Shared moved(std::move(a));
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(moved.use_count(), 2);
}

TEST_F(OwningPointers, SharedPtr_ResetLeavesOtherHoldersTheOldObject)
{
    Shared a(new Tracked(1));
    Shared keeper(a);
    // reset gives a a new record; keeper alone holds object 1, so both counts are 1 and two
    // Tracked are live.
    a.reset(new Tracked(2));
    EXPECT_EQ(a->value, 2);
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(keeper->value, 1);
    EXPECT_EQ(keeper.use_count(), 1);
    EXPECT_EQ(Tracked::live, 2);

    keeper.reset();
    EXPECT_EQ(keeper.get(), nullptr);
    EXPECT_EQ(Tracked::live, 1);
}

TEST_F(OwningPointers, SharedPtr_ReleaseEmptiesEveryHolderAndKeepsTheObject)
{
    auto* object = new Tracked(3);
    Tracked* taken = nullptr;
    {
        Shared a(object);
        Shared b(a);
        // release through one holder empties every holder of that record while the count stays 2;
        // the object must then be deleted by hand.
        taken = b.release();
        EXPECT_EQ(taken, object);
        EXPECT_EQ(a.get(), nullptr);
        EXPECT_EQ(b.get(), nullptr);
        EXPECT_EQ(a.use_count(), 2);
    }
    EXPECT_EQ(CountingDeleter::calls, 0);
    EXPECT_EQ(Tracked::live, 1);
    delete taken;
}

TEST_F(OwningPointers, SharedPtr_SwapExchangesRecords)
{
    Shared a(new Tracked(1));
    Shared b(new Tracked(2));
    Shared b2(b);
    a.swap(b);
    EXPECT_EQ(a->value, 2);
    EXPECT_EQ(a.use_count(), 2);
    EXPECT_EQ(b->value, 1);
    EXPECT_EQ(b.use_count(), 1);
}

TEST_F(OwningPointers, CopyPtr_CopyOwnsItsOwnPointee)
{
    Owned a(new Tracked(5));
    Owned b(a);
    ASSERT_NE(b.get(), nullptr);
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(b->value, 5);
    b->value = 6;
    EXPECT_EQ(a->value, 5);
    EXPECT_EQ(Tracked::live, 2);

    // Assigning copies b's pointee into a new object and deletes a's old one: two stay live and
    // one deletion is counted.
    a = b;
    EXPECT_EQ(a->value, 6);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(Tracked::live, 2);
    EXPECT_EQ(CountingDeleter::calls, 1) << "assignment deletes the old pointee";
}

TEST_F(OwningPointers, CopyPtr_NullCopiesToNull)
{
    Owned a;
    Owned b(a);
    EXPECT_EQ(b.get(), nullptr);
    Owned c(new Tracked(1));
    // Assigning a null CopyPtr deletes c's pointee and leaves c null.
    c = a;
    EXPECT_EQ(c.get(), nullptr);
    EXPECT_EQ(CountingDeleter::calls, 1);
}

TEST_F(OwningPointers, CopyPtr_ResetReleaseAndMove)
{
    Owned a(new Tracked(1));
    a.reset(new Tracked(2));
    EXPECT_EQ(CountingDeleter::calls, 1);
    EXPECT_EQ(a->value, 2);

    Owned b(std::move(a));
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b->value, 2);
    EXPECT_EQ(Tracked::live, 1);

    // release gives up ownership without calling the deleter, so the test deletes the object
    // itself.
    Tracked* taken = b.release();
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(CountingDeleter::calls, 1);
    delete taken;
}
