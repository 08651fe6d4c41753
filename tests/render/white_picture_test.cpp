// The picture whitened by threads of its own: white to the last pixel,
// whatever its size and however soon it is asked for.
#include <cstdint>
#include <gtest/gtest.h>

#include "render/white_picture.h"

namespace TD::Lithoscan {
namespace {

bool every_word_white(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != 0xFFFFFFFFu)
                return false;
    }
    return true;
}

TEST(WhitePicture, IsWhiteToTheLastPixelAtEverySize)
{
    // A plain image, a window's picture (parts of a large page and a
    // short last one), one with odd rows, and one with more parts than
    // the threads that start on it.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {40, 30}, {1600, 1000}, {1601, 999}, {4000, 3000}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        WhitePicture white(s.width, s.height);
        QImage& picture = white.wait();
        ASSERT_EQ(picture.size(), QSize(s.width, s.height));
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        EXPECT_TRUE(every_word_white(picture));
        // Asked again, the same picture.
        EXPECT_EQ(white.wait().constBits(), picture.constBits());
    }
}

TEST(WhitePicture, NoPixelsMakeANullPictureAndAnUnwaitedOneEndsCleanly)
{
    WhitePicture none(0, 10);
    EXPECT_TRUE(none.wait().isNull());
    for (int i = 0; i < 4; ++i)
        WhitePicture dropped(1600, 1000); // its threads end before its pixels go
    // Taken out of the picture before it goes, the pixels stay white.
    QImage kept;
    {
        WhitePicture white(1600, 1000);
        kept = white.wait();
    }
    EXPECT_TRUE(every_word_white(kept));
}

} // namespace
} // namespace TD::Lithoscan
