// StaticVector::extend: room for several elements in one call, with the
// capacity rule of push_back.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

#include "util/static_vector.h"

using TD::util::StaticVector;

namespace {

TEST(StaticVectorExtend, CountsInTheRoomAfterTheCurrentElements)
{
    // before is how many elements are pushed first, more is what extend asks for, and fits says
    // whether before + more stays within the capacity of 8.
    struct Row {
        std::uint32_t before;
        std::uint32_t more;
        bool fits;
    } rows[] = {
        {0, 0, true}, {0, 8, true}, {3, 5, true}, {8, 0, true},
        {0, 9, false}, {3, 6, false}, {8, 1, false},
        {1, 0xffffffffu, false},  // must not wrap into a fit
    };
    for (const Row& row : rows) {
        StaticVector<unsigned char, 8> v;
        for (std::uint32_t i = 0; i < row.before; ++i)
            v.push_back(static_cast<unsigned char>('a' + i));
        // A failing row must throw CapacityError with push_back's message and leave the size as it
        // was. The row {1, 0xffffffff} checks that the sum is not formed in 32 bits, where 1 +
        // 0xffffffff wraps to 0 and would seem to fit.
        if (!row.fits) {
            std::string text = "(nothing thrown)";
            try {
                v.extend(row.more);
            } catch (const TD::util::CapacityError& e) {
                text = e.what();
            }
            EXPECT_EQ(text, "StaticVector::push_back") << row.before << " + " << row.more;
            EXPECT_EQ(v.size(), row.before) << "a failed extend changes nothing";
            continue;
        }
        // extend returns the first new slot. For {3, 5}, room is data() + 3 and the size becomes
        // 8. The writes below show the room is usable, and the loop after them checks that the
        // earlier elements were kept.
        unsigned char* room = v.extend(row.more);
        EXPECT_EQ(room, v.data() + row.before);
        EXPECT_EQ(v.size(), row.before + row.more);
        for (std::uint32_t i = 0; i < row.more; ++i)
            room[i] = 'x';
        for (std::uint32_t i = 0; i < row.before; ++i)
            EXPECT_EQ(v[i], 'a' + i) << "the elements before stay";
    }
}

} // namespace
