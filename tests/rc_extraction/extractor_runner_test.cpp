/*
 * Runs ExtractorRunner against small shell scripts standing in for the extractor. start launches
 * the script in the configuration's folder, with the configuration path as its only argument. The
 * tests then poll watch, which says running until the child ends, reports the outcome once
 * (log_loaded with the log's text, or log_missing with a message) and afterwards says idle.
 * Further cases check a refused second start, failed starts, awkward characters in paths, and that
 * the child keeps running after the runner is destroyed.
 */
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "rc_extraction/extraction_rules.h"
#include "rc_extraction/extractor_runner.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

using namespace TD::Lithoscan;
using Runner = ExtractorRunner;
namespace fs = std::filesystem;

namespace {

// Watches, tick after tick, until the extractor's end is seen.
Runner::Watch watch_until_done(Runner& runner)
{
    Runner::Watch w = runner.watch();
    // There are up to 4000 polls 5 ms apart, about 20 s in all, stopping at the first state other
    // than running. A test whose extractor never ends sees running come back.
    for (int i = 0; i < 4000 && w.state == Runner::WatchState::running; ++i) {
        ::usleep(5000);
        w = runner.watch();
    }
    return w;
}

// A stand-in extractor: records its arguments and working folder next to
// itself, then writes "<config without extension>.log" unless told not to.
fs::path extractor(const fs::path& path, bool writes_log)
{
    const std::string record = path.string() + ".args";
    // pwd -P records the physical folder, which is why the tests compare against fs::canonical.
    std::string body = "pwd -P > " + TD::test::sh_quoted(record + ".pwd") + "\n" + TD::test::recording_script(record);
    // ${1%.*} cuts the last extension off the first argument, so ".../proj/run.cfg" yields
    // ".../proj/run.log", the same name the runner looks for.
    if (writes_log)
        body += "printf 'extracted %s\\n' \"$1\" > \"${1%.*}.log\"\n";
    return TD::test::write_script(path, body);
}

} // namespace

TEST(ExtractorRun, LogWrittenByTheExtractorIsLoaded)
{
    TD::test::TempDir dir;
    fs::create_directory(dir.file("proj"));
    const auto exe = extractor(dir.file("rcx"), true);
    const std::string config = dir.file("proj/run.cfg").string();
    TD::Lithoscan::write_text_file(config, "layers = 3\n");

    Runner runner;
    // The message is preset so that the check below proves a successful start clears it.
    std::string message = "old";
    ASSERT_EQ(runner.start(exe.string(), config, &message), Runner::StartResult::started);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(runner.running());
    const Runner::Watch w = watch_until_done(runner);
    ASSERT_EQ(w.state, Runner::WatchState::log_loaded);
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(w.log_name, dir.file("proj/run.log").string());
    EXPECT_EQ(w.log_text, "extracted " + config + "\n");
    EXPECT_EQ(w.message, "");
    // Started with exactly the configuration, in its folder.
    EXPECT_EQ(TD::test::read_lines(exe.string() + ".args"), std::vector<std::string>{config});
    EXPECT_EQ(TD::test::read_lines(exe.string() + ".args.pwd"),
              std::vector<std::string>{fs::canonical(dir.file("proj")).string()});
    // The next tick has nothing to report.
    EXPECT_EQ(runner.watch().state, Runner::WatchState::idle);
}

TEST(ExtractorRun, MissingLogIsReportedAfterTheExtractorIsReaped)
{
    TD::test::TempDir dir;
    const auto exe = extractor(dir.file("rcx"), false);
    // This configuration has no extension, so its log is "run.log" beside it, which this script
    // never writes.
    const std::string config = dir.file("run").string();
    Runner runner;
    ASSERT_EQ(runner.start(exe.string(), config), Runner::StartResult::started);
    const Runner::Watch w = watch_until_done(runner);
    EXPECT_EQ(w.state, Runner::WatchState::log_missing);
    EXPECT_EQ(w.message, "Process failed to create Log file");
    EXPECT_EQ(w.log_name, dir.file("run.log").string());
    // Idle and reaped before the caller shows the box: no ended child is
    // left unreaped.
    EXPECT_FALSE(runner.running());
    // waitpid(-1, ..., WNOHANG) gives 0 when children remain but none has ended, and -1 when there
    // are none. A positive pid would be an ended child left unreaped.
    int status = 0;
    EXPECT_LE(::waitpid(-1, &status, WNOHANG), 0);
}

