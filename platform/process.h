#pragma once
// Starting outside programs (the RC extractor, the 3-D viewer, the desktop's
// "open" action) and watching them end.
//
// A program is started from an argument vector, never through a shell and
// never from one command string: every element reaches the child as one
// argument, whatever blanks, quotes or other characters it holds. The first
// element names the program: a path when it holds a '/', else a name looked
// up on $PATH. The child gets the caller's environment, a working directory
// of the caller's choice, no descriptors beyond standard input, output and
// error, default signal handling, and a session of its own, so it outlives
// the object that started it and the program itself.
//
// A `Process` only watches: `poll` asks without blocking whether the child
// has ended and reaps it when it has. When a `Process` that still has an
// unreaped child is destroyed (or `detach`ed), a small background thread
// waits for that child so that it never stays behind as a zombie; the child
// itself is neither stopped nor signalled.
#include <string>
#include <sys/types.h>
#include <vector>

namespace TD::platform {

class Process {
public:
    Process() = default;
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts `arguments` (at least the program) in `working_directory`
    // (empty: the caller's). Returns false, and keeps the reason for
    // `error`, when the arguments are empty, when this object still
    // watches a child that has not ended (it is never lost), or when the
    // system could not start the program (missing or not executable,
    // unusable working directory).
    bool start(const std::vector<std::string>& arguments, const std::string& working_directory = {});

    // True from a successful start until `poll` or `wait` has seen the end.
    bool running() const { return pid_ > 0; }

    // Without blocking: true when the child has ended; it is reaped then,
    // and `running` turns false. False while it runs, and when no child is
    // watched.
    bool poll();

    // Blocks until the child has ended and reaps it. Does nothing when no
    // child is watched.
    void wait();

    // Stops watching the child (which goes on running) and hands it to the
    // background reaper.
    void detach();

    // The system's id of the running child; 0 when none is watched.
    pid_t id() const { return pid_; }

    // The exit code of the last child seen ending by `poll` or `wait`; -1
    // when it was ended by a signal or has not ended yet.
    int exit_code() const { return exit_code_; }

    // The reason of the last failed start (an errno value), 0 after a
    // successful one.
    int error() const { return error_; }

private:
    void ended(bool known, int status);

    pid_t pid_ = 0;
    int exit_code_ = -1;
    int error_ = 0;
};

// Starts a program that nobody watches (the 3-D viewer): true when it was
// started; `error` (when given) receives the reason of a failure.
bool start_detached(const std::vector<std::string>& arguments, const std::string& working_directory = {},
                    int* error = nullptr);

// The desktop's "open" action for a file or address: `xdg-open` with the
// path as its only argument (a relative path starting with '-' gets "./"
// in front, so it is never taken for an option). True when the opener was
// started.
bool shell_open(const std::string& path, int* error = nullptr);

// The same, with the opener's end watched by `opener` (which must watch no
// running child): the caller learns how it ended (exit status 1 to 4 are
// the opener's own failures: bad arguments, no such file, no program for
// the file, the program failed).
bool shell_open(const std::string& path, Process& opener);

} // namespace TD::platform
