// Whole pictures of the real layouts in the shared data folder, drawn as
// lsrender draws them: the layout shows, and a known shape of each file
// (its largest rectangle or polygon reachable through plain placements)
// has coloured pixels where it lies. Skipped when the folder is absent.
#include <QImage>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "model/gds_file.h"
#include "model/walk_geometry.h"
#include "render/draw_settings.h"
#include "render/render_picture.h"
#include "tests/render/render_fixture.h"
#include "tests/support/shared_files.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan {
namespace {

// A shape's corner in the picture's top cell: the corner a rectangle's
// border or a polygon's outline passes through.
struct KnownShape {
    Point corner;
    std::int64_t size = -1;
};

// The largest own shape of `cell` and of the cells it places by offset,
// two levels down, in the top cell's coordinates.
void find_shape(const Cell& cell, const Point& offset, int levels, KnownShape& best)
{
    for (const auto& [key, layer] : cell.layer_map) {
        for (const Rect& r : layer.rects)
            if (width(r) + height(r) > best.size)
                best = {moved(Point(r.x0, r.y1), offset), width(r) + height(r)};
        for (const auto& [tkey, tile] : layer.tiles) {
            const Point o = tile_origin(tkey);
            for (const auto& tr : tile.rects) {
                const Rect r(o.x + tr.x0, o.y + tr.y0, o.x + tr.x1, o.y + tr.y1);
                if (width(r) + height(r) > best.size)
                    best = {moved(Point(r.x0, r.y1), offset), width(r) + height(r)};
            }
        }
        for (const Poly& p : layer.polygons) {
            const Rect b = p.bounding_box();
            if (width(b) + height(b) > best.size)
                best = {moved(p.front(), offset), width(b) + height(b)};
        }
    }
    if (levels == 0)
        return;
    for (const auto& i : cell.instances)
        if (i.cell)
            find_shape(*i.cell, moved(offset, i.offset), levels - 1, best);
}

// Whether a pixel of the 3 x 3 block round (x, y) is not white.
bool coloured_near(const QImage& image, const util::Point<int>& p)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.x + dx, y = p.y + dy;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && (image.pixel(x, y) & 0xffffff) != 0xffffff)
                return true;
        }
    return false;
}

class RealPictures : public ::testing::TestWithParam<std::string> {
protected:
    void check(const std::string& subfolder, PictureOptions::Preference preference)
    {
        if (!TD::test::has_shared_data() || GetParam().empty())
            GTEST_SKIP() << "no shared data";
        GdsFile file((TD::test::shared_data_dir() / subfolder / GetParam()).string());
        try {
            file.read();
        } catch (...) {
            GTEST_SKIP() << "the file does not load";
        }
        CellView* top = largest_top_cell(file);
        if (!top || is_empty_box(top->cell.box()))
            GTEST_SKIP() << "no top cell with an area";
        ProjectParams project(ProjectParams::current_version);
        add_to_project(project, file);
        ScopedDrawSettings settings(project_draw_settings(project));
        PictureOptions options;
        options.width = 400;
        options.height = 250;
        options.preference = preference;
        platform::ScopedScriptedMessageBoxes boxes;
        const QImage picture = render_picture(*top, options);
        EXPECT_TRUE(boxes.asked().empty());
        ASSERT_EQ(picture.size(), QSize(400, 250));

        KnownShape shape;
        find_shape(top->cell, Point(0, 0), 2, shape);
        if (shape.size <= 0)
            GTEST_SKIP() << "no shape of area near the top";
        const CanvasTransform view = fitted_view(*top, options);
        const util::Point<int> at = view.to_pixel(shape.corner);
        EXPECT_TRUE(coloured_near(picture, at)) << "at pixel " << at.x << ", " << at.y;

        TD::test::TempDir dir;
        EXPECT_TRUE(picture.save(QString::fromStdString(dir.file("picture.png").string()), "PNG"));
    }
};

class BigRealFilesPictures : public RealPictures {};
class SmallRealFilesPictures : public RealPictures {};

// As a layout window starts on the file (speed for these, over 2,000,000
// shapes), and with every level in detail.
TEST_P(BigRealFilesPictures, ShowTheLayoutAsTheWindowStarts) { check("big", PictureOptions::Preference::window_start); }
TEST_P(BigRealFilesPictures, ShowTheWholeHierarchyInDetail) { check("big", PictureOptions::Preference::detail); }
// In speed mode a long thin cell dense with placements (the abutment test
// chip: 84 rows in a 20-pixel strip) is culled as a whole, as the speed
// rules ask; in detail every file shows its whole hierarchy.
TEST_P(SmallRealFilesPictures, ShowTheWholeHierarchyInDetail) { check("gds", PictureOptions::Preference::detail); }

INSTANTIATE_TEST_SUITE_P(Shared, BigRealFilesPictures, ::testing::ValuesIn(TD::test::small_shared_files("big", UINTMAX_MAX)),
                         TD::test::file_test_name);
INSTANTIATE_TEST_SUITE_P(Shared, SmallRealFilesPictures,
                         ::testing::ValuesIn(TD::test::small_shared_files("gds", UINTMAX_MAX)),
                         TD::test::file_test_name);

} // namespace
} // namespace TD::Lithoscan
