// `make run` under Xvfb: the sample layout, a sample project naming it, and
// the viewer started on that project, pictured by scripts/screenshot.
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/program_path.h"
#include "platform/process.h"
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

int run(const std::vector<std::string>& arguments)
{
    platform::Process process;
    if (!process.start(arguments))
        return -1;
    process.wait();
    return process.exit_code();
}

TEST(Screenshot, SampleProjectShowsTheMainWindowUnderXvfb)
{
    if (!on_path("xvfb-run") || !on_path("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    const std::filesystem::path bin = platform::executable_path().parent_path();
    const std::filesystem::path build = bin.parent_path();
    test::TempDir dir;
    const std::string layout = (dir.path() / "sample.gds").string();
    const std::string project = (dir.path() / "sample.lsproject").string();
    ASSERT_EQ(run({(bin / "write_sample").string(), layout}), 0);
    ASSERT_EQ(run({(bin / "write_sample_project").string(), project, layout}), 0);

    const std::string picture = (dir.path() / "main.png").string();
    setenv("BUILD", build.c_str(), 1);
    const int status = run({std::string(LITHOSCAN_SOURCE_DIR) + "/scripts/screenshot", picture, project});
    unsetenv("BUILD");
    ASSERT_EQ(status, 0);

    // The main window alone, at its own size, with something drawn in it.
    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 820);
    EXPECT_GE(image.height(), 700);
    const QRgb corner = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 7)
        for (int x = 0; x < image.width() && !varied; x += 7)
            varied = image.pixel(x, y) != corner;
    EXPECT_TRUE(varied);
}

} // namespace
} // namespace TD::Lithoscan
