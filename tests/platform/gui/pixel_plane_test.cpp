// Planes (one byte a pixel, a table of words): every drawing on a plane must
// give exactly the words the same drawing gives on an RGB32 picture, also
// when the plane's table fills up, when a call needs words (texts, pixels,
// pictures drawn onto it) and when a plane is read as the source of a blit.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/pixel_plane.h"
#include "tests/support/resident_pages.h"

using namespace TD::platform;

namespace {

constexpr int width = 40, height = 30;

// The words of `image`, a plane read through its table.
std::vector<QRgb> words(const QImage& image)
{
    const QImage w = is_plane(image) ? plane_to_rgb32(image) : image;
    std::vector<QRgb> result;
    for (int y = 0; y < w.height(); ++y)
        for (int x = 0; x < w.width(); ++x)
            result.push_back(reinterpret_cast<const QRgb*>(w.constScanLine(y))[x] | 0xFF000000u);
    return result;
}

// A white RGB32 bitmap and a white plane bitmap of the same size.
struct Pair {
    TBitmap on_words, on_plane;
    Pair(int w = width, int h = height)
    {
        on_words.SetSize(w, h);
        on_words.Image().fill(0xFFFFFFFFu);
        on_plane.Image() = large_plane_image(w, h);
    }
    template <class Draw>
    void draw(Draw d)
    {
        d(*on_words.Canvas());
        d(*on_plane.Canvas());
    }
};

// Draws with `d` on a white plane and on white words of width x height
// and expects the plane still a plane and holding the same words.
template <class Draw>
void expect_plane_alike(int w, int h, Draw d)
{
    Pair p(w, h);
    p.draw(d);
    EXPECT_TRUE(is_plane(p.on_plane.Image()));
    EXPECT_EQ(words(p.on_plane.Image()), words(p.on_words.Image()));
}

// An 8 x 8 pattern of three words.
void make_pattern(TBitmap& pattern)
{
    pattern.SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.Image().setPixel(x, y, (x + y) % 3 == 0 ? 0xFF000000u : (x * y) % 4 == 1 ? 0xFF3366CCu : 0xFFFFFFFFu);
}

enum Brush { clear, solid, pattern };

// The pen and brush of one case: a blue-grey pen, and no brush, a solid
// brown one or `pattern_bitmap`.
void set_tools(TCanvas& c, TPenMode mode, int pen_width, Brush brush, TBitmap& pattern_bitmap)
{
    c.Pen.Mode = mode;
    c.Pen.Width = pen_width;
    c.Pen.Color = 0x00336699;
    c.Brush.Style = brush == clear ? bsClear : bsSolid;
    c.Brush.Color = brush == pattern ? clWhite : 0x00CC8844;
    c.Brush.Bitmap = brush == pattern ? &pattern_bitmap : nullptr;
}

// Every kind of drawing call the raster knows, in overlapping places.
void every_call(TCanvas& c)
{
    c.Rectangle(2, 2, 20, 14);
    const TRect rects[] = {{5, 5, 9, 25}, {30, 1, 39, 8}, {-5, 20, 6, 40}};
    c.Rectangles(rects);
    const TPoint concave[] = {{10, 10}, {35, 12}, {22, 18}, {36, 28}, {8, 26}, {10, 10}};
    c.Polygon(concave);
    const TPoint zigzag[] = {{0, 29}, {12, 3}, {25, 27}, {39, 0}};
    c.Polyline(zigzag);
    c.MoveTo(1, 1);
    c.LineTo(38, 22);
    // Columns across what is drawn already, one running off the picture.
    c.LineTo(38, -4);
    c.MoveTo(11, 27);
    c.LineTo(11, 2);
    const TPoint ell[] = {{4, 3}, {16, 3}, {16, 9}, {9, 9}, {9, 21}, {4, 21}, {4, 3}};
    c.Polygon(ell);
    c.RoundRect(14, 3, 34, 16, 8, 6);
    c.Ellipse(20, 15, 39, 29);
    c.FillRect({25, 20, 32, 26});
    c.FrameRect({3, 18, 15, 28});
}

TEST(PixelPlane, EveryDrawingCallGivesTheWordsItGivesOnWords)
{
    const TPenMode modes[] = {pmCopy, pmXor, pmNotXor, pmNot, pmMerge, pmMask};
    const TPenStyle styles[] = {psSolid, psDot, psDash, psClear};
    TBitmap pattern_bitmap;
    make_pattern(pattern_bitmap);
    for (TPenMode mode : modes)
        for (TPenStyle style : styles)
            for (int pen_width : {1, 3})
                for (Brush brush : {clear, solid, pattern}) {
                    SCOPED_TRACE("mode " + std::to_string(mode) + " style " + std::to_string(style) + " width " +
                                 std::to_string(pen_width) + " brush " + std::to_string(brush));
                    expect_plane_alike(width, height, [&](TCanvas& c) {
                        set_tools(c, mode, pen_width, brush, pattern_bitmap);
                        c.Pen.Style = style;
                        every_call(c);
                        // Other tools on the same picture: the table grows.
                        c.Pen.Color = 0x000000FF;
                        c.Brush.Color = 0x0000FF00;
                        c.Rectangle(0, 0, 24, 24);
                        c.Brush.Bitmap = nullptr;
                    });
                }
}

TEST(PixelPlane, PatternedSpansOverTablesOfManyWordsGiveTheWordsTheyGiveOnWords)
{
    // Wide patterned spans over a plane whose table holds a few words up
    // to past sixteen: the spans map sixteen indices at a time while the
    // table is small enough, one at a time beyond, and both must agree
    // with the same drawing on words.
    TBitmap pattern_bitmap;
    make_pattern(pattern_bitmap);
    for (int stripes : {3, 6, 7, 12, 15, 20})
        for (TPenMode mode : {pmCopy, pmXor, pmMask}) {
            SCOPED_TRACE("stripes " + std::to_string(stripes) + " mode " + std::to_string(mode));
            expect_plane_alike(100, 24, [&](TCanvas& c) {
                c.Pen.Style = psClear;
                c.Brush.Style = bsSolid;
                c.Brush.Bitmap = nullptr;
                for (int i = 0; i < stripes; ++i) {
                    c.Brush.Color = static_cast<TColor>(0x00101010u * static_cast<unsigned>(i + 1) + 7u);
                    c.FillRect({0, i, 100, i + 1});
                }
                c.Pen.Mode = mode;
                c.Brush.Color = clWhite;
                c.Brush.Bitmap = &pattern_bitmap;
                c.Rectangle(3, 0, 97, 24);
                c.Rectangle(0, 2, 61, 20);
                c.Brush.Bitmap = nullptr;
            });
        }
}

TEST(PixelPlane, RectanglesOfEverySizeAndPatternPhaseGiveTheWordsTheyGiveOnWords)
{
    // A plane draws a rectangle's rows with its maps and its pattern's
    // row and column found once: sizes from nothing to past a block of
    // sixteen, at every phase of the 8 x 8 pattern, too narrow for an
    // inside, and cut by each edge of the picture, must agree with the
    // same rectangles on words.
    TBitmap pattern_bitmap;
    make_pattern(pattern_bitmap);
    for (int pen_width : {1, 2, 3})
        for (TPenMode mode : {pmCopy, pmXor})
            for (Brush brush : {clear, solid, pattern}) {
                SCOPED_TRACE("width " + std::to_string(pen_width) + " mode " + std::to_string(mode) + " brush " +
                             std::to_string(brush));
                expect_plane_alike(70, 50, [&](TCanvas& c) {
                    set_tools(c, mode, pen_width, brush, pattern_bitmap);
                    for (int size = 0; size <= 19; ++size) {
                        const int x = 3 * size - 9, y = (5 * size) % 37 - 6;
                        c.Rectangle(x, y, x + size, y + size / 2 + 1);
                        c.Rectangle(64 - size, 44 - size / 3, 64 + size / 2, 44 + size);
                        c.Rectangle(size, 20 + size % 8, size + 22, 33);
                        // Tall ones of no inside: one to three pixels wide.
                        c.Rectangle(40 + size, 1 + size % 4, 41 + size + size % 3, 12 + size % 5);
                    }
                    c.Rectangle(-3, -7, 75, 2);
                    c.Rectangle(67, -2, 90, 60);
                });
            }
}

TEST(PixelPlane, PatternsOverTablesOfUpToSixteenWordsArePlannedSixteenPixelsAtATime)
{
    // An 8 x 2 pattern of two words copied onto planes of n words: the
    // plan holds lanes (per pattern row and index) while the table, with
    // the pattern's words joined, holds at most sixteen words.
    const PixelWord tile[16] = {0xFF000000u, 0xFF3366CCu, 0xFF000000u, 0xFF3366CCu, 0xFF000000u, 0xFF3366CCu,
                                0xFF000000u, 0xFF3366CCu, 0xFF3366CCu, 0xFF000000u, 0xFF3366CCu, 0xFF000000u,
                                0xFF3366CCu, 0xFF000000u, 0xFF3366CCu, 0xFF000000u};
    const struct {
        int words;
        bool lanes;
    } cases[] = {{1, true}, {4, true}, {14, true}, {15, false}, {30, false}};
    for (const auto& [words, lanes] : cases) {
        SCOPED_TRACE("words " + std::to_string(words));
        QImage plane = large_plane_image(16, 4);
        QList<QRgb> table{0xFFFFFFFFu};
        for (int i = 1; i < words; ++i)
            table.push_back(0xFF000000u | static_cast<QRgb>(0x010101u * static_cast<unsigned>(i + 7)));
        plane.setColorTable(table);
        PixelRaster raster(PixelSurface{});
        raster.mode = pmCopy;
        raster.brush.pattern = tile;
        raster.brush.pattern_stride = 8;
        raster.brush.pattern_width = 8;
        raster.brush.pattern_height = 2;
        PlaneMaps maps;
        ASSERT_TRUE(plan_raster(plane, raster, maps));
        EXPECT_EQ(maps.colours, words + 2);
        EXPECT_EQ(maps.pattern_lanes[0].size(), lanes ? static_cast<std::size_t>(2 * maps.colours) : 0u);
        EXPECT_EQ(!maps.pattern_lanes[1].empty(), lanes);
    }
}

TEST(PixelPlane, MoreWordsThanATableHoldsGoOnInWordsWithTheSamePixels)
{
    Pair p;
    p.draw([](TCanvas& c) {
        c.Pen.Mode = pmXor;
        c.Brush.Style = bsSolid;
        // Overlapping XORs of ever new colours: far more than 256 words.
        for (int i = 0; i < 40; ++i) {
            c.Pen.Color = static_cast<TColor>(0x00010203 * (i + 1));
            c.Brush.Color = static_cast<TColor>(0x00030201 * (i + 7));
            c.Rectangle(i % 20, i % 13, 20 + i % 20, 15 + i % 15);
        }
    });
    EXPECT_EQ(p.on_plane.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(words(p.on_plane.Image()), words(p.on_words.Image()));
}

TEST(PixelPlane, CallsThatNeedWordsTurnThePlaneIntoWordsFirst)
{
    TBitmap picture;
    picture.SetSize(6, 5);
    picture.Image().fill(0xFF123456u);
    const struct {
        const char* name;
        void (*call)(TCanvas&, const TBitmap&);
    } cases[] = {
        {"text", [](TCanvas& c, const TBitmap&) { c.TextOut(3, 2, "Ag"); }},
        {"pixel", [](TCanvas& c, const TBitmap&) { c.SetPixel(4, 4, 0x00102030); }},
        {"blit onto it", [](TCanvas& c, const TBitmap& b) { c.BitBlt(10, 10, 6, 5, b, 0, 0, SRCAND); }},
        {"draw onto it", [](TCanvas& c, const TBitmap& b) { c.Draw(30, 20, b); }},
        {"stretch onto it", [](TCanvas& c, const TBitmap& b) { c.StretchDraw({0, 20, 20, 30}, b); }},
        {"blend onto it", [](TCanvas& c, const TBitmap& b) { c.DrawAlpha(12, 3, b, 100); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Pair p;
        p.draw([&](TCanvas& c) {
            c.Pen.Color = 0x00336699;
            c.Brush.Color = 0x00336699;
            c.Rectangle(1, 1, 25, 25);
            k.call(c, picture);
            c.Rectangle(20, 5, 38, 12); // and on, in words
        });
        EXPECT_EQ(p.on_plane.Image().format(), QImage::Format_RGB32);
        EXPECT_EQ(words(p.on_plane.Image()), words(p.on_words.Image()));
    }
    // Reading a pixel reads the table and leaves the plane as it is.
    Pair p;
    p.draw([](TCanvas& c) {
        c.Brush.Color = 0x00336699;
        c.FillRect({0, 0, 4, 4});
    });
    EXPECT_EQ(p.on_plane.Canvas()->Pixel(2, 2), TColor{0x00336699});
    EXPECT_EQ(p.on_plane.Canvas()->Pixel(9, 9), clWhite);
    EXPECT_TRUE(is_plane(p.on_plane.Image()));
}

TEST(PixelPlane, PicturesDrawnFromAPlaneReadItsWords)
{
    Pair source;
    TBitmap pattern_bitmap;
    make_pattern(pattern_bitmap);
    source.draw([&](TCanvas& c) {
        c.Pen.Color = 0x00336699;
        c.Brush.Bitmap = &pattern_bitmap;
        c.Pen.Mode = pmMask;
        every_call(c);
        c.Brush.Bitmap = nullptr;
    });
    ASSERT_TRUE(is_plane(source.on_plane.Image()));
    const struct {
        const char* name;
        void (*call)(TCanvas&, const TBitmap&);
    } cases[] = {
        {"and", [](TCanvas& c, const TBitmap& b) { c.BitBlt(3, -2, 30, 28, b, 5, 0, SRCAND); }},
        {"copy", [](TCanvas& c, const TBitmap& b) { c.BitBlt(-4, 6, 50, 20, b, 0, 3, SRCCOPY); }},
        {"merge paint", [](TCanvas& c, const TBitmap& b) { c.BitBlt(0, 0, 40, 30, b, 0, 0, MERGEPAINT); }},
        {"xor not", [](TCanvas& c, const TBitmap& b) { c.BitBlt(7, 7, 20, 20, b, 2, 2, SRCXORNOT); }},
        {"draw", [](TCanvas& c, const TBitmap& b) { c.Draw(2, 3, b); }},
        {"draw transparent",
         [](TCanvas& c, const TBitmap& b) {
             const_cast<TBitmap&>(b).Transparent = true;
             c.Draw(-3, 1, b);
             const_cast<TBitmap&>(b).Transparent = false;
         }},
        {"stretch", [](TCanvas& c, const TBitmap& b) { c.StretchDraw({1, 2, 33, 21}, b); }},
        {"blend", [](TCanvas& c, const TBitmap& b) { c.DrawAlpha(4, -1, b, 77); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap from_plane, from_words;
        for (TBitmap* t : {&from_plane, &from_words}) {
            t->SetSize(width, height);
            t->Image().fill(0xFF80C0E0u);
        }
        k.call(*from_plane.Canvas(), source.on_plane);
        k.call(*from_words.Canvas(), source.on_words);
        EXPECT_EQ(words(from_plane.Image()), words(from_words.Image()));
        EXPECT_TRUE(is_plane(source.on_plane.Image())) << "the source stays a plane";
    }
}

TEST(PixelPlane, PlansCloseTheTableAndAFullTableLeavesThePlaneAsItWas)
{
    QImage plane = large_plane_image(4, 4);
    ASSERT_TRUE(is_plane(plane));
    EXPECT_EQ(plane.colorTable(), QList<QRgb>{0xFFFFFFFFu});
    // XOR with a word and a copy: white XOR word, the copied word, and the
    // copied word XOR word join the table; XOR twice is white again.
    const PlaneOp ops[] = {{pmXor, 0xFF00FF00u}, {pmCopy, 0xFF0000FFu}};
    std::vector<PlaneMap> maps;
    ASSERT_TRUE(plan_plane_ops(plane, ops, maps));
    const QList<QRgb> table = plane.colorTable();
    EXPECT_EQ(table, (QList<QRgb>{0xFFFFFFFFu, 0xFFFF00FFu, 0xFF0000FFu, 0xFF00FFFFu}));
    const int xored[] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(maps[0][static_cast<std::size_t>(i)], xored[i]);
        EXPECT_EQ(maps[1][static_cast<std::size_t>(i)], 2);
    }

    QList<QRgb> full;
    for (QRgb i = 0; i < 256; ++i)
        full.push_back(0xFF000000u | i);
    plane.setColorTable(full);
    const PlaneOp one_more[] = {{pmCopy, 0xFFABCDEFu}};
    EXPECT_FALSE(plan_plane_ops(plane, one_more, maps));
    EXPECT_EQ(plane.colorTable(), full);
}

// Planes made together share one mapping, end to end: each must be a white
// plane of its own bytes, and each must stay whole whichever of the others
// goes first (the mapping goes with the last). Window-size planes, which
// take a mapping, and small ones, which are made one by one.
TEST(PixelPlane, PlanesMadeTogetherAreWhiteApartAndOutliveEachOther)
{
    for (const auto& [w, h] : {std::pair{1601, 1000}, std::pair{40, 30}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::vector<QImage> planes = large_plane_images(5, w, h);
        ASSERT_EQ(planes.size(), 5u);
        for (std::size_t i = 0; i < planes.size(); ++i) {
            const QImage& p = planes[i];
            ASSERT_TRUE(is_plane(p));
            ASSERT_EQ(p.size(), QSize(w, h));
            EXPECT_EQ(p.colorTable(), QList<QRgb>{0xFFFFFFFFu});
            for (std::size_t j = i + 1; j < planes.size(); ++j) {
                const uchar *a = p.constBits(), *b = planes[j].constBits();
                EXPECT_TRUE(a + p.sizeInBytes() <= b || b + planes[j].sizeInBytes() <= a) << i << " and " << j;
            }
        }
        // Every byte of each written; the others read back untouched.
        for (std::size_t i = 0; i < planes.size(); ++i)
            std::fill(planes[i].bits(), planes[i].bits() + planes[i].sizeInBytes(), static_cast<uchar>(i + 1));
        planes[2] = QImage();
        planes[0] = QImage();
        planes[4] = QImage();
        for (std::size_t i : {1u, 3u}) {
            const uchar* bits = planes[i].constBits();
            EXPECT_TRUE(std::all_of(bits, bits + planes[i].sizeInBytes(), [&](uchar b) { return b == i + 1; })) << i;
        }
    }
    EXPECT_TRUE(large_plane_images(0, 1600, 1000).empty());
    EXPECT_TRUE(large_plane_images(3, 0, 1000).empty());
}

#if defined(__linux__)
using ::TD::test::resident_pages;

// The backing of planes made together backs every page of them, leaves
// every pixel as a drawing left it, even one drawing while it runs, and
// stops at the plane it is asked to stop before.
TEST(PixelPlane, BackingBacksEveryPageAndChangesNoPixel)
{
    PageBacking backing;
    std::vector<QImage> planes = large_plane_images(3, 1600, 1000, &backing);
    ASSERT_EQ(planes.size(), 3u);
    ASSERT_FALSE(backing.empty());
    for (const QImage& p : planes)
        EXPECT_EQ(resident_pages(p), 0u);

    std::stop_source stopped;
    stopped.request_stop();
    backing.run(stopped.get_token());
    EXPECT_EQ(resident_pages(planes[0]), 0u);

    // Plane 0 drawn before, plane 1 while the backing runs.
    std::fill(planes[0].bits(), planes[0].bits() + planes[0].sizeInBytes(), uchar{7});
    uchar* const drawn = planes[1].bits();
    const auto size = static_cast<std::size_t>(planes[1].sizeInBytes());
    std::jthread drawing([drawn, size] {
        for (std::size_t i = 0; i < size; i += 61)
            drawn[i] = static_cast<uchar>(1 + i % 255);
    });
    backing.run(std::stop_token());
    drawing.join();
    const std::size_t pages = (static_cast<std::size_t>(planes[2].sizeInBytes()) + 4095) / 4096;
    EXPECT_GE(resident_pages(planes[2]), pages);
    const uchar* zero = planes[2].constBits();
    EXPECT_TRUE(std::all_of(zero, zero + planes[2].sizeInBytes(), [](uchar b) { return b == 0; }));
    const uchar* sevens = planes[0].constBits();
    EXPECT_TRUE(std::all_of(sevens, sevens + planes[0].sizeInBytes(), [](uchar b) { return b == 7; }));
    for (std::size_t i = 0; i < size; ++i)
        ASSERT_EQ(planes[1].constBits()[i], i % 61 == 0 ? 1 + i % 255 : 0) << i;
}

// Threads running one backing at once share its pages out: together they
// back every page of every plane once, and each returns when none is left.
TEST(PixelPlane, ThreadsRunningOneBackingShareItsPages)
{
    for (int threads : {2, 3}) {
        SCOPED_TRACE(threads);
        PageBacking backing;
        std::vector<QImage> planes = large_plane_images(5, 1600, 1000, &backing);
        ASSERT_EQ(planes.size(), 5u);
        {
            std::vector<std::jthread> backers;
            for (int k = 0; k < threads; ++k)
                backers.emplace_back([&backing] { backing.run(std::stop_token()); });
        }
        for (const QImage& p : planes) {
            EXPECT_GE(resident_pages(p), (static_cast<std::size_t>(p.sizeInBytes()) + 4095) / 4096);
            EXPECT_TRUE(std::all_of(p.constBits(), p.constBits() + p.sizeInBytes(), [](uchar b) { return b == 0; }));
        }
    }
}
#endif

// A backing holds the planes' memory: it may run after every plane has
// gone (a pool lets go of planes while their pages are backed). Small
// planes are not on a mapping and have nothing to back.
TEST(PixelPlane, BackingOutlivesItsPlanes)
{
    PageBacking backing;
    {
        std::vector<QImage> planes = large_plane_images(4, 1600, 1000, &backing);
        ASSERT_EQ(planes.size(), 4u);
    }
    ASSERT_FALSE(backing.empty());
    PageBacking moved = std::move(backing);
    EXPECT_TRUE(backing.empty());
    moved.run(std::stop_token());

    PageBacking small;
    EXPECT_EQ(large_plane_images(2, 40, 30, &small).size(), 2u);
    EXPECT_TRUE(small.empty());
    small.run(std::stop_token());
}

} // namespace
