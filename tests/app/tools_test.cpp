// The command-line tools built with the viewer say what happened to a file,
// in the words the viewer's windows use: lsdspf's line about subcircuits
// is the RC tab's red line; lslayout and lsexport name a file that did not
// read; a write past the file-size limit is a write error, not a kill.
#include <QImage>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/record_writer.h"
#include "platform/program_path.h"
#include "tests/rc_extraction/rc_example.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan {
namespace {

struct Ran {
    int status = -1;
    std::string output; // standard output and error together
};

// What a tool run by run_tool may use, as `ulimit -f` and `ulimit -v` set it.
struct Limits {
    rlim_t file_size = RLIM_INFINITY;     // bytes
    rlim_t address_space = RLIM_INFINITY; // bytes
};

// An address space of `kb` kilobytes, as `ulimit -v` gives it.
[[maybe_unused]] Limits in_kb(long kb)
{
    return {.address_space = static_cast<rlim_t>(kb) * 1024};
}

// Runs one of the tools built beside this test, under `limits`. The signal a
// write past the file-size limit raises is left at its default (ending the
// program): what the tool does about it is the tool's own. A tool ended by
// a signal has status 128 + the signal's number, as a shell reports it.
Ran run_tool(const std::string& tool, const std::vector<std::string>& arguments, Limits limits = {})
{
    const std::string program = (platform::executable_path().parent_path() / tool).string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Ran ran;
    int out[2];
    if (::pipe(out) != 0)
        return ran;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only what is safe between fork and exec.
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::signal(SIGXFSZ, SIG_DFL);
        for (const auto& [resource, value] : {std::pair{RLIMIT_FSIZE, limits.file_size},
                                              std::pair{RLIMIT_AS, limits.address_space}}) {
            if (value == RLIM_INFINITY)
                continue;
            rlimit limit{};
            ::getrlimit(resource, &limit);
            limit.rlim_cur = value;
            ::setrlimit(resource, &limit);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            ran.output.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (child > 0)
        ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return ran;
}

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

// Memory running out while lsdspf reads a file is a reading error: exit
// status 1 and a line that says so, no abort.
TEST(Tools, LsdspfOutOfMemorySaysSoAndExitsOne)
{
#ifdef LITHOSCAN_SANITIZER_RUNTIME
    GTEST_SKIP() << "a sanitizer's own address space is beyond any limit here";
#else
    test::TempDir dir;
    const std::string small = dir.write("inv.dspf", test::rc_example_text).string();
    std::string text = "*|DSPF 1.0\n.SUBCKT t a\n*|GROUND_NET 0\n*|NET a 1f\n";
    for (int i = 0; text.size() < (std::size_t{16} << 20); ++i)
        text += "C" + std::to_string(i) + " a 0 1.5e-16\n";
    text += ".ENDS\n";
    const std::string large = dir.write("large.dspf", text).string();

    // The least address space (to 1 MB) in which lsdspf reads the small
    // file: the large one needs some 30 MB more.
    long low = 0;
    long high = 4L << 20;
    ASSERT_EQ(run_tool("lsdspf", {small}, in_kb(high)).status, 0);
    while (high - low > 1024) {
        const long middle = (low + high) / 2;
        (run_tool("lsdspf", {small}, in_kb(middle)).status == 0 ? high : low) = middle;
    }
    const Ran ran = run_tool("lsdspf", {large}, in_kb(high + 4096));
    EXPECT_EQ(ran.status, 1) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("lsdspf: " + large + ": out of memory while reading the file\n"));
    EXPECT_EQ(run_tool("lsdspf", {large}).status, 0);
#endif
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

TEST(Tools, LsexportOnAFileThatDidNotReadSaysSoWithTheReadersLog)
{
    test::TempDir dir;
    const std::string text = dir.write("notes.gds", "HEADER but not a layout\n").string();
    const std::string out = dir.file("out.gds").string();
    const Ran ran = run_tool("lsexport", {text, "TOP", out});
    EXPECT_EQ(ran.status, 2);
    EXPECT_THAT(ran.output, ::testing::HasSubstr("lsexport: " + text + " did not read as a layout file: parsing error"));
    EXPECT_EQ(ran.output.find("no cell"), std::string::npos) << ran.output;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(Tools, WritesPastTheFileSizeLimitFailWithTheWriteErrorAndLeaveTheOlderFile)
{
    test::TempDir dir;
    gds::Writer w;
    w.begin_library().begin_structure("TOP");
    for (int i = 0; i < 40; ++i)
        w.rectangle(1, 0, 100 * i, 0, 100 * i + 50, 50);
    w.endstr().endlib();
    const std::string layout = dir.write("in.gds", w.bytes()).string();
    const std::string older = "an older file, to be kept as it is\n";
    struct Case {
        const char* what;
        const char* tool;
        const char* target;
        std::vector<std::string> arguments; // the target is added where "@" stands
    } cases[] = {
        {"binary export", "lsexport", "out.gds", {layout, "TOP", "@"}},
        {"ASCII export", "lsexport", "out.asc", {"--ascii", layout, "TOP", "@"}},
        // The project save of the viewer's Save.
        {"project save", "write_sample_project", "out.lsproject", {"@", layout}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path target = dir.write(c.target, older);
        std::vector<std::string> arguments = c.arguments;
        std::replace(arguments.begin(), arguments.end(), std::string("@"), target.string());
        // Far less than a complete file of any of them.
        const Ran ran = run_tool(c.tool, arguments, {.file_size = 200});
        EXPECT_TRUE(ran.status == 1 || ran.status == 2) << ran.status << "\n" << ran.output;
        EXPECT_THAT(lowercase(ran.output), ::testing::HasSubstr("cannot write"));
        EXPECT_EQ(file_bytes(target), older);
        // Nothing beside the layout and the older file.
        EXPECT_EQ(test::entries_in(dir.path()), 2u);
        std::filesystem::remove(target);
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
