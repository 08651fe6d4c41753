/*
 * Checks the platform Process launcher and the shell_open helper by running small shell scripts
 * written into a temporary folder and reading back what they record. Each test starts a child with
 * start() and follows it through poll(), wait() or the helper wait_until_ended before it reads
 * exit_code() or the record file. A failed start is expected to set error() to an errno value and
 * leave id() at zero. Some tests put the temporary folder first on PATH through ScopedPath, so
 * that a bare program name resolves to a script there.
 */
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/process.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

using TD::platform::Process;
using TD::test::read_lines;
using TD::test::recording_script;
using TD::test::TempDir;
using TD::test::wait_for_file;
using TD::test::wait_until_ended;
using TD::test::write_script;

namespace {

// Builds a PATH value that searches the given folder first. For folder /t and PATH "/usr/bin" it
// gives "/t:/usr/bin", and with PATH unset it gives just "/t".
std::string path_with(const std::filesystem::path& first)
{
    const char* old = std::getenv("PATH");
    return first.string() + (old ? std::string(":") + old : std::string());
}

} // namespace

TEST(ProcessStart, EachArgumentArrivesWhole)
{
    TempDir dir;
    const auto record = dir.file("args.txt");
    const auto script = write_script(dir.file("record.sh"), recording_script(record));
    // The arguments hold blanks, quotes, a dollar sign, a semicolon, a glob star, an empty string
    // and a backslash. A shell would split, expand or drop some of them, so getting identical
    // lines back shows that each one reached the program untouched.
    const std::vector<std::string> args = {script.string(), "two words", "it's \"quoted\"", "$HOME", "; rm -rf x",
                                           "*", "", "back\\slash"};
    Process p;
    ASSERT_TRUE(p.start(args)) << p.error();
    ASSERT_TRUE(wait_until_ended(p));
    EXPECT_EQ(p.exit_code(), 0);
    // The script records only the arguments after its own path, so the first element is left out
    // of the expectation.
    const std::vector<std::string> expected(args.begin() + 1, args.end());
    EXPECT_EQ(read_lines(record), expected);
}

TEST(ProcessStart, RunsInTheGivenFolder)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("work dir"));
    const auto record = dir.file("pwd.txt");
    // pwd -P prints the folder with links resolved, which is why the expectation goes through
    // canonical. The blank in "work dir" also checks that the folder is passed as one piece.
    const auto script = write_script(dir.file("pwd.sh"), "pwd -P > '" + record.string() + "'\n");
    Process p;
    ASSERT_TRUE(p.start({script.string()}, dir.file("work dir").string()));
    ASSERT_TRUE(wait_until_ended(p));
    EXPECT_EQ(read_lines(record), std::vector<std::string>{std::filesystem::canonical(dir.file("work dir")).string()});
}

TEST(ProcessStart, FailuresAreReportedAndLeaveNothingRunning)
{
    TempDir dir;
    const auto script = write_script(dir.file("ok.sh"), "exit 0\n");
    const auto plain = dir.write("plain.txt", "not a program\n");
    // Each case pairs the inputs to start with the errno it should leave in error(). An empty
    // folder string means no working folder is given.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string folder;
        int error;
    } cases[] = {
        {"missing program", {dir.file("gone").string()}, "", ENOENT},
        {"not executable", {plain.string()}, "", EACCES},
        {"folder as program", {dir.path().string()}, "", EACCES},
        {"missing working folder", {script.string()}, dir.file("no such folder").string(), ENOENT},
        {"no arguments", {}, "", ENOENT},
        {"empty program name", {""}, "", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Process p;
        EXPECT_FALSE(p.start(c.args, c.folder));
        EXPECT_EQ(p.error(), c.error);
        // After a failed start the object must look as if it was never started: not running, id
        // zero, and poll reporting no end.
        EXPECT_FALSE(p.running());
        EXPECT_EQ(p.id(), 0);
        EXPECT_FALSE(p.poll());
    }
}

TEST(ProcessStart, BareNameIsLookedUpOnPath)
{
    TempDir dir;
    const auto record = dir.file("args.txt");
    // The script's name has no slash, so it can only be found through the PATH set on the next
    // line.
    write_script(dir.file("lithoscan-standin"), recording_script(record));
    TD::test::ScopedPath path(path_with(dir.path()));
    Process p;
    ASSERT_TRUE(p.start({"lithoscan-standin", "a b"}));
    ASSERT_TRUE(wait_until_ended(p));
    EXPECT_EQ(read_lines(record), std::vector<std::string>{"a b"});
}

