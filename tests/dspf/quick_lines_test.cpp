#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "dspf/quick_lines.h"
#include "dspf/record_lines.h"
#include "tests/dspf/dspf_support.h"

using namespace TD::Lithoscan;
using TD::test::set_node_chars;

namespace {

using DspfQuickLinesTest = TD::test::DspfTest;

// Doubles compared by their bits: the direct reader must compute the very
// same value, not a close one.
bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const DspfCap& a, const DspfCap& b)
{
    return a.name == b.name.view() && a.node1 == b.node1.view() && a.node2 == b.node2.view()
           && same_bits(a.value, b.value);
}

bool same(const DspfRes& a, const DspfRes& b)
{
    return a.name == b.name.view() && a.node1 == b.node1.view() && a.node2 == b.node2.view()
           && a.annotation1() == b.annotation1().view() && a.annotation2() == b.annotation2().view()
           && same_bits(a.value, b.value);
}

template <class Pin>
bool same_pin(const Pin& a, const Pin& b)
{
    bool equal = a.name == b.name.view() && same_bits(a.x, b.x) && same_bits(a.y, b.y);
    if constexpr (requires { a.type; })
        equal = equal && a.type == b.type && same_bits(a.capacitance, b.capacitance);
    return equal;
}

enum class Kind { capacitor, resistor, pin, inst_pin, sub_node };

// What reading `text` gave: by the grammar of its kind, and by the direct
// reader (which is tried only where it would be, at a line beginning with
// its letter or keyword).
struct Reading {
    bool grammar_matched = false;
    std::ptrdiff_t grammar_stop = 0;
    bool quick_read = false;
    std::ptrdiff_t quick_stop = 0;
    bool same_record = false;
    bool same_pool = false; // the same bytes stored in both name pools
};

template <class Record, class Grammar, class Quick, class Same>
Reading read_both(const std::string& text, Grammar make_grammar, Quick quick_read, Same same_record)
{
    const char* first = text.data();
    const char* last = first + text.size();
    Reading r;

    DspfNamePool grammar_pool;
    Record expected{};
    if constexpr (requires { expected.x; }) {
        expected.x = dspf_no_position;
        expected.y = dspf_no_position;
    }
    double multiplier = 1.0;
    const auto grammar = make_grammar(&expected, &multiplier, &grammar_pool);
    const TD::util::Match<const char*> m = grammar.parse(first, last);
    r.grammar_matched = m.matched;
    r.grammar_stop = m.stop - first;
    if constexpr (requires { expected.value; })
        expected.value *= multiplier;
    else if constexpr (requires { expected.capacitance; })
        expected.capacitance *= multiplier;

    DspfNamePool quick_pool;
    const DspfQuickLines quick(&quick_pool);
    Record got{};
    const char* stop = quick_read(quick, first, last, got);
    r.quick_read = stop != nullptr;
    if (stop) {
        r.quick_stop = stop - first;
        r.same_record = same_record(got, expected);
    }
    r.same_pool = grammar_pool.used() == quick_pool.used();
    return r;
}

Reading read_line(Kind kind, const std::string& text)
{
    switch (kind) {
    case Kind::capacitor:
        return read_both<DspfCap>(
            text, [](DspfCap* c, double* m, DspfNamePool* p) { return capacitor_line(c, m, p); },
            [](const DspfQuickLines& q, const char* f, const char* l, DspfCap& c) {
                return f != l && *f == 'C' ? q.capacitor(f, l, c) : nullptr;
            },
            [](const DspfCap& a, const DspfCap& b) { return same(a, b); });
    case Kind::resistor:
        return read_both<DspfRes>(
            text, [](DspfRes* r, double* m, DspfNamePool* p) { return resistor_line(r, m, p); },
            [](const DspfQuickLines& q, const char* f, const char* l, DspfRes& r) {
                return f != l && *f == 'R' ? q.resistor(f, l, r) : nullptr;
            },
            [](const DspfRes& a, const DspfRes& b) { return same(a, b); });
    case Kind::pin:
        return read_both<DspfPin>(
            text, [](DspfPin* r, double* m, DspfNamePool* p) { return pin_line(r, m, p); },
            [](const DspfQuickLines& q, const char* f, const char* l, DspfPin& r) { return q.pin(f, l, r); },
            [](const DspfPin& a, const DspfPin& b) { return same_pin(a, b); });
    case Kind::inst_pin:
        return read_both<DspfInstPin>(
            text, [](DspfInstPin* r, double* m, DspfNamePool* p) { return inst_pin_line(r, m, p); },
            [](const DspfQuickLines& q, const char* f, const char* l, DspfInstPin& r) { return q.inst_pin(f, l, r); },
            [](const DspfInstPin& a, const DspfInstPin& b) { return same_pin(a, b); });
    case Kind::sub_node:
        return read_both<DspfSPin>(
            text, [](DspfSPin* r, double*, DspfNamePool* p) { return sub_node_line(r, p); },
            [](const DspfQuickLines& q, const char* f, const char* l, DspfSPin& r) { return q.sub_node(f, l, r); },
            [](const DspfSPin& a, const DspfSPin& b) { return same_pin(a, b); });
    }
    return {};
}

