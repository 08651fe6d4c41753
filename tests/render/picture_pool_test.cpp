// The layer picture pool: pictures come out white, only the kept drawn box
// is whitened on reuse, a holder's writes never reach the pool's pixels,
// and the pool stays within its limits.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/gui/pixel_plane.h"
#include "render/picture_pool.h"
#include "tests/support/resident_pages.h"

namespace TD::Lithoscan {
namespace {

bool all_white(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xffffffffu)
                return false;
    return true;
}

// Paints `box` in `colour`, added to a plane's table.
void paint(QImage& image, const QRect& box, QRgb colour)
{
    uint value = colour;
    if (platform::is_plane(image)) {
        value = static_cast<uint>(image.colorCount());
        image.setColorCount(image.colorCount() + 1);
        image.setColor(static_cast<int>(value), colour);
    }
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            image.setPixel(x, y, value);
}

TEST(PicturePool, ReusedPicturesComeBackWhiteAndKeepTheirBuffer)
{
    // A small picture, and one above a large page (on memory of its own).
    for (const QSize size : {QSize(40, 30), QSize(1200, 1000)}) {
        SCOPED_TRACE(size.width());
        PicturePool pool(4, 64 << 20);
        const QRect box(size.width() - 12, size.height() - 5, 10, 4);
        QImage first = pool.take(size.width(), size.height());
        ASSERT_EQ(first.size(), size);
        EXPECT_TRUE(platform::is_plane(first));
        EXPECT_EQ(first.colorTable(), QList<QRgb>{0xffffffffu});
        EXPECT_TRUE(all_white(first));
        const uchar* buffer = first.constBits();
        paint(first, box, 0xff123456);
        EXPECT_EQ(first.constBits(), buffer) << "the only holder writes without a copy";
        pool.keep(first, box);
        EXPECT_EQ(pool.drawn_box(first), box);

        // Still held: a second take gets another picture.
        QImage second = pool.take(size.width(), size.height());
        EXPECT_NE(second.constBits(), buffer);
        EXPECT_TRUE(all_white(second));

        first = QImage();
        QImage again = pool.take(size.width(), size.height());
        EXPECT_EQ(again.constBits(), buffer);
        EXPECT_TRUE(all_white(again));
        EXPECT_EQ(again.colorTable(), QList<QRgb>{0xffffffffu}) << "the drawing's colours are forgotten";
        // Taken out: the pool no longer vouches for its box.
        EXPECT_EQ(pool.drawn_box(again), again.rect());
    }
}

TEST(PicturePool, AHoldersWritesOutsideTheBoxStayItsOwn)
{
    PicturePool pool(4, 1 << 20);
    QImage picture = pool.take(20, 20);
    pool.keep(picture, QRect(0, 0, 2, 2));
    // The holder writes outside the kept box: it writes on a copy.
    paint(picture, QRect(10, 10, 5, 5), 0xff000000);
    EXPECT_EQ(pool.drawn_box(picture), picture.rect());
    picture = QImage();
    EXPECT_TRUE(all_white(pool.take(20, 20)));
}

TEST(PicturePool, APictureTurnedIntoWordsIsNeverHandedOutAgain)
{
    PicturePool pool(4, 1 << 20);
    QImage picture = pool.take(20, 20);
    platform::promote_plane(picture);
    ASSERT_EQ(picture.format(), QImage::Format_RGB32);
    pool.keep(picture, QRect(0, 0, 2, 2));
    const uchar* words = picture.constBits();
    picture = QImage();
    const QImage next = pool.take(20, 20);
    EXPECT_TRUE(platform::is_plane(next));
    EXPECT_NE(next.constBits(), words);
}

TEST(PicturePool, BoxesAreClippedAndOtherPicturesCountWhole)
{
    PicturePool pool(4, 1 << 20);
    QImage picture = pool.take(10, 10);
    pool.keep(picture, QRect(-5, 8, 30, 30));
    EXPECT_EQ(pool.drawn_box(picture), QRect(0, 8, 10, 2));
    QImage nothing = pool.take(10, 10);
    pool.keep(nothing, QRect());
    EXPECT_TRUE(pool.drawn_box(nothing).isEmpty());
    QImage foreign(10, 10, QImage::Format_RGB32);
    EXPECT_EQ(pool.drawn_box(foreign), foreign.rect());
    EXPECT_TRUE(pool.drawn_box(QImage()).isEmpty());
}

TEST(PicturePool, KeepsNoMoreThanItsLimits)
{
    // Two pictures at most.
    PicturePool pool(2, 2 * 10 * 10 * 4);
    std::vector<QImage> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(pool.take(10, 10));
        pool.keep(held.back(), QRect(0, 0, 1, 1));
    }
    // The oldest was dropped: the pool no longer knows its box.
    EXPECT_EQ(pool.drawn_box(held[0]), held[0].rect());
    EXPECT_EQ(pool.drawn_box(held[2]), QRect(0, 0, 1, 1));
}

