// Shapes of one layer drawn with a fill pattern on a real picture: where
// they overlap, no shape's pattern white erases another's ink, so the
// picture is the same in any drawing order and from any number of threads.
#include <gtest/gtest.h>

#include <QImage>
#include <thread>
#include <vector>

#include "project/cell_params.h"
#include "project/layer_params.h"
#include "render/canvas_proxy.h"
#include "util/gui/bitmap.h"

namespace TD::Lithoscan {
namespace {

constexpr int side = 96;
// A hatch with white between its lines, drawn in blue.
const LayerParams layer(5, "m1", 0x00ff0000, 7, 0, 0);

CanvasTransform unit_view()
{
    CanvasTransform view(1.0);
    view.origin = {0, -side};
    return view;
}

// The picture of the shapes drawn in this order, by `threads` threads (the
// shapes dealt out in turn) besides the proxy's own; 0 draws on the
// proxy's thread alone.
QImage draw(const std::vector<Rect>& shapes, int threads = 0)
{
    util::Bitmap bitmap(side, side);
    CellParams cell("top");
    {
        CanvasProxy proxy(bitmap->Canvas(), cell, layer, unit_view(), FillMode::pattern);
        if (threads == 0) {
            for (const Rect& r : shapes)
                proxy.drawRect(r);
        } else {
            std::vector<std::thread> pool;
            for (int t = 0; t < threads; ++t)
                pool.emplace_back([&, t] {
                    for (std::size_t i = t; i < shapes.size(); i += threads)
                        proxy.drawRect(shapes[i]);
                });
            for (auto& t : pool)
                t.join();
        }
        proxy.flush();
    }
    return bitmap->Image().copy();
}

QImage and_of(const QImage& a, const QImage& b)
{
    QImage out = a.copy();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            out.setPixel(x, y, a.pixel(x, y) & b.pixel(x, y));
    return out;
}

bool inked_wherever(const QImage& inked, const QImage& picture)
{
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if ((inked.pixel(x, y) & 0xffffff) != 0xffffff && picture.pixel(x, y) == 0xffffffff)
                return false;
    return true;
}

TEST(PatternFill, OverlappingShapesKeepEachOthersInkInEitherOrder)
{
    const Rect a(4, 4, 50, 50), b(30, 30, 90, 90);
    const QImage alone_a = draw({a}), alone_b = draw({b});
    const QImage a_then_b = draw({a, b}), b_then_a = draw({b, a});
    EXPECT_EQ(a_then_b, b_then_a);
    // As if each shape had its own picture and the pictures were ANDed.
    EXPECT_EQ(a_then_b, and_of(alone_a, alone_b));
    EXPECT_TRUE(inked_wherever(alone_a, a_then_b));
    EXPECT_TRUE(inked_wherever(alone_b, b_then_a));
    // The pattern leaves white inside a shape, where the fault showed.
    EXPECT_EQ(alone_b.pixel(60, side - 60), 0xffffffffu) << "pick a pixel between the hatch lines";
}

TEST(PatternFill, ThreadsDrawTheSamePictureAsOneThreadInOrder)
{
    // Staggered squares, each overlapping the next four.
    std::vector<Rect> shapes;
    for (int i = 0; i < 60; ++i)
        shapes.emplace_back(i, (i * 7) % 40, i + 30, (i * 7) % 40 + 50);
    const QImage in_order = draw(shapes);
    for (int run = 0; run < 20; ++run)
        ASSERT_EQ(draw(shapes, 4), in_order) << "run " << run;
}

} // namespace
} // namespace TD::Lithoscan