// Where the direct reader reads, it agrees with the grammar in every
// respect: matched, stop, record and the names stored.
void expect_agreement(Kind kind, const std::string& text)
{
    const Reading r = read_line(kind, text);
    if (!r.quick_read)
        return;
    SCOPED_TRACE("\"" + text + "\"");
    EXPECT_TRUE(r.grammar_matched);
    EXPECT_EQ(r.quick_stop, r.grammar_stop);
    EXPECT_TRUE(r.same_record);
    EXPECT_TRUE(r.same_pool);
}

struct Line {
    Kind kind;
    std::string text;
};

// The shapes extracted files are made of, as the generated benchmark file
// and the extractor files have them, and the variations the grammars allow.
const std::vector<Line>& common_lines()
{
    static const std::vector<Line> lines = {
        {Kind::capacitor, "Cg19_1 XI5/xC0:T2 0 4.64487e-18\nR1"},
        {Kind::capacitor, "Cg4769_6 net4769:2 XI1/MM2:SRC 1.94296e-16\n"},
        {Kind::capacitor, "Cg1_2 net35:3 0 2.57760e-18\n\n  C2"},
        {Kind::capacitor, "C1 a b 2.5fF\n"},
        {Kind::capacitor, "C1 a b 2FF"},
        {Kind::capacitor, "C7 M1~2:D X1/X2/n 1e-15 \r\n"},
        {Kind::capacitor, "C1 a b -3.5E+2p\n"},
        {Kind::capacitor, "C1 a b 0.1234567890123456789\n"},
        {Kind::capacitor, "C1 a b 12345678901.5\n"},
        {Kind::resistor, "R19_1 MM20:DRN net35:4 36.2567\nR19_2"},
        {Kind::resistor, "R0_0 net0:0 XI0/MM0:DRN 12.3456kO $_#0#1 $SN=M0 $X=1\n"},
        {Kind::resistor, "R1 a b 5 $_#3#4 $SN = M1\n"},
        {Kind::resistor, "R1 a b 5 $_#3#4 $X=1\n"},
        {Kind::resistor, "R1 a b 5 $_# $SN=\n"},
        {Kind::resistor, "R1 a b 5O trailing text\n"},
        {Kind::resistor, "R2 n1 n2 1.5e-3\r\n"},
        {Kind::pin, "*|P (net0 O 0 12.345 -67.890)\n*|I"},
        {Kind::pin, "*|P (SL3B I 0.5aF)\n"},
        {Kind::pin, "*|P ( a B 1 2 3 ) \n"},
        {Kind::inst_pin, "*|I (XI0/MM0:DRN XI0/MM0 DRN B 0.3fF 12.34567 89.01234)\n"},
        {Kind::inst_pin, "*|I (MM20:DRN MM20 DRN B 0 3.80744 -0.754889)\n*|I"},
        {Kind::inst_pin, "*|I (X1:A X1 A I 1)"},
        {Kind::sub_node, "*|S (net0:1 12.345 67.890)\nCg"},
        {Kind::sub_node, "*|S (n:1)\n"},
        {Kind::sub_node, "*|S (n:1 -1e2 +3)\n"},
    };
    return lines;
}

TEST_F(DspfQuickLinesTest, ReadsTheCommonShapesAsTheGrammarsDo)
{
    set_node_chars('/', ':', '~');
    for (const Line& line : common_lines()) {
        SCOPED_TRACE("\"" + line.text + "\"");
        const Reading r = read_line(line.kind, line.text);
        EXPECT_TRUE(r.grammar_matched);
        ASSERT_TRUE(r.quick_read);
        EXPECT_EQ(r.quick_stop, r.grammar_stop);
        EXPECT_TRUE(r.same_record);
        EXPECT_TRUE(r.same_pool);
    }
}

