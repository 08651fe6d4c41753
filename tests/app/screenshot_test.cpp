// `make run` under Xvfb: the sample layout, a sample project naming it, and
// the viewer started on that project, pictured by scripts/screenshot.
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

#include "platform/program_path.h"
#include "tests/app/app_fixture.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan {
namespace {

bool on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find(':', start), rest.size());
        if (std::filesystem::exists(std::filesystem::path(rest.substr(start, end - start)) / program))
            return true;
        start = end + 1;
    }
    return false;
}

// The part of the picture that differs from the background (the colour of
// its bottom-right corner).
QRect drawn_area(const QImage& image)
{
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST(Screenshot, SampleProjectShowsTheMainWindowUnderXvfb)
{
    if (!on_path("xvfb-run") || !on_path("Xvfb") || !on_path("import"))
        GTEST_SKIP() << "Xvfb or ImageMagick's import is not installed";
    const std::filesystem::path bin = platform::executable_path().parent_path();
    test::TempDir dir;
    const std::string layout = (dir.path() / "sample.gds").string();
    const std::string project = (dir.path() / "sample.lsproject").string();
    ASSERT_EQ(TD::test::run_to_end({(bin / "write_sample").string(), layout}), 0);
    ASSERT_EQ(TD::test::run_to_end({(bin / "write_sample_project").string(), project, layout}), 0);

    // A screen of its own (never the user's display), the real platform
    // plugin and a private settings folder.
    test::ScopedConfigHome config;
    const test::ScopedEnv no_display("DISPLAY", nullptr);
    const test::ScopedEnv real_platform("QT_QPA_PLATFORM", nullptr);
    const std::string picture = (dir.path() / "main.png").string();
    ASSERT_EQ(TD::test::run_to_end({std::string(LITHOSCAN_SOURCE_DIR) + "/scripts/screenshot", picture, "--wait", "1", "--",
                   (bin / "lithoscan").string(), project}),
              0);

    // The main window at its own size, with the project manager drawn in it.
    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    const QRect window = drawn_area(image);
    EXPECT_EQ(window.width(), 820);
    EXPECT_GE(window.height(), 700);
    std::set<QRgb> colours;
    for (int y = window.top(); y <= window.bottom(); y += 5)
        for (int x = window.left(); x <= window.right(); x += 5)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
}

// scripts/docs-pictures, as run for the README: three pictures of windows
// with drawn layouts, each small enough to keep in the repository.
TEST(Screenshot, DocumentationPicturesAreRegenerated)
{
    if (!on_path("xvfb-run") || !on_path("Xvfb") || !on_path("import") || !on_path("convert"))
        GTEST_SKIP() << "Xvfb or ImageMagick is not installed";
    const std::filesystem::path data = test::shared_data_dir();
    if (!std::filesystem::exists(data / "big" / "sky130_sram_4kbyte_1rw1r_32x1024_8.gds") ||
        !std::filesystem::exists(data / "gds" / "sg13g2_stdcell.gds"))
        GTEST_SKIP() << "the shared data folder is absent";
    const std::filesystem::path bin = platform::executable_path().parent_path();
    test::TempDir dir;
    const test::ScopedEnv data_dir("LITHOSCAN_DATA", data.string().c_str());
    ASSERT_EQ(TD::test::run_to_end({std::string(LITHOSCAN_SOURCE_DIR) + "/scripts/docs-pictures", bin.parent_path().string(),
                   dir.path().string()}),
              0);

    for (const char* name : {"using-main-window.png", "using-layout-window.png", "using-compare-window.png"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path picture = dir.path() / name;
        ASSERT_TRUE(std::filesystem::exists(picture));
        EXPECT_LT(std::filesystem::file_size(picture), 300u * 1024u);
        const QImage image(QString::fromStdString(picture.string()));
        ASSERT_FALSE(image.isNull());
        // Cut to a window, not the whole screen, and not to a sliver.
        EXPECT_GE(image.width(), 800);
        EXPECT_GE(image.height(), 600);
        EXPECT_LT(image.width(), 1280);
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 16u) << "layers drawn in their colours";
    }
}

} // namespace
} // namespace TD::Lithoscan
