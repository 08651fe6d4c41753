#pragma once
// Small executable scripts that tests start as stand-ins for outside
// programs (the extractor, the 3-D viewer, the desktop opener), and bounded
// waits for what those programs leave behind.
#include <filesystem>
#include <string>
#include <vector>

namespace TD::platform {
class Process;
}

namespace TD::test {

// `p` as one word of a script: in single quotes, inner single quotes
// spelled '\''.
std::string sh_quoted(const std::filesystem::path& p);

// Writes "#!/bin/sh\n" + `body` to `path` and makes it executable.
std::filesystem::path write_script(const std::filesystem::path& path, const std::string& body);

// A script body that writes each of its arguments, one a line, to the file
// named `record`; then runs `then` (may be empty).
std::string recording_script(const std::filesystem::path& record, const std::string& then = {});

// Waits, for at most a generous bound, until `path` exists and holds at
// least one line end. False when the bound passed.
bool wait_for_file(const std::filesystem::path& path);

// Polls `process` until it has ended, for at most a generous bound; false
// when the bound passed.
bool wait_until_ended(TD::platform::Process& process);

// Runs a program (no shell; a bare name is looked up on PATH) to its end:
// its exit code, -1 when it could not start or a signal ended it. Started
// by posix_spawn, whose child runs nothing in this process's memory: the
// thread sanitizer's own state stays intact, as it does not after the
// vfork-style start QProcess uses.
int run_to_end(const std::vector<std::string>& arguments);

// The lines of a text file, without their line ends.
std::vector<std::string> read_lines(const std::filesystem::path& path);

// Runs `PATH` set to `value` while the object lives, then restores it.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& value);
    ~ScopedPath();
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::string saved_;
    bool had_;
};

} // namespace TD::test
