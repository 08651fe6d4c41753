#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <utility>

extern char** environ;

namespace TD::platform {

namespace {

int wait_for(pid_t pid, int* status, int options)
{
    for (;;) {
        const pid_t r = ::waitpid(pid, status, options);
        if (r >= 0 || errno != EINTR)
            return static_cast<int>(r);
    }
}

// Waits for `pid` on a thread of its own so that an unwatched child never
// stays a zombie. When no thread can be made the child stays unreaped
// until the program ends, which is harmless.
void reap_in_background(pid_t pid)
{
    try {
        std::thread([pid] {
            int status = 0;
            wait_for(pid, &status, 0);
        }).detach();
    } catch (...) {
    }
}

class SpawnSetup {
public:
    SpawnSetup()
        : actions_ok_(posix_spawn_file_actions_init(&actions_) == 0), attr_ok_(posix_spawnattr_init(&attr_) == 0)
    {
    }
    ~SpawnSetup()
    {
        if (actions_ok_)
            posix_spawn_file_actions_destroy(&actions_);
        if (attr_ok_)
            posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // 0 or the errno of the step that failed.
    int prepare(const std::string& working_directory)
    {
        if (!actions_ok_ || !attr_ok_)
            return ENOMEM;
        if (!working_directory.empty()) {
            if (int e = posix_spawn_file_actions_addchdir_np(&actions_, working_directory.c_str()))
                return e;
        }
        // Nothing the program has open (layout files, sockets) reaches the child.
        if (int e = posix_spawn_file_actions_addclosefrom_np(&actions_, 3))
            return e;
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        if (int e = posix_spawnattr_setsigmask(&attr_, &none))
            return e;
        if (int e = posix_spawnattr_setsigdefault(&attr_, &all))
            return e;
        // A session of its own: a terminal's interrupt for the program does
        // not end the viewer or the extractor too.
        const short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID;
        return posix_spawnattr_setflags(&attr_, flags);
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attr() const { return &attr_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
    bool actions_ok_;
    bool attr_ok_;
};

// Starts the program; the child's id, or the errno of the failure as a
// negative number.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& working_directory, int& error)
{
    error = 0;
    if (arguments.empty() || arguments.front().empty()) {
        error = ENOENT;
        return 0;
    }
    SpawnSetup setup;
    if ((error = setup.prepare(working_directory)) != 0)
        return 0;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string& program = arguments.front();
    pid_t pid = 0;
    // A bare name is looked up on $PATH; a name with a folder is used as it is.
    const bool search = program.find('/') == std::string::npos;
    error = search ? posix_spawnp(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ)
                   : posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
    return error == 0 ? pid : 0;
}

} // namespace

Process::~Process()
{
    detach();
}

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), exit_code_(other.exit_code_), error_(other.error_)
{
}

Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        detach();
        pid_ = std::exchange(other.pid_, 0);
        exit_code_ = other.exit_code_;
        error_ = other.error_;
    }
    return *this;
}

bool Process::start(const std::vector<std::string>& arguments, const std::string& working_directory)
{
    if (running()) {
        error_ = EBUSY;
        return false;
    }
    int error = 0;
    const pid_t pid = spawn(arguments, working_directory, error);
    error_ = error;
    if (pid <= 0)
        return false;
    pid_ = pid;
    exit_code_ = -1;
    return true;
}

void Process::ended(bool known, int status)
{
    pid_ = 0;
    exit_code_ = known && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Process::poll()
{
    if (!running())
        return false;
    int status = 0;
    const int r = wait_for(pid_, &status, WNOHANG);
    if (r == 0)
        return false;
    // r < 0: the child is no longer ours to wait for (reaped elsewhere);
    // it has ended all the same.
    ended(r > 0, status);
    return true;
}

void Process::wait()
{
    if (!running())
        return;
    int status = 0;
    const int r = wait_for(pid_, &status, 0);
    ended(r > 0, status);
}

void Process::detach()
{
    if (running())
        reap_in_background(std::exchange(pid_, 0));
}

bool start_detached(const std::vector<std::string>& arguments, const std::string& working_directory, int* error)
{
    Process p;
    const bool ok = p.start(arguments, working_directory);
    if (error)
        *error = p.error();
    p.detach();
    return ok;
}

bool shell_open(const std::string& path, Process& opener)
{
    // A relative name starting with '-' would be read as an option.
    const std::string target = !path.empty() && path.front() == '-' ? "./" + path : path;
    return opener.start({"xdg-open", target});
}

bool shell_open(const std::string& path, int* error)
{
    Process opener;
    const bool ok = shell_open(path, opener);
    if (error)
        *error = opener.error();
    opener.detach();
    return ok;
}

} // namespace TD::platform
