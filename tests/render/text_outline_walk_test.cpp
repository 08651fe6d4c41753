// The text walk and the frame walk: their own entry and density rules, and
// how texts and frames travel through placements.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "render/cell_walks.h"
#include "tests/render/walk_recorder.h"

namespace TD::Lithoscan {
namespace {

using walktest::Recorder;
using Lines = std::vector<std::string>;

// A window far wider than any layout these tests build, so that only layers, threshold and depth
// decide what is drawn.
const Rect everywhere(-1000000, -1000000, 1000000, 1000000);

// The text goes on the layer `key`: a walk over layer set {1} shows texts added with key 1, and
// one over {2} shows none.
void add_text(Cell& cell, int x, int y, const char* s, unsigned key)
{
    std::string text(s);
    cell.add_text({x, y}, text, key);
}

// Lines come back in the order the walk wrote them, unlike frames(), which sorts; `c` is the
// threshold and `depth` how many placement levels are entered.
Lines texts(const Cell& cell, const LayerSet& layers, int c, unsigned depth, const Rect& window = everywhere)
{
    Recorder r;
    draw_texts(cell, r, window, layers, c, depth);
    return r.log->lines;
}

TEST(TextWalk, KeepsAnchorsInTheHalfOpenWindow)
{
    Cell cell("top");
    cell.add_rect(Rect(0, 0, 100, 100), 1);
    add_text(cell, 10, 20, "low", 1);
    add_text(cell, 50, 20, "high-x", 1);
    add_text(cell, 10, 60, "high-y", 1);
    add_text(cell, 30, 30, "inside", 1);
    // With window (10 20, 50 60), the anchor (10, 20) on the lower corner is kept, while (50, 20)
    // and (10, 60) on the upper edges are dropped: the window is half-open.
    EXPECT_EQ(texts(cell, {1}, 0, 0, Rect(10, 20, 50, 60)), (Lines{"text 10 20 low", "text 30 30 inside"}));
    EXPECT_EQ(texts(cell, {}, 0, 0), Lines{});
    EXPECT_EQ(texts(cell, {2}, 0, 0), Lines{});
}

TEST(TextWalk, PlacedTextsMoveTheirAnchorsOnly)
{
    Cell child("child");
    child.add_rect(Rect(0, 0, 100, 100), 1);
    add_text(child, 10, 0, "a", 1);
    Cell top("top");
    top.add_instance(Instance<Cell*>({1000, 0}, &child));
    top.add_instance(Instance<Cell*, Transform>({0, 5000}, &child, Transform(0, -1, 1, 0)));
    top.add_instance(Instance<Cell*, Transform>({0, -5000}, &child, Transform(2, 0, 0, 2)));
    // At depth 0 no placement is entered, so the child's text never shows.
    EXPECT_EQ(texts(top, {1}, 0, 0), Lines{});
    // (10, 0) moved by (1000, 0) gives 1010 0; turned by Transform(0, -1, 1, 0) it becomes (0,
    // 10), plus (0, 5000) gives 0 5010; scaled by 2 it becomes (20, 0), plus (0, -5000) gives 20
    // -5000.
    EXPECT_EQ(texts(top, {1}, 0, 1), (Lines{"text 1010 0 a", "text 0 5010 a", "text 20 -5000 a"}));
}

TEST(TextWalk, ACellNoWiderThanTheThresholdShowsItsOwnTextsButNotItsPlacements)
{
    Cell child("child");
    child.add_rect(Rect(0, 0, 5, 5), 1);
    add_text(child, 1, 1, "inner", 1);
    Cell top("top");
    top.add_rect(Rect(0, 0, 20, 40), 1);
    add_text(top, 2, 2, "own", 1);
    top.add_instance(Instance<Cell*>({0, 0}, &child));
    // At c = 20, the top cell with box 20 by 40 shows its own text but its placement is not
    // entered; at c = 19 the child's "inner" follows "own".
    EXPECT_EQ(texts(top, {1}, 20, 3), Lines{"text 2 2 own"});
    EXPECT_EQ(texts(top, {1}, 19, 3), (Lines{"text 2 2 own", "text 1 1 inner"}));
}

TEST(TextWalk, ScannedTilesAreChosenByTheirFullSquare)
{
    Cell cell("top");
    // Many tiles, so that a wide window scans them all.
    for (int i = 0; i < 10; ++i)
        add_text(cell, i * 65536 + 5, 5, "t", 1);
    // The rect makes the cell's box 700000 wide, so every anchor, up to 9 * 65536 + 5 = 589829,
    // lies inside it.
    cell.add_rect(Rect(0, 0, 700000, 100), 1);
    // The window covers the squares of tiles 0 to 9 in part, texts only in 0..2.
    const Lines lines = texts(cell, {1}, 0, 0, Rect(-1000000, 0, 3 * 65536, 65536));
    // Text 3 sits at 196613, past the window's half-open right edge of 3 * 65536 = 196608, so only
    // the first three are written.
    EXPECT_EQ(lines, (Lines{"text 5 5 t", "text 65541 5 t", "text 131077 5 t"}));
}

// Lines are sorted, so comparisons ignore the order in which frames are written, whatever the
// budget.
Lines frames(const Cell& cell, int c, unsigned depth, unsigned budget, const Rect& window = everywhere)
{
    Recorder r;
    draw_outlines(cell, r, window, c, depth, budget);
    return r.log->sorted();
}

TEST(FrameWalk, ACellWithoutPlacementsHasNoFrames)
{
    Cell cell("top");
    cell.add_rect(Rect(0, 0, 10, 10), 1);
    // Even at depth 5, a cell holding only shapes gives no frames: frames are drawn for
    // placements.
    EXPECT_EQ(frames(cell, 0, 5, 1), Lines{});
}

TEST(FrameWalk, DepthZeroFramesTheDirectPlacementsAndEachLevelAddsOne)
{
    Cell leaf("leaf");
    leaf.add_rect(Rect(0, 0, 10, 10), 1);
    Cell mid("mid");
    mid.add_instance(Instance<Cell*>({100, 0}, &leaf));
    Cell top("top");
    top.add_instance(Instance<Cell*>({0, 1000}, &mid));
    top.add_instance(Instance<Cell*, Transform>({5000, 0}, &mid, Transform(0, -1, 1, 0)));
    // mid's box is its leaf's, (100 0, 110 10).
    const Lines direct{"frame (100 1000, 110 1010)", "frame (4990 100, 5000 110)"};
    // The rotated placement maps mid's box (100 0, 110 10) through (x, y) to (-y, x), giving (-10
    // 100, 0 110); moving it by (5000, 0) gives (4990 100, 5000 110).
    EXPECT_EQ(frames(top, 1, 0, 1), direct);
    // Depth 1 also enters mid and frames its leaf placement, whose box is mid's own, so each frame
    // appears twice.
    EXPECT_EQ(frames(top, 1, 1, 1), (Lines{"frame (100 1000, 110 1010)", "frame (100 1000, 110 1010)",
                                           "frame (4990 100, 5000 110)", "frame (4990 100, 5000 110)"}));
    // A placed box no larger than the threshold is framed but not entered.
    EXPECT_EQ(frames(top, 10, 1, 1), direct);
}

TEST(FrameWalk, ACellDenseWithPlacementsIsLeftAlone)
{
    Cell leaf("leaf");
    leaf.add_rect(Rect(0, 0, 1, 1), 1);
    Cell top("top");
    for (int i = 0; i < 1000; ++i)
        top.add_instance(Instance<Cell*>({i % 99, i / 10 % 99}, &leaf));
    // The rect makes top's box exactly 100 by 100, while the leaf placements alone reach only to
    // 99 on either axis.
    top.add_rect(Rect(0, 0, 100, 100), 1);
    // 4^2 = 16 > 100 x 100 / 1000.
    EXPECT_EQ(frames(top, 4, 0, 1), Lines{});
    // 3^2 = 9 < 10: every placement is framed.
    EXPECT_EQ(frames(top, 3, 0, 1).size(), 1000u);
}

TEST(FrameWalk, TheDensityTestSquaresLargeThresholdsExactly)
{
    // c = 70000: c^2 = 4.9e9, which 32 bits would wrap to 605032704.
    Cell leaf("leaf");
    leaf.add_rect(Rect(0, 0, 100000, 20000), 1);
    Cell top("top");
    top.add_instance(Instance<Cell*>({0, 0}, &leaf));
    // Area per placement 2e9 < 4.9e9: left alone.
    EXPECT_EQ(frames(top, 70000, 0, 1), Lines{});
    // 1e10 > 4.9e9: framed.
    Cell wide("wide");
    wide.add_rect(Rect(0, 0, 100000, 100000), 1);
    Cell top2("top2");
    top2.add_instance(Instance<Cell*>({0, 0}, &wide));
    EXPECT_EQ(frames(top2, 70000, 0, 1).size(), 1u);
}

TEST(FrameWalk, PoolItemsFrameTheSamePlacementsAsTheInlineLoop)
{
    Cell leaf("leaf");
    leaf.add_rect(Rect(0, 0, 10, 10), 1);
    // For each count, frames at budgets 8 and 2 must match the frames at budget 1.
    for (int n : {49, 50, 123}) {
        Cell top("top");
        for (int i = 0; i < n; ++i) {
            // Placements 0, 3, 6 and so on are mirrored by Transform(1, 0, 0, -1), which sends the
            // leaf box to (i*20 -10, i*20+10 0).
            if (i % 3)
                top.add_instance(Instance<Cell*>({i * 20, 0}, &leaf));
            else
                top.add_instance(Instance<Cell*, Transform>({i * 20, 0}, &leaf, Transform(1, 0, 0, -1)));
        }
        const Lines inline_frames = frames(top, 0, 0, 1);
        // Every placement gets exactly one frame.
        EXPECT_EQ(inline_frames.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(frames(top, 0, 0, 8), inline_frames) << n;
        EXPECT_EQ(frames(top, 0, 0, 2), inline_frames) << n;
    }
}

} // namespace
} // namespace TD::Lithoscan
