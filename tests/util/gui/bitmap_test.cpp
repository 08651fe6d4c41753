/*
 * Checks Bitmap, a handle through which copies share one TBitmap by way of a counted record.
 * Copying and assignment add holders, and the last holder deletes the bitmap together with its
 * canvas brush pattern. release hands the bitmap to the caller while the record stays alive, and
 * swap exchanges records without counting. load_bitmap must give a separate transparent copy of a
 * registered resource image on each call, and throw TD::platform::Exception for an unknown id.
 */
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

#include "platform/exception.h"
#include "platform/gui/bitmap_resource.h"
#include "util/gui/bitmap.h"

using TD::util::Bitmap;
using TD::util::TBitmap;

namespace {

// A bitmap that counts its own deletion.
struct CountedBitmap : TBitmap {
    // The counter is held by reference, so it must outlive every instance that refers to it.
    explicit CountedBitmap(int& counter) : deletions(counter) {}
    ~CountedBitmap() override { ++deletions; }
    int& deletions;
};

} // namespace

TEST(Bitmap, DefaultIsZeroByZeroAndSizedIsWhite)
{
    Bitmap empty;
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(empty->Width(), 0);
    EXPECT_EQ(empty->Height(), 0);
    EXPECT_EQ(empty.use_count(), 1);

    Bitmap sized(5, 3);
    ASSERT_NE(sized.get(), nullptr);
    EXPECT_EQ(sized->Width(), 5);
    EXPECT_EQ(sized->Height(), 3);
    const QImage& image = sized->Image();
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixel(x, y), 0xffffffffu) << x << "," << y;
}