TEST(PicturePool, ReservedPlanesComeOutWhiteWhenTheirBackingIsStoppedAtAnyPoint)
{
    // Window-size planes, made side by side on one mapping and backed by
    // the pool's thread; its stop comes at once, after a while, or never.
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop);
        PicturePool pool(8, 64 << 20);
        pool.reserve(4, 1200, 1000);
        if (stop)
            pool.stop_backing();
        // A second reserve with planes still to make starts its own
        // backing beside the first, stopped or not, and the pool keeps no
        // more than it may.
        pool.reserve(6, 1200, 1000);
        pool.stop_backing();
        std::vector<QImage> taken;
        for (int i = 0; i < 6; ++i) {
            taken.push_back(pool.take(1200, 1000));
            ASSERT_EQ(taken.back().size(), QSize(1200, 1000));
            EXPECT_TRUE(platform::is_plane(taken.back()));
            EXPECT_TRUE(all_white(taken.back()));
        }
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                EXPECT_NE(taken[i].constBits(), taken[j].constBits());
    }
}

#if defined(__linux__)
using ::TD::test::resident_pages;

TEST(PicturePool, AThreadStopsTheBackingOfItsOwnReservesOnly)
{
    // Another drawing's thread reserves two planes and ends; this thread
    // reserves none and stops its backing: the other's planes are still
    // backed, page by page, within a few seconds.
    PicturePool pool(8, 64 << 20);
    std::thread([&pool] { pool.reserve(2, 1600, 1000); }).join();
    pool.stop_backing();
    std::vector<QImage> planes = {pool.take(1600, 1000), pool.take(1600, 1000)};
    const std::size_t pages = (std::size_t{1600} * 1000 + 4095) / 4096;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::size_t backed = 0;
    while (std::chrono::steady_clock::now() < give_up) {
        backed = resident_pages(planes[0]) + resident_pages(planes[1]);
        if (backed >= 2 * pages)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(backed, 2 * pages);
    for (const QImage& p : planes)
        EXPECT_TRUE(all_white(p));
}

TEST(PicturePool, PlanesReservedBesideFreeOnesAreBackedOnlyOnceTheFirstIsTaken)
{
    const std::size_t pages = (std::size_t{1600} * 1000 + 4095) / 4096;
    for (const bool take_one : {false, true}) {
        SCOPED_TRACE(take_one);
        PicturePool pool(8, 64 << 20);
        // Two planes drawn on and given back: free when the reserve asks.
        {
            QImage a = pool.take(1600, 1000), b = pool.take(1600, 1000);
            pool.keep(a, QRect(0, 0, 10, 10));
            pool.keep(b, QRect(0, 0, 10, 10));
        }
        pool.reserve(4, 1600, 1000);
        std::vector<QImage> taken = {pool.take(1600, 1000), pool.take(1600, 1000)};
        if (take_one) {
            // The first new plane starts the backing of both.
            taken.push_back(pool.take(1600, 1000));
            taken.push_back(pool.take(1600, 1000));
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < give_up &&
                   resident_pages(taken[2]) + resident_pages(taken[3]) < 2 * pages)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_GE(resident_pages(taken[2]) + resident_pages(taken[3]), 2 * pages);
        } else {
            // Given time, the new planes are not backed while only the free
            // ones are taken, nor once the drawing stops the backing.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            pool.stop_backing();
            taken.push_back(pool.take(1600, 1000));
            taken.push_back(pool.take(1600, 1000));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(resident_pages(taken[2]), 0u);
            EXPECT_EQ(resident_pages(taken[3]), 0u);
        }
        for (const QImage& p : taken)
            EXPECT_TRUE(all_white(p));
    }
}
#endif

} // namespace
} // namespace TD::Lithoscan
