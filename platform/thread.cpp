#include "platform/thread.h"

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace TD::platform {

namespace {

// Linux keeps a nice value per thread; raising our own needs no rights.
// A failure leaves the thread at normal priority, which is harmless.
void lower_own_priority()
{
    const pid_t self = gettid();
    errno = 0;
    const int nice_value = getpriority(PRIO_PROCESS, static_cast<id_t>(self));
    if (errno == 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(self), nice_value + 1);
}

} // namespace

TThread::TThread() : system_thread([this] { body(); }) {}

TThread::~TThread()
{
    WaitFor();
}

void TThread::Resume()
{
    {
        std::lock_guard lock(gate_mutex);
        if (gate != Gate::closed)
            return;
        gate = Gate::resumed;
    }
    gate_changed.notify_one();
}

void TThread::WaitFor()
{
    {
        std::lock_guard lock(gate_mutex);
        if (gate == Gate::closed)
            gate = Gate::cancelled;
    }
    gate_changed.notify_one();
    if (system_thread.joinable())
        system_thread.join();
}

void TThread::set_priority(ThreadPriority p)
{
    std::lock_guard lock(gate_mutex);
    priority = p;
}

void TThread::body()
{
    ThreadPriority start_priority;
    {
        std::unique_lock lock(gate_mutex);
        gate_changed.wait(lock, [this] { return gate != Gate::closed; });
        if (gate == Gate::cancelled)
            return;
        start_priority = priority;
    }
    if (start_priority == ThreadPriority::lower)
        lower_own_priority();
    try {
        Execute();
    } catch (...) {
        fatal = std::current_exception();
    }
}

} // namespace TD::platform