TEST(Bitmap, LastOfThreeCopiesDeletesTheBitmap)
{
    int deletions = 0;
    auto* raw = new CountedBitmap(deletions);
    // The third holder lives on the heap so that it can be reset after the two scoped copies are
    // gone, showing that deletion waits for the count to reach zero.
    auto third = std::make_unique<Bitmap>(raw);
    {
        Bitmap first(*third);
        Bitmap second = first;
        EXPECT_EQ(third->use_count(), 3);
        EXPECT_EQ(first.get(), raw);
        EXPECT_EQ(second.get(), raw);
    }
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(third->use_count(), 1);
    third->get()->SetSize(2, 2); // still usable
    third.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(Bitmap, ReleaseHandsTheBitmapToTheCaller)
{
    int deletions = 0;
    auto* raw = new CountedBitmap(deletions);
    std::unique_ptr<TBitmap> taken;
    {
        Bitmap a(raw);
        Bitmap b(a);
        // release empties the shared record, so every holder of it, a included, then sees null
        // while the count stays at 2. A second release yields null.
        taken.reset(b.release());
        EXPECT_EQ(taken.get(), raw);
        EXPECT_EQ(a.get(), nullptr);
        EXPECT_EQ(b.get(), nullptr);
        EXPECT_EQ(a.use_count(), 2); // the record keeps its count
        EXPECT_EQ(b.release(), nullptr);
    }
    EXPECT_EQ(deletions, 0); // the last holder freed only the record
    taken.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(Bitmap, BrushPatternGoesWithItsBitmap)
{
    int deletions = 0;
    {
        Bitmap owner(new CountedBitmap(deletions));
        // The brush pattern is owned along with the bitmap, so destroying the last holder deletes
        // both, giving a count of 2.
        owner->Canvas()->Brush.Bitmap = new CountedBitmap(deletions);
        Bitmap copy(owner);
    }
    EXPECT_EQ(deletions, 2);
}

TEST(Bitmap, BrushPatternThatIsTheBitmapItselfIsDeletedOnce)
{
    int deletions = 0;
    {
        auto* raw = new CountedBitmap(deletions);
        Bitmap owner(raw);
        // The brush pattern points back at the bitmap itself; a count of 1 shows the bitmap is not
        // deleted twice.
        raw->Canvas()->Brush.Bitmap = raw;
    }
    EXPECT_EQ(deletions, 1);
}

TEST(Bitmap, AssignmentSharesAndDropsTheOldRecord)
{
    int deletions = 0;
    Bitmap a(new CountedBitmap(deletions));
    Bitmap b(new CountedBitmap(deletions));
    // b drops its own record, whose bitmap had no other holder, and joins a's record.
    b = a;
    EXPECT_EQ(deletions, 1); // b's old bitmap had no other holder
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.use_count(), 2);

    // Between holders of one record, and onto itself: the count stays.
    b = a;
    EXPECT_EQ(a.use_count(), 2);
    const Bitmap& same = a;
    // Self-assignment through a const reference must leave the count at 2 and delete nothing.
    a = same;
    EXPECT_EQ(a.use_count(), 2);
    EXPECT_EQ(deletions, 1);
}

TEST(Bitmap, SwapExchangesRecordsWithoutCounting)
{
    int deletions = 0;
    auto* first = new CountedBitmap(deletions);
    auto* second = new CountedBitmap(deletions);
    Bitmap a(first);
    Bitmap b(second);
    Bitmap shared_b(b);
    // a takes b's record, which shared_b also holds, so a's count is 2, while b now holds a's old
    // record alone. Swapping a with itself changes nothing.
    a.swap(b);
    EXPECT_EQ(a.get(), second);
    EXPECT_EQ(b.get(), first);
    EXPECT_EQ(a.use_count(), 2);
    EXPECT_EQ(b.use_count(), 1);
    a.swap(a);
    EXPECT_EQ(a.get(), second);
    EXPECT_EQ(a.use_count(), 2);
    EXPECT_EQ(deletions, 0);
}

TEST(Bitmap, SharedPointerGivesTheSameBitmap)
{
    Bitmap a(4, 4);
    EXPECT_EQ(a.shared().get(), a.get());
}

TEST(Bitmap, TakingNullHoldsNothing)
{
    // Even a null pointer gets a counted record: a copy shares it and the count reaches 2, while
    // get() stays null.
    Bitmap none(static_cast<TBitmap*>(nullptr));
    EXPECT_EQ(none.get(), nullptr);
    Bitmap copy(none);
    EXPECT_EQ(copy.use_count(), 2);
}

TEST(LoadBitmap, ResourceIsCopiedAndMarkedTransparent)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(0xff123456);
    picture.setPixel(0, 7, 0xff00ff00);
    // The image must be registered under an id before load_bitmap can find it. Its pixels survive
    // the copy, and the loaded bitmap is transparent in automatic mode.
    TD::platform::register_bitmap_resource(9101, picture);

    Bitmap loaded = TD::util::load_bitmap(9101);
    ASSERT_NE(loaded.get(), nullptr);
    EXPECT_EQ(loaded->Width(), 8);
    EXPECT_EQ(loaded->Height(), 8);
    EXPECT_EQ(loaded->Image().pixel(1, 1), 0xff123456u);
    EXPECT_EQ(loaded->Image().pixel(0, 7), 0xff00ff00u);
    EXPECT_TRUE(loaded->Transparent);
    EXPECT_EQ(loaded->TransparentMode, TD::platform::TTransparentMode::tmAuto);

    // Each load is a bitmap of its own.
    Bitmap again = TD::util::load_bitmap(9101);
    EXPECT_NE(again.get(), loaded.get());
    // Writing a pixel through the second load leaves the first load unchanged.
    again->Image().setPixel(1, 1, 0xff000000);
    EXPECT_EQ(loaded->Image().pixel(1, 1), 0xff123456u);
}

TEST(LoadBitmap, MissingResourceRaisesThePlatformException)
{
    try {
        TD::util::load_bitmap(9999);
        FAIL() << "no exception";
    } catch (const TD::platform::Exception& e) {
        EXPECT_EQ(e.Message(), QString("Resource 9999 not found"));
    }
}
