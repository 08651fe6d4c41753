#include <cstddef>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dspf/dspf_name.h"
#include "dspf/pin_lists.h"
#include "dspf/records.h"

using namespace TD::Lithoscan;

namespace {

// A net's pin lists as lsdspf --records lists them: every field of every
// record, in list order.
std::string listing(std::span<const DspfPin> pins, std::span<const DspfInstPin> inst_pins,
                    std::span<const DspfSPin> sub_nodes)
{
    std::string out;
    char line[160];
    for (const DspfPin& p : pins) {
        std::snprintf(line, sizeof line, "pin\t%s\t%c\t%.17g\t%.17g\t%.17g\n", std::string(p.name).c_str(), p.type,
                      p.capacitance, p.x, p.y);
        out += line;
    }
    for (const DspfInstPin& p : inst_pins) {
        std::snprintf(line, sizeof line, "inst_pin\t%s\t%c\t%.17g\t%.17g\t%.17g\n", std::string(p.name).c_str(),
                      p.type, p.capacitance, p.x, p.y);
        out += line;
    }
    for (const DspfSPin& p : sub_nodes) {
        std::snprintf(line, sizeof line, "sub_node\t%s\t%.17g\t%.17g\n", std::string(p.name).c_str(), p.x, p.y);
        out += line;
    }
    return out;
}

std::string listing(const DspfPinLists& lists)
{
    return listing(lists.pins(), lists.inst_pins(), lists.sub_nodes());
}

std::string listing(const DspfNet& net)
{
    return listing(net.pins(), net.inst_pins(), net.sub_nodes());
}

// Records that differ in every field from one index to the next; names
// made by hand, which live as long as the program.
struct Records {
    std::vector<DspfPin> pins;
    std::vector<DspfInstPin> inst_pins;
    std::vector<DspfSPin> sub_nodes;

    Records(std::size_t pin_count, std::size_t inst_pin_count, std::size_t sub_node_count)
    {
        for (std::size_t i = 0; i < pin_count; ++i)
            pins.push_back({"p" + std::to_string(i), static_cast<char>('A' + i % 26), i * 1e-15, i + 0.5, -1.0 * i});
        for (std::size_t i = 0; i < inst_pin_count; ++i)
            inst_pins.push_back(
                {"X" + std::to_string(i) + ":D", static_cast<char>('a' + i % 26), i * 2e-16, i + 0.25, i * 3.0});
        for (std::size_t i = 0; i < sub_node_count; ++i)
            sub_nodes.push_back({"n:" + std::to_string(i), i + 0.75, dspf_no_position});
    }