TEST_F(DspfQuickLinesTest, GivesUpOrAgreesOnEveryCutAndAlteredLine)
{
    // Every prefix of each line (the text may end anywhere), and lines with
    // bytes dropped, added or replaced: wherever the direct reader reads,
    // the grammar matched the same way; where it may not, it gives up.
    static constexpr char bytes[] = " \t\r\n()*|PIS-+.eE0123456789:/~#$_=aFOkMmN\"";
    std::mt19937 random(57);
    for (const Line& line : common_lines()) {
        // Also with header characters that end the names early.
        const bool usual_chars = random() % 4 != 0;
        set_node_chars(usual_chars ? '/' : 0, usual_chars ? ':' : '#', usual_chars ? '~' : 0);
        for (std::size_t n = 0; n <= line.text.size(); ++n)
            expect_agreement(line.kind, line.text.substr(0, n));
        for (int trial = 0; trial < 3000; ++trial) {
            std::string text = line.text;
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = random() % text.size();
                const char byte = bytes[random() % (sizeof bytes - 1)];
                switch (random() % 3) {
                case 0: text.erase(at, 1); break;
                case 1: text.insert(at, 1, byte); break;
                default: text[at] = byte; break;
                }
            }
            expect_agreement(line.kind, text);
        }
    }
}

TEST_F(DspfQuickLinesTest, GivesUpWhereTheGrammarWouldKeepHalfAPosition)
{
    // The grammar keeps an x whose y is missing; such a line does not match,
    // and the direct reader leaves it to the grammar.
    set_node_chars('/', ':');
    for (const Line& line : std::vector<Line>{{Kind::pin, "*|P (n I 1 2 )\n"},
                                              {Kind::sub_node, "*|S (n 2)\n"},
                                              {Kind::resistor, "R1 a b 5 $_#3"},
                                              {Kind::capacitor, "C a b 1\n"}}) {
        SCOPED_TRACE(line.text);
        const Reading r = read_line(line.kind, line.text);
        EXPECT_FALSE(r.quick_read);
        EXPECT_FALSE(r.grammar_matched);
    }
}

} // namespace

namespace {

// Passing over whole comment, device and empty lines first changes nothing
// of where the skipped-lines rule stops, from any position of texts mixing
// them with every other kind of line, cut and altered: it stops no further
// than the rule, and the rule run from its stop stops where it would have.
TEST(DspfQuickSkippedLines, PassOnlyWhatTheRuleWouldAndLeaveItToStopAsBefore)
{
    const std::vector<std::string> texts = {
        "XMM1 MM1:DRN MM1:GATE VDD09A VDD09A pch_mac L=3e-08 W=1e-07\nXXI0/xC0 XI0/xC0:T1 VSS09A cfmom_2t\n\n.ENDS\n",
        "* comment\n*\n**FORMAT SPF\n\nMN1 a b c d nch\nmx\nD1 a b\nd\nx\nX\nC1 a b 1\n",
        "X1 a\n   \nX2 b\n  X3 indented\n\tX4 tab\nX5\r\nX6 \r\n\r\n*|NET n 1\n",
        "X1 a\nX|2 b\n*|P (a I 1)\nM\n*\nX",
        "\n\n\nR1 a b 1\nX last line without a line feed",
        "X\nX\nX\n.END",
    };
    const DspfSkipLineRule skip;
    std::mt19937 random(78);
    for (std::string text : texts) {
        for (int trial = 0; trial < 200; ++trial) {
            SCOPED_TRACE(text);
            const char* const first = text.data();
            const char* const last = first + text.size();
            for (const char* pos = first; pos <= last; ++pos) {
                const char* const rule_stop = skip.parse(pos, last).stop;
                const char* const past = past_whole_skipped_lines(pos, last);
                EXPECT_LE(past, rule_stop) << "from " << pos - first;
                EXPECT_EQ(skip.parse(past, last).stop, rule_stop) << "from " << pos - first;
            }
            if (text.empty())
                break;
            static constexpr char bytes[] = " \r\n\t*|XxMmDdC.";
            text[random() % text.size()] = bytes[random() % (sizeof bytes - 1)];
        }
    }
}

} // namespace