TEST(ExtractorRun, DeletedExecutableCannotStart)
{
    TD::test::TempDir dir;
    // The path carries a blank and the file is removed before the start, so launching fails with
    // "Cannot start " followed by the path.
    const auto exe = extractor(dir.file("rc x"), true);
    fs::remove(exe);
    Runner runner;
    std::string message;
    EXPECT_EQ(runner.start(exe.string(), dir.file("run.cfg").string(), &message), Runner::StartResult::failed);
    EXPECT_EQ(message, "Cannot start " + exe.string());
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(runner.watch().state, Runner::WatchState::idle);
}

TEST(ExtractorRun, MissingConfigurationFolderCannotStart)
{
    TD::test::TempDir dir;
    const auto exe = extractor(dir.file("rcx"), true);
    Runner runner;
    std::string message;
    // The configuration's folder "gone" does not exist, so the child cannot be started in it and
    // the same failure message comes back.
    EXPECT_EQ(runner.start(exe.string(), dir.file("gone/run.cfg").string(), &message), Runner::StartResult::failed);
    EXPECT_EQ(message, "Cannot start " + exe.string());
}

TEST(ExtractorRun, BlanksAndQuotesStayInOneArgument)
{
    TD::test::TempDir dir;
    // Double quotes, single quotes and blanks in the folder, script and configuration names must
    // reach the child unchanged, as one argument each.
    const std::string folder_name = "my \"proj\" it's";
    fs::create_directory(dir.file(folder_name));
    fs::create_directory(dir.file("tools dir"));
    const auto exe = extractor(dir.file("tools dir") / "rc \"x\" 'y'", true);
    const std::string config = (dir.file(folder_name) / "run \"a\" b.cfg").string();
    Runner runner;
    ASSERT_EQ(runner.start(exe.string(), config), Runner::StartResult::started);
    const Runner::Watch w = watch_until_done(runner);
    ASSERT_EQ(w.state, Runner::WatchState::log_loaded);
    EXPECT_EQ(w.log_name, (dir.file(folder_name) / "run \"a\" b.log").string());
    EXPECT_EQ(TD::test::read_lines(exe.string() + ".args"), std::vector<std::string>{config});
    EXPECT_EQ(TD::test::read_lines(exe.string() + ".args.pwd"),
              std::vector<std::string>{fs::canonical(dir.file(folder_name)).string()});
}

TEST(ExtractorRun, StartIsRefusedWhileTheExtractorRuns)
{
    TD::test::TempDir dir;
    const auto go = dir.file("go");
    // The script loops until a file named go appears, so the first run stays in progress until the
    // test creates that file.
    const auto exe = TD::test::write_script(dir.file("slow"), "while [ ! -e '" + go.string() +
                                                                 "' ]; do sleep 0.01; done\necho done > \"${1%.*}.log\"\n");
    const std::string first = dir.file("first.cfg").string();
    Runner runner;
    ASSERT_EQ(runner.start(exe.string(), first), Runner::StartResult::started);
    EXPECT_EQ(runner.watch().state, Runner::WatchState::running);
    std::string message = "old";
    // The refused start leaves the message empty and launches nothing, so second.log never
    // appears.
    EXPECT_EQ(runner.start(exe.string(), dir.file("second.cfg").string(), &message), Runner::StartResult::refused);
    EXPECT_EQ(message, "");
    dir.write("go", "");
    // The first run is still the one watched, and its log is the one read.
    const Runner::Watch w = watch_until_done(runner);
    ASSERT_EQ(w.state, Runner::WatchState::log_loaded);
    EXPECT_EQ(w.log_name, dir.file("first.log").string());
    EXPECT_FALSE(fs::exists(dir.file("second.log")));
}

TEST(ExtractorRun, LogThatIsAFolderCountsAsMissing)
{
    TD::test::TempDir dir;
    // A folder already sits where the log would be and the script writes none, so there is no
    // regular file to load.
    fs::create_directory(dir.file("run.log"));
    const auto exe = extractor(dir.file("rcx"), false);
    Runner runner;
    ASSERT_EQ(runner.start(exe.string(), dir.file("run.cfg").string()), Runner::StartResult::started);
    EXPECT_EQ(watch_until_done(runner).state, Runner::WatchState::log_missing);
}

TEST(ExtractorRun, ExtractorOutlivesTheRunner)
{
    TD::test::TempDir dir;
    const auto go = dir.file("go");
    const auto exe = TD::test::write_script(dir.file("slow"), "while [ ! -e '" + go.string() +
                                                                 "' ]; do sleep 0.01; done\necho done > \"${1%.*}.log\"\n");
    {
        Runner runner;
        ASSERT_EQ(runner.start(exe.string(), dir.file("run.cfg").string()), Runner::StartResult::started);
    }
    // The runner was destroyed while the script still waited for go, so the log appearing now
    // shows that the destruction did not stop the child.
    dir.write("go", "");
    EXPECT_TRUE(TD::test::wait_for_file(dir.file("run.log")));
}
