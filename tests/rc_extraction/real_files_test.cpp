// The overlay of DSPF files written by a commercial extractor
// (../shared/data/dspf) with every net checked: markers and symbols are
// counted against a plain scan of the file's lines. These files have no
// "*|S" lines, so only elements between pins and instance pins (and
// ground) can be drawn.
#include <cstddef>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dspf/dspf.h"
#include "platform/gui/recording_canvas.h"
#include "rc_extraction/rc_overlay.h"
#include "tests/support/shared_files.h"
#include "tests/support/test_paths.h"

namespace {

using namespace TD::Lithoscan;

struct Expected {
    std::size_t markers = 0;
    std::size_t resistors = 0;
    std::size_t ground_caps = 0;
    std::size_t coupling_caps = 0;
};

// Words of a line, "(" and ")" taken as blanks.
std::vector<std::string> words(std::string line)
{
    for (char& c : line)
        if (c == '(' || c == ')')
            c = ' ';
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Counted from the text with the ground net "0": a pin or instance pin line
// names a node (with its position as the last two words); an element is
// drawn when its nodes are placed or it joins a placed node to ground.
Expected scan(const std::string& text)
{
    std::set<std::string> placed;
    std::vector<std::vector<std::string>> elements;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("*|P ") || line.starts_with("*|I ")) {
            const auto w = words(line);
            const std::size_t fields = line.starts_with("*|P ") ? 6 : 8; // keyword name [inst pin] type cap x y
            if (w.size() == fields)
                placed.insert(w[1]);
        } else if (line.starts_with("C") || line.starts_with("R")) {
            elements.push_back(words(line));
        }
    }
    Expected e;
    e.markers = placed.size();
    for (const auto& w : elements) {
        const bool g1 = w[1] == "0", g2 = w[2] == "0";
        const bool p1 = placed.contains(w[1]), p2 = placed.contains(w[2]);
        const bool grounded = (g1 && p2) || (!g1 && g2 && p1);
        const bool between = !g1 && !g2 && p1 && p2;
        if (w[0][0] == 'R')
            e.resistors += grounded || between;
        else if (grounded)
            ++e.ground_caps;
        else
            e.coupling_caps += between;
    }
    return e;
}

class RcOverlayRealFiles : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { reset_dspf_header(); }
    void TearDown() override { reset_dspf_header(); }
};

TEST_P(RcOverlayRealFiles, EveryNetCheckedDrawsWhatTheLinesConnect)
{
    if (GetParam().empty() || !TD::test::has_shared_data())
        GTEST_SKIP() << "no shared DSPF files";
    const auto path = TD::test::shared_data_dir() / "dspf" / GetParam();
    const Expected expected = scan(TD::test::read_file_bytes(path));

    const Dspf dspf(path.c_str());
    ASSERT_FALSE(dspf.has_error());
    ASSERT_EQ(dspf.cells.size(), 1u);
    std::vector<const DspfNet*> nets;
    for (const DspfNet& net : dspf.cells[0].nets)
        nets.push_back(&net);
    RcOverlayInput input;
    input.dspf = &dspf;
    input.cellName = dspf.cells[0].name;
    input.checkedNets = nets;
    input.view.scale = 10;
    input.view.origin = {0, -5000};
    input.metresPerUnit = 1e-9;
    input.showResistors = input.showGroundCaps = input.showCouplingCaps = true;
    TD::platform::RecordingCanvas canvas;
    RcHitLists hits;
    DrawRcOverlay(canvas, input, hits);

    EXPECT_EQ(canvas.calls("Rectangle").size(), expected.markers);
    EXPECT_EQ(hits.resistors.size(), expected.resistors);
    EXPECT_EQ(hits.groundCaps.size(), expected.ground_caps);
    EXPECT_EQ(hits.couplingCaps.size(), expected.coupling_caps);
}

INSTANTIATE_TEST_SUITE_P(SharedData, RcOverlayRealFiles,
                         ::testing::ValuesIn(TD::test::small_shared_files("dspf", 10u * 1000u * 1000u)),
                         TD::test::file_test_name);

} // namespace
