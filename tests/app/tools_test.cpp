// The command-line tools built with the viewer say what happened to a file,
// in the words the viewer's windows use: lsdspf's line about subcircuits
// is the RC tab's red line; lslayout names a file that did not read.
#include <cstdio>
#include <sys/wait.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <string>

#include <QImage>

#include "tests/support/record_writer.h"
#include "platform/program_path.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"
#include "tests/rc_extraction/rc_example.h"

namespace TD::Lithoscan {
namespace {

struct Ran {
    int status = -1;
    std::string output; // standard output and error together
};

Ran run_tool(const std::string& tool, const std::vector<std::string>& arguments)
{
    std::string command = test::sh_quoted(platform::executable_path().parent_path() / tool);
    for (const std::string& a : arguments)
        command += " " + test::sh_quoted(a);
    Ran ran;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return ran;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        ran.output.append(buffer, n);
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(Tools, LsdspfPrintsTheRcTabsLineAboutSubcircuits)
{
    test::TempDir dir;
    const std::string example = dir.write("inv.dspf", test::rc_example_text).string();
    const std::string empty = dir.write("empty.dspf", "").string();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* line; // null: no such line
    } cases[] = {
        {"the cell's subcircuit", {example, "INV_X1"}, nullptr},
        {"another cell", {example, "TOP"}, "mismatch\tno subcircuit named TOP; the file has inv_x1\n"},
        {"no cell asked", {example}, nullptr},
        {"an empty file", {empty}, "mismatch\tthe file has no subcircuit\n"},
        {"an empty file, a cell asked", {empty, "TOP"}, "mismatch\tthe file has no subcircuit\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran ran = run_tool("lsdspf", c.arguments);
        EXPECT_EQ(ran.status, 0) << ran.output;
        if (c.line)
            EXPECT_NE(ran.output.find(c.line), std::string::npos) << ran.output;
        else
            EXPECT_EQ(ran.output.find("mismatch"), std::string::npos) << ran.output;
    }
}

TEST(Tools, LslayoutOnAFileThatDidNotReadSaysSoWithTheReadersLog)
{
    test::TempDir dir;
    const std::string text = dir.write("notes.gds", "HEADER but not a layout\n").string();
    const Ran ran = run_tool("lslayout", {text});
    EXPECT_EQ(ran.status, 1);
    // The reader's log follows the file's name (Qt may say something first).
    EXPECT_THAT(ran.output, ::testing::HasSubstr(text + " did not read as a layout file: parsing error"));
    EXPECT_EQ(ran.output.find("no such cell"), std::string::npos) << ran.output;
}

TEST(Tools, LslayoutHelpPrintsItsUsage)
{
    for (const char* asked : {"--help", "-h"}) {
        SCOPED_TRACE(asked);
        const Ran ran = run_tool("lslayout", {asked});
        EXPECT_EQ(ran.status, 0) << ran.output;
        EXPECT_THAT(ran.output, ::testing::HasSubstr("usage: lslayout FILE [--cell NAME]"));
        EXPECT_EQ(ran.output.find("cannot read"), std::string::npos) << ran.output;
    }
}

// The share of a picture's pixels that are not white.
double inked_share(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    long long inked = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            inked += (rgb.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    return rgb.isNull() ? 0.0 : static_cast<double>(inked) / (rgb.width() * rgb.height());
}

TEST(Tools, LsrenderWindowFitsALayoutRectangleIntoThePicture)
{
    // One cell 10000 wide and high, inked only in its bottom-left tenth by
    // tenth corner.
    test::TempDir dir;
    gds::Writer w;
    w.begin_library()
        .begin_structure("TOP")
        .rectangle(1, 0, 0, 0, 1000, 1000)
        .rectangle(2, 0, 9990, 9990, 10000, 10000)
        .endstr()
        .endlib();
    const std::string layout = dir.write("corner.gds", w.bytes()).string();
    const std::string out = dir.file("out.png").string();
    struct Case {
        const char* name;
        std::vector<std::string> window; // empty: the full view
        double min_inked, max_inked;
    } cases[] = {
        {"the full view", {}, 0.003, 0.05},
        {"the inked corner", {"--window", "0,0,1000,500"}, 0.95, 1.0},
        {"an empty middle", {"--window", "4000,4000,5000,5000"}, 0.0, 0.0},
        {"far outside the cell", {"--window", "-90000,-90000,-80000,-80000"}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"--size", "200x100", "--fill", "solid"};
        arguments.insert(arguments.end(), c.window.begin(), c.window.end());
        arguments.insert(arguments.end(), {layout, out});
        const Ran ran = run_tool("lsrender", arguments);
        ASSERT_EQ(ran.status, 0) << ran.output;
        const QImage picture(QString::fromStdString(out));
        ASSERT_EQ(picture.size(), QSize(200, 100));
        const double inked = inked_share(picture);
        EXPECT_GE(inked, c.min_inked);
        EXPECT_LE(inked, c.max_inked);
    }
    for (const char* bad : {"1,2,3", "5,0,1,10", "0,5,10,1", "0,0,0,10", "a,b,c,d", "0,0,10,10,", "0,0,9999999999,10"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run_tool("lsrender", {"--window", bad, layout, out}).status, 2);
    }
}

} // namespace
} // namespace TD::Lithoscan