    std::string listing() const { return ::listing(pins, inst_pins, sub_nodes); }
};

// The block of `lists` lies within [first, first + bytes).
void expect_within(const DspfPinLists& lists, const void* first, std::size_t bytes)
{
    const auto* const begin = static_cast<const char*>(first);
    const auto* const end = begin + bytes;
    const auto inside = [&](const auto& list) {
        if (list.empty())
            return;
        EXPECT_GE(reinterpret_cast<const char*>(list.data()), begin);
        EXPECT_LE(reinterpret_cast<const char*>(list.data() + list.size()), end);
    };
    inside(lists.pins());
    inside(lists.inst_pins());
    inside(lists.sub_nodes());
}

struct Counts {
    const char* what;
    std::size_t pins;
    std::size_t inst_pins;
    std::size_t sub_nodes;
};

const std::vector<Counts> count_rows = {
    {"empty", 0, 0, 0},           {"only pins", 3, 0, 0},
    {"only instance pins", 0, 4, 0}, {"only sub-nodes", 0, 0, 2},
    {"pins and sub-nodes", 1, 0, 1}, {"all three", 2, 3, 1},
    {"large counts", 1000, 70000, 300},
};

TEST(DspfPinLists, AnEmptyNetTakesNoBlockAndOneWord)
{
    EXPECT_EQ(sizeof(DspfPinLists), sizeof(void*));
    EXPECT_EQ(sizeof(DspfNet), 24u);
    const DspfNet net;
    EXPECT_TRUE(net.pin_lists.empty());
    EXPECT_FALSE(net.pin_lists.owns_block());
    EXPECT_TRUE(net.pins().empty() && net.inst_pins().empty() && net.sub_nodes().empty());
    EXPECT_EQ(DspfPinLists::block_bytes(0, 0, 0), 0u);
}

// Made by hand or placed in a pool, the three lists read back as given,
// each in its order, none running into another.
TEST(DspfPinLists, KeepsEachListWhetherOwnedOrPlaced)
{
    for (const Counts& row : count_rows) {
        SCOPED_TRACE(row.what);
        const Records records(row.pins, row.inst_pins, row.sub_nodes);
        const std::size_t bytes = DspfPinLists::block_bytes(row.pins, row.inst_pins, row.sub_nodes);
        const bool none = row.pins + row.inst_pins + row.sub_nodes == 0;
        EXPECT_EQ(bytes == 0, none);

        const DspfPinLists owned(records.pins, records.inst_pins, records.sub_nodes);
        EXPECT_EQ(owned.empty(), none);
        EXPECT_EQ(owned.owns_block(), !none);
        EXPECT_EQ(owned.pins().size(), row.pins);
        EXPECT_EQ(owned.inst_pins().size(), row.inst_pins);
        EXPECT_EQ(owned.sub_nodes().size(), row.sub_nodes);
        EXPECT_EQ(listing(owned), records.listing());

        // Two blocks cut one after the other: the second, filled after the
        // first, must not write into it.
        DspfNamePool pool;
        void* const storage = bytes ? pool.carve(bytes) : nullptr;
        const DspfPinLists placed =
            bytes ? DspfPinLists::placed(storage, records.pins, records.inst_pins, records.sub_nodes) : DspfPinLists();
        const Records other(row.sub_nodes, row.pins, row.inst_pins);
        const std::size_t other_bytes = DspfPinLists::block_bytes(other.pins.size(), other.inst_pins.size(),
                                                                  other.sub_nodes.size());
        const DspfPinLists next = other_bytes ? DspfPinLists::placed(pool.carve(other_bytes), other.pins,
                                                                     other.inst_pins, other.sub_nodes)
                                              : DspfPinLists();
        EXPECT_EQ(placed.empty(), none);
        EXPECT_FALSE(placed.owns_block());
        EXPECT_EQ(listing(placed), records.listing());
        EXPECT_EQ(listing(next), other.listing());
        expect_within(placed, storage, bytes);
    }
}

// A copy owns a block of its own, which stays readable once the pool of
// a placed original is gone; copying over lists frees what they held.
TEST(DspfPinLists, CopyOwnsItsBlockAndOutlivesThePool)
{
    for (const Counts& row : count_rows) {
        SCOPED_TRACE(row.what);
        const Records records(row.pins, row.inst_pins, row.sub_nodes);
        DspfNet copied;
        DspfNet assigned;
        assigned.set_pins(Records(2, 1, 1).pins); // held before the assignment
        {
            auto pool = std::make_unique<DspfNamePool>();
            {
                DspfNet net; // which must not free its placed block
                net.name = "n";
                net.capacitance = 1e-15;
                if (const std::size_t bytes = DspfPinLists::block_bytes(row.pins, row.inst_pins, row.sub_nodes))
                    net.pin_lists = DspfPinLists::placed(pool->carve(bytes), records.pins, records.inst_pins,
                                                         records.sub_nodes);
                copied = DspfNet(net);
                assigned = net;
                if (row.pins > 0) {
                    EXPECT_NE(copied.pins().data(), net.pins().data());
                }
            }
            pool.reset(); // a pool outlives the nets placed in it, not their copies
        }
        for (const DspfNet* net : {&copied, &assigned}) {
            EXPECT_EQ(net->name, "n");
            EXPECT_EQ(net->capacitance, 1e-15);
            EXPECT_EQ(net->pin_lists.owns_block(), !net->pin_lists.empty());
            EXPECT_EQ(listing(*net), records.listing());
        }
        // A copy of a hand-made net is a separate block too.
        const DspfNet again = copied;
        EXPECT_EQ(again.pin_lists.owns_block(), !copied.pin_lists.empty());
        if (row.sub_nodes > 0) {
            EXPECT_NE(again.sub_nodes().data(), copied.sub_nodes().data());
        }
        EXPECT_EQ(listing(again), records.listing());
    }
}

// A move takes the block as it is, placed or owned, and leaves the source
// empty; a cell's list of nets moves its nets so as it grows.
TEST(DspfPinLists, MoveTakesTheBlock)
{
    const Records records(2, 3, 1);
    DspfNamePool pool;
    const std::size_t bytes = DspfPinLists::block_bytes(2, 3, 1);
    for (const bool placed : {true, false}) {
        SCOPED_TRACE(placed ? "placed" : "owned");
        DspfPinLists lists = placed
                                 ? DspfPinLists::placed(pool.carve(bytes), records.pins, records.inst_pins,
                                                        records.sub_nodes)
                                 : DspfPinLists(records.pins, records.inst_pins, records.sub_nodes);
        const DspfPin* const block = lists.pins().data();
        DspfPinLists moved(std::move(lists));
        EXPECT_TRUE(lists.empty());
        EXPECT_EQ(moved.pins().data(), block);
        EXPECT_EQ(moved.owns_block(), !placed);
        DspfPinLists assigned(Records(1, 0, 0).pins, {}, {});
        assigned = std::move(moved);
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(assigned.pins().data(), block);
        EXPECT_EQ(listing(assigned), records.listing());
        DspfPinLists& same = assigned;
        assigned = std::move(same);
        EXPECT_EQ(listing(assigned), records.listing());
        assigned = std::as_const(same);
        EXPECT_EQ(listing(assigned), records.listing());
    }

    DspfList<DspfNet> nets;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 40; ++i) {
        const Records each(i % 3, i % 2, i % 5);
        DspfNet net;
        net.pin_lists = DspfPinLists::placed(pool.carve(DspfPinLists::block_bytes(i % 3, i % 2, i % 5)), each.pins,
                                             each.inst_pins, each.sub_nodes);
        nets.push_back(std::move(net));
        expected.push_back(each.listing());
    }
    for (std::size_t i = 0; i < nets.size(); ++i)
        EXPECT_EQ(listing(nets[i]), expected[i]) << "net " << i;
}

