#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "dspf/dspf_name.h"

using namespace TD::Lithoscan;

namespace {

// Names of every size from 1 to 40 and a few whose length takes two bytes,
// over all byte values (NUL and bytes above 127 included).
std::vector<std::string> sample_names()
{
    std::vector<std::string> names;
    for (std::size_t size : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 31, 40, 127, 128, 300}) {
        std::string name(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            name[i] = static_cast<char>((i * 37 + size * 11) & 0xff);
        names.push_back(name);
    }
    return names;
}

TEST(DspfNamePool, GivesBackTheBytesOfEveryName)
{
    DspfNamePool pool;
    for (const std::string& text : sample_names()) {
        SCOPED_TRACE("size " + std::to_string(text.size()));
        EXPECT_EQ(pool.add(text.data(), text.size()).view(), text);
        EXPECT_EQ(pool.add_once(text.data(), text.size()).view(), text);
    }
    EXPECT_TRUE(pool.add("x", 0).empty());
    EXPECT_TRUE(pool.add_once("x", 0).empty());
}

TEST(DspfNamePool, StoresARecentNameOnceButANameThatDiffersInAnyByteAgain)
{
    for (const std::string& text : sample_names()) {
        SCOPED_TRACE("size " + std::to_string(text.size()));
        DspfNamePool pool;
        const DspfName first = pool.add(text.data(), text.size());
        const std::size_t used = pool.used();
        const DspfName again = pool.add(text.data(), text.size());
        EXPECT_EQ(pool.used(), used);
        EXPECT_EQ(again.view().data(), first.view().data());

        // The same bytes with one changed, at every position: a name of
        // its own, even where the two land on the same recent slot.
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::string other = text;
            other[i] = static_cast<char>(other[i] ^ 0x20);
            EXPECT_EQ(pool.add(other.data(), other.size()).view(), other) << "byte " << i;
            EXPECT_EQ(pool.add(text.data(), text.size()).view(), text) << "byte " << i;
        }
        // One byte shorter: another name as well.
        if (text.size() > 1) {
            EXPECT_EQ(pool.add(text.data(), text.size() - 1).view(), text.substr(0, text.size() - 1));
        }

        // A name stored without the lookup is stored again each time; one
        // of up to 3 bytes is looked for all the same.
        const std::size_t before_once = pool.used();
        const DspfName once = pool.add_once(text.data(), text.size());
        EXPECT_EQ(once.view(), text);
        if (text.size() <= 3) {
            EXPECT_EQ(once.view().data(), first.view().data());
            EXPECT_EQ(pool.used(), before_once);
        } else {
            EXPECT_NE(once.view().data(), first.view().data());
            EXPECT_GT(pool.used(), before_once);
        }
    }
}

// A file of small subcircuits numbers each one's capacitors and resistors
// from 1 again ("C1 a 0 ...", "R1 a b ..."): those short names are stored
// once for the whole file, while longer element names, which do not recur,
// are stored each time without pushing node names out of the recent ones.
TEST(DspfNamePool, ShortElementNamesRecurringFromCellToCellAreStoredOnce)
{
    DspfNamePool pool;
    const DspfName node = pool.add("net_a", 5);
    const DspfName one = pool.add_once("1", 1);
    const DspfName twelve = pool.add_once("12", 2);
    const std::size_t used = pool.used();
    for (int cell = 0; cell < 100; ++cell) {
        EXPECT_EQ(pool.add_once("1", 1).view().data(), one.view().data());
        EXPECT_EQ(pool.add_once("12", 2).view().data(), twelve.view().data());
        EXPECT_EQ(pool.add("net_a", 5).view().data(), node.view().data());
    }
    EXPECT_EQ(pool.used(), used);
    pool.add_once("1234", 4);
    EXPECT_EQ(pool.used(), used + 5);
    EXPECT_EQ(pool.add("net_a", 5).view().data(), node.view().data());
}

// Capacitor lines name a node and the ground net, "C1 a 0": a one-byte
// node name recurring between ground names is stored once, whichever it is
// (a hash whose top bits follow a short name's bytes put "a" and "0" in
// one recent slot, and each pushed the other out).
TEST(DspfNamePool, AOneByteNameRecurringBetweenGroundNamesIsStoredOnce)
{
    const std::string identifier_bytes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ123456789_";
    for (const char c : identifier_bytes) {
        SCOPED_TRACE(std::string("name ") + c);
        DspfNamePool pool;
        const DspfName first = pool.add(&c, 1);
        pool.add("0", 1);
        EXPECT_EQ(pool.add(&c, 1).view().data(), first.view().data());
    }
}

} // namespace
