#include <cstddef>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dspf/dspf_name.h"
#include "dspf/records.h"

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

// The bytes a name of `size` bytes takes in the pool: its length, 7 bits a
// byte, then the bytes.
std::size_t stored_bytes(std::size_t size)
{
    std::size_t bytes = size + 1;
    for (; size >= 0x80; size >>= 7)
        ++bytes;
    return bytes;
}

// Each half of a pair reads as the name it was given: the same bytes, and
// for an empty half the empty name itself (empty, printed and compared as
// the name of no bytes), whether the other half is there or not.
void expect_halves(const DspfNamePair& pair, const std::string& first, const std::string& second)
{
    const std::pair<DspfName, const std::string*> halves[] = {{pair.first(), &first}, {pair.second(), &second}};
    for (const auto& [half, text] : halves) {
        EXPECT_EQ(half.view(), *text);
        EXPECT_EQ(half.size(), text->size());
        EXPECT_EQ(half.empty(), text->empty());
        EXPECT_TRUE(half == *text);
        std::ostringstream printed;
        printed << half;
        EXPECT_EQ(printed.str(), *text);
    }
    EXPECT_EQ(pair.empty(), first.empty() && second.empty());
}

struct PairCase {
    const char* label;
    std::string first;
    std::string second;
};

std::vector<PairCase> pair_cases()
{
    return {
        {"both", "3#4", "M1"},
        {"only the first", "3#4", ""},
        {"only the second", "", "M1"},
        {"neither", "", ""},
        {"one byte each", "0", "a"},
        {"lengths of two bytes", std::string(300, 'x'), std::string(128, 'y')},
        {"a long first and a short second", std::string(200, 'h'), "N"},
        {"a short first and a long second", "1", std::string(16383, 'n')},
        {"a length of three bytes", std::string(16384, 'z'), ""},
        {"NUL bytes", std::string("a\0b", 3), std::string("\0", 1)},
        {"NUL bytes only in the second", "", std::string("\0\0", 2)},
    };
}

TEST(DspfNamePair, EachHalfReadsAsTheNameItWasGiven)
{
    DspfNamePool pool;
    for (const PairCase& c : pair_cases()) {
        SCOPED_TRACE(c.label);
        const std::size_t used = pool.used();
        const DspfNamePair stored = pool.add_pair(c.first.data(), c.first.size(), c.second.data(), c.second.size());
        expect_halves(stored, c.first, c.second);
        // Both halves stored, and only once; nothing for an empty pair.
        const bool none = c.first.empty() && c.second.empty();
        EXPECT_EQ(pool.used() - used, none ? 0 : stored_bytes(c.first.size()) + stored_bytes(c.second.size()));

        const DspfNamePair by_hand(c.first, c.second);
        expect_halves(by_hand, c.first, c.second);

        // A resistor made by hand: "$_#" text first, "$SN" name second.
        DspfRes res;
        res.set_annotations(c.first, c.second);
        EXPECT_EQ(res.annotation1().view(), c.first);
        EXPECT_EQ(res.annotation2().view(), c.second);
    }
    expect_halves(DspfNamePair(), "", "");
}

TEST(DspfNamePair, PairsStaySeparateAcrossBlocksAndLeaveTheRecentNames)
{
    // Pairs of every sample size, over many blocks (the first is 4 KB):
    // each pair's two halves in the same block, none overwritten by the
    // next, and a node name stored before is still found afterwards.
    std::vector<std::string> names = sample_names();
    names.push_back("");
    DspfNamePool pool;
    const DspfName node = pool.add("net_a", 5);
    std::vector<DspfNamePair> pairs;
    for (int round = 0; round < 20; ++round)
        for (const std::string& first : names)
            for (const std::string& second : names)
                pairs.push_back(pool.add_pair(first.data(), first.size(), second.data(), second.size()));
    EXPECT_GT(pool.capacity(), std::size_t{64} << 10); // several blocks
    std::size_t i = 0;
    for (int round = 0; round < 20; ++round)
        for (const std::string& first : names)
            for (const std::string& second : names) {
                SCOPED_TRACE("sizes " + std::to_string(first.size()) + " and " + std::to_string(second.size()));
                ASSERT_EQ(pairs[i].first().view(), first);
                ASSERT_EQ(pairs[i].second().view(), second);
                ++i;
            }
    EXPECT_EQ(pool.add("net_a", 5).view().data(), node.view().data());
}

} // namespace