// The setters of hand-made nets: one list replaced or grown, the others
// kept; a placed original is left as it was.
TEST(DspfPinLists, SettersChangeOneListAndKeepTheOthers)
{
    const Records records(2, 3, 1);
    DspfNamePool pool;
    DspfNet parsed;
    parsed.pin_lists = DspfPinLists::placed(pool.carve(DspfPinLists::block_bytes(2, 3, 1)), records.pins,
                                            records.inst_pins, records.sub_nodes);
    DspfNet net = parsed;
    const DspfSPin extra{"extra", 1, 2};
    net.add_sub_node(extra);
    std::vector<DspfSPin> sub_nodes = records.sub_nodes;
    sub_nodes.push_back(extra);
    EXPECT_EQ(listing(net), listing(records.pins, records.inst_pins, sub_nodes));

    net.set_inst_pins({});
    EXPECT_EQ(listing(net), listing(records.pins, {}, sub_nodes));
    net.set_pins({});
    net.set_sub_nodes({});
    EXPECT_TRUE(net.pin_lists.empty());
    net.add_inst_pin(records.inst_pins[1]);
    net.add_pin(records.pins[0]);
    net.add_pin(records.pins[1]);
    EXPECT_EQ(listing(net), listing(records.pins, {records.inst_pins.data() + 1, 1}, {}));
    net.set_pins(net.pins().subspan(1)); // from its own block
    EXPECT_EQ(listing(net), listing({records.pins.data() + 1, 1}, {records.inst_pins.data() + 1, 1}, {}));

    EXPECT_FALSE(parsed.pin_lists.owns_block());
    EXPECT_EQ(listing(parsed), records.listing());
}

} // namespace
