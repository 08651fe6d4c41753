/*
 * Checks MemberFunction, which binds an object, one of its member functions and the arguments so
 * the call can be made later, and the Tuple value pack. Recorder's const members log what they
 * receive into a mutable vector, so tests can see which values reached the member. The tests pin
 * down when arguments are captured: by-value ones when the binder is built, by-reference ones when
 * it is invoked, and each call works on a fresh copy of what is stored.
 */
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

#include "util/member_function.h"
#include "util/shared_ptr.h"
#include "util/tuple.h"

using namespace TD::util;

namespace {

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A const object whose members write what they received into `seen`.
struct Recorder {
    mutable std::vector<int> seen;

    void take_value(int v) const { seen.push_back(v); }
    void take_box(const Box& b) const { seen.push_back(b.x0); }

    // Changes the caller's box during the call: the member must not see it.
    void change_during_call(const Box& b, Box* original) const
    {
        original->x0 = 99;
        seen.push_back(b.x0);
        // Logs 1 if the member got the caller's own object, 0 if it got a copy.
        seen.push_back(&b == original ? 1 : 0);
    }

    // Grows its own copy of the vector: the stored argument stays as made.
    int grow(std::vector<int> v) const
    {
        v.push_back(0);
        return static_cast<int>(v.size());
    }

    void write_shared(SharedPtr<int> target, int value) const { *target = value; }

    int sum(int a, const int& b, unsigned c) const { return a + b + static_cast<int>(c); }

    void take_pack(Tuple<unsigned, unsigned, unsigned, unsigned, unsigned> t) const
    {
        seen.push_back(static_cast<int>(t.get<2>()));
    }
};

} // namespace

TEST(BoundCall, ValueArgumentIsCopiedWhenTheCallIsMade)
{
    const Recorder r;
    int v = 1;
    // v is captured as the binder is built, so setting it to 2 afterwards never reaches the
    // member.
    MemberFunction<const Recorder, void, int> call(&r, &Recorder::take_value, v);
    v = 2;
    call();
    EXPECT_EQ(r.seen, std::vector<int>{1});
}

TEST(BoundCall, ReferenceArgumentSeesChangesMadeBeforeTheCall)
{
    const Recorder r;
    Box box{1, 0, 0, 0};
    MemberFunction<const Recorder, void, const Box&> call(&r, &Recorder::take_box, box);
    box.x0 = 5;
    call();
    box.x0 = 6;
    call();
    EXPECT_EQ(r.seen, (std::vector<int>{5, 6}));
}

TEST(BoundCall, ReferenceArgumentIsServedByACopyTakenAsTheCallStarts)
{
    const Recorder r;
    Box box{3, 0, 0, 0};
    // The member sets box.x0 to 99 before reading b.x0, yet reads 3 at a different address: the
    // reference is bound to a copy made as the call begins.
    MemberFunction<const Recorder, void, const Box&, Box*> call(&r, &Recorder::change_during_call, box, &box);
    call();
    EXPECT_EQ(box.x0, 99);
    EXPECT_EQ(r.seen, (std::vector<int>{3, 0})) << "the member saw the original, not a copy";
}

TEST(BoundCall, EachCallCopiesTheStoredValueAfresh)
{
    const Recorder r;
    MemberFunction<const Recorder, int, std::vector<int>> call(&r, &Recorder::grow, std::vector<int>{7, 8});
    // grow appends to its parameter, but the stored {7, 8} is copied anew for each call, so both
    // calls see two elements and return 3.
    EXPECT_EQ(call(), 3);
    EXPECT_EQ(call(), 3);
}

TEST(BoundCall, CopiesCallTheSameMemberAndShareWhatTheirArgumentsShare)
{
    const Recorder r;
    SharedPtr<int> target(new int(0));
    MemberFunction<const Recorder, void, SharedPtr<int>, int> first(&r, &Recorder::write_shared, target, 4);
    auto second = first;
    // Three owners: target plus the stored SharedPtr in first and in second, since copying the
    // binder copies its stored pointer, not the int.
    EXPECT_EQ(target.use_count(), 3);
    second();
    EXPECT_EQ(*target, 4);
    *target = 0;
    first();
    EXPECT_EQ(*target, 4);
}

TEST(BoundCall, ReturnsTheMembersResult)
{
    const Recorder r;
    int b = 20;
    // Deduction takes the types from the member's signature, so b stays const int& and the change
    // to 30 is seen: 1 + 30 + 300 = 331.
    MemberFunction call(&r, &Recorder::sum, 1, b, 300u);
    static_assert(std::is_same_v<decltype(call), MemberFunction<const Recorder, int, int, const int&, unsigned>>);
    b = 30;
    EXPECT_EQ(call(), 331);
}

TEST(BoundCall, CarriesATupleByValue)
{
    const Recorder r;
    MemberFunction call(&r, &Recorder::take_pack, Tuple<unsigned, unsigned, unsigned, unsigned, unsigned>(10, 4, 7, 8, 1));
    call();
    EXPECT_EQ(r.seen, std::vector<int>{7});
}

TEST(ValuePack, FiveValuesKeepTheirOrder)
{
    // (detail threshold, depth - 1, first index, stride, thread budget)
    const Tuple<unsigned, unsigned, unsigned, unsigned, unsigned> t(12, 3, 5, 8, 1);
    EXPECT_EQ(t.get<0>(), 12u);
    EXPECT_EQ(t.get<1>(), 3u);
    EXPECT_EQ(t.get<2>(), 5u);
    EXPECT_EQ(t.get<3>(), 8u);
    EXPECT_EQ(t.get<4>(), 1u);
    auto [threshold, depth, start, stride, budget] = t;
    EXPECT_EQ(threshold, 12u);
    EXPECT_EQ(depth, 3u);
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(stride, 8u);
    EXPECT_EQ(budget, 1u);
}

TEST(ValuePack, FourValuesKeepTheirOrder)
{
    const Tuple<unsigned, unsigned, unsigned, unsigned> t(0xffffffffu, 0, 7, 8);
    auto [threshold, depth, start, stride] = t;
    EXPECT_EQ(threshold, 0xffffffffu);
    EXPECT_EQ(depth, 0u);
    EXPECT_EQ(start, 7u);
    EXPECT_EQ(stride, 8u);
    static_assert(std::tuple_size_v<decltype(t)> == 4);
}