TEST(ProcessStart, ProgramIsNeverHandedToAShell)
{
    // A command string is one (missing) program name, not a command.
    TempDir dir;
    const auto marker = dir.file("marker");
    Process p;
    // The whole command text is a single argv element, so it names a program that does not exist.
    // The start fails, and touch never runs to create the marker.
    EXPECT_FALSE(p.start({"touch '" + marker.string() + "'"}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ProcessStart, OpenDescriptorsDoNotReachTheChild)
{
    TempDir dir;
    const auto record = dir.file("fd.txt");
    const int fd = ::open(dir.write("held.txt", "x").c_str(), O_RDONLY); // no close-on-exec on purpose
    ASSERT_GE(fd, 0);
    // dup2 gives the descriptor a fixed number that the script can test under /proc. The copy made
    // by dup2 has close-on-exec cleared, so only the launcher itself can keep it out of the child.
    ASSERT_EQ(::dup2(fd, 77), 77);
    const auto script = write_script(
        dir.file("fd.sh"), "if [ -e /proc/$$/fd/77 ]; then echo open; else echo closed; fi > '" + record.string() + "'\n");
    Process p;
    ASSERT_TRUE(p.start({script.string()}));
    ASSERT_TRUE(wait_until_ended(p));
    ::close(77);
    ::close(fd);
    EXPECT_EQ(read_lines(record), std::vector<std::string>{"closed"});
}

TEST(ProcessWatch, PollReportsTheEndOnceAndReaps)
{
    TempDir dir;
    const auto go = dir.file("go");
    // The child loops until the go file appears, so the test controls when it ends and can check
    // the running state first.
    const auto script = write_script(dir.file("wait.sh"),
                                     "while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done\nexit 3\n");
    Process p;
    ASSERT_TRUE(p.start({script.string()}));
    const pid_t pid = p.id();
    EXPECT_GT(pid, 0);
    // poll returns false while the child runs and true only on the call that sees the end; the
    // later call further down returns false again.
    EXPECT_FALSE(p.poll());
    EXPECT_TRUE(p.running());

    // A second start while the first child runs is refused; the first is kept.
    EXPECT_FALSE(p.start({script.string()}));
    EXPECT_EQ(p.error(), EBUSY);
    EXPECT_EQ(p.id(), pid);

    dir.write("go", "");
    ASSERT_TRUE(wait_until_ended(p));
    EXPECT_FALSE(p.running());
    EXPECT_EQ(p.exit_code(), 3);
    EXPECT_FALSE(p.poll());
    // Reaped: the system holds nothing more of it for us.
    int status = 0;
    // After the reap, waitpid on the old id fails with ECHILD because this process no longer has
    // such a child. An unreaped zombie would make it return the pid instead.
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ProcessWatch, WaitBlocksUntilTheEndAndGivesTheExitCode)
{
    // A child ended by a signal has no exit status, so exit_code is expected to be -1. The sleep
    // after kill would only run if the signal were ignored.
    const struct {
        const char* name;
        const char* body;
        int exit_code;
    } cases[] = {
        {"exit after a pause", "sleep 0.05\nexit 7\n", 7},
        {"ended by a signal: no exit code", "kill -TERM $$\nsleep 5\n", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Process p;
        ASSERT_TRUE(p.start({write_script(dir.file("child.sh"), c.body).string()}));
        p.wait();
        EXPECT_FALSE(p.running());
        EXPECT_EQ(p.exit_code(), c.exit_code);
    }
}

TEST(ProcessWatch, ChildOutlivesTheObjectAndIsReapedInTheBackground)
{
    TempDir dir;
    const auto go = dir.file("go");
    const auto done = dir.file("done");
    const auto script = write_script(dir.file("late.sh"), "while [ ! -e '" + go.string() +
                                                              "' ]; do sleep 0.01; done\necho done > '" +
                                                              done.string() + "'\n");
    pid_t pid = 0;
    {
        // The object is destroyed while its child still waits for go, so the destructor must
        // neither kill the child nor block on it.
        Process p;
        ASSERT_TRUE(p.start({script.string()}));
        pid = p.id();
    }
    dir.write("go", "");
    ASSERT_TRUE(wait_for_file(done));
    // Once ended, the background reaper collects it: no zombie stays.
    bool gone = false;
    // kill with signal 0 only checks whether the id still exists; ESRCH means the entry is gone,
    // zombie included. At 4000 tries spaced 5 ms apart, the loop gives up after about 20 seconds.
    for (int i = 0; i < 4000 && !gone; ++i) {
        gone = ::kill(pid, 0) == -1 && errno == ESRCH;
        if (!gone)
            ::usleep(5000);
    }
    EXPECT_TRUE(gone);
}

TEST(ProcessWatch, MovedProcessKeepsWatchingTheSameChild)
{
    TempDir dir;
    const auto script = write_script(dir.file("exit.sh"), "exit 5\n");
    Process a;
    ASSERT_TRUE(a.start({script.string()}));
    const pid_t pid = a.id();
    // Moving leaves the source not running and gives the target the same pid. The move assignment
    // below hands the child on once more, and wait still collects exit code 5.
    Process b(std::move(a));
    EXPECT_FALSE(a.running());
    EXPECT_EQ(b.id(), pid);
    Process c;
    c = std::move(b);
    c.wait();
    EXPECT_EQ(c.exit_code(), 5);
}

TEST(ShellOpen, PathIsTheOpenersOnlyArgument)
{
    TempDir dir;
    const auto record = dir.file("args.txt");
    // The script is named xdg-open and sits first on PATH, so it receives whatever shell_open
    // passes to the opener.
    write_script(dir.file("xdg-open"), recording_script(record));
    TD::test::ScopedPath path(path_with(dir.path()));
    // A path starting with "--" is expected to arrive prefixed with "./", so the opener cannot
    // take it as an option. The path holding a semicolon and the URL pass through unchanged.
    struct Case {
        std::string path;
        std::string argument;
    } cases[] = {
        {"/data/my layout; rm x.gds", "/data/my layout; rm x.gds"},
        {"--help", "./--help"},
        {"https://example.org/a?b=c&d", "https://example.org/a?b=c&d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The record is deleted before each case, so the wait below sees this call's output and
        // not the previous one.
        std::filesystem::remove(record);
        ASSERT_TRUE(TD::platform::shell_open(c.path));
        // shell_open returns only a success flag, so the test waits for the record file to know
        // that the opener has run.
        ASSERT_TRUE(wait_for_file(record));
        EXPECT_EQ(read_lines(record), std::vector<std::string>{c.argument});
    }
}

TEST(ShellOpen, MissingOpenerIsReported)
{
    TempDir dir;
    // PATH holds only an empty folder, so no opener can be found, and ENOENT comes back through
    // the optional error pointer.
    TD::test::ScopedPath path(dir.path().string());
    int error = 0;
    EXPECT_FALSE(TD::platform::shell_open("/tmp/x.html", &error));
    EXPECT_EQ(error, ENOENT);
}
