// The command-line tools built with the viewer say what happened to a file,
// in the words the viewer's windows use: lsdspf's line about subcircuits
// is the RC tab's red line; lslayout names a file that did not read.
#include <cstdio>
#include <sys/wait.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <string>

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

} // namespace
} // namespace TD::Lithoscan
