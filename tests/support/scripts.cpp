/*
 * Helpers that let tests stand small shell scripts in for outside programs and then wait, within
 * one shared time bound, for what those scripts leave behind. A test writes a script with
 * write_script, often with a body from recording_script, and either points PATH at its folder
 * through ScopedPath or runs it directly with run_to_end. It then waits with wait_for_file or
 * wait_until_ended and reads the record with read_lines. Both waits poll through wait_until, so
 * each gives up after the same 20 seconds.
 */
#include "tests/support/scripts.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/process.h"

namespace TD::test {

namespace {

// Long enough for a loaded machine; a passing test never waits that long.
constexpr auto bound = std::chrono::seconds(20);
// Polling interval: at 5 ms, the 20-second bound allows roughly 4000 checks.
constexpr auto step = std::chrono::milliseconds(5);

// Checks `done` before looking at the clock, so a condition that already holds returns true
// without sleeping. It returns false only after a failed check made once the steady-clock deadline
// has passed, so a wall-clock change cannot shorten or stretch the wait.
template <class Done>
bool wait_until(Done done)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

} // namespace

std::string sh_quoted(const std::filesystem::path& p)
{
    // Example: it's becomes 'it'\''s'. The quote closes, an escaped quote follows, and a new quote
    // opens, so the shell still sees one word with no character expanded.
    std::string out = "'";
    for (char c : p.string()) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::filesystem::path write_script(const std::filesystem::path& path, const std::string& body)
{
    {
        // Truncates any earlier script of that name. The inner block closes the stream before the
        // permissions change, so the file is complete before anyone can run it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "#!/bin/sh\n" << body;
        if (!out)
            throw std::runtime_error("cannot write script " + path.string());
    }
    // Owner read, write and execute; group read and execute; others nothing. The shebang line
    // makes the kernel run the body with /bin/sh.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
    return path;
}

std::string recording_script(const std::filesystem::path& record, const std::string& then)
{
    // Written to a side name and renamed, so a waiting test never reads half.
    const std::string target = sh_quoted(record);
    const std::string side = sh_quoted(record.string() + ".part");
    // For record /t/rec the body prints each argument with printf '%s\n' into '/t/rec.part', then
    // renames it to '/t/rec', then runs `then`. With no arguments the record stays empty, so
    // wait_for_file would time out on it.
    return "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + side + "\n" + "mv " + side + " " + target +
           "\n" + then + "\n";
}

bool wait_for_file(const std::filesystem::path& path)
{
    return wait_until([&] {
        // A missing file opens as a failed stream and reads as empty text, so the check simply
        // fails until the script's mv lands.
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find('\n') != std::string::npos;
    });
}

bool wait_until_ended(TD::platform::Process& process)
{
    return wait_until([&] { return process.poll() || !process.running(); });
}

int run_to_end(const std::vector<std::string>& arguments)
{
    TD::platform::Process process;
    // -1 only when the start fails; otherwise the result is whatever exit_code() reports after
    // wait().
    if (!process.start(arguments))
        return -1;
    process.wait();
    return process.exit_code();
}

std::vector<std::string> read_lines(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    // getline drops each '\n' but keeps a last line that has none. A missing file yields no lines,
    // and a '\r' before a newline stays, since the file is read in binary.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ScopedPath::ScopedPath(const std::string& value)
{
    // Remembers whether PATH was set at all, so the destructor can tell an unset PATH from a set
    // one.
    const char* old = std::getenv("PATH");
    had_ = old != nullptr;
    if (old)
        saved_ = old;
    // Overwrite flag 1 replaces the current value; programs started while the object lives inherit
    // it.
    setenv("PATH", value.c_str(), 1);
}

ScopedPath::~ScopedPath()
{
    if (had_)
        setenv("PATH", saved_.c_str(), 1);
    else
        unsetenv("PATH");
}

} // namespace TD::test
