#include "platform/thread.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TD::platform {

namespace {

int own_nice_value()
{
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno == 0 ? value : 0;
}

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

// A system thread that runs objects one after another. Each waits idle
// among the kept ones between objects; kept ones are never destroyed, as
// threads may still end after static destruction began.
struct TThread::Worker {
    std::mutex mutex;
    std::condition_variable given;
    TThread* job = nullptr; // under mutex

    struct Kept {
        std::mutex mutex;
        std::vector<Worker*> idle;
        bool priority_known = false;
        int nice_value = 0; // of the first thread kept
    };
    static constexpr std::size_t most_kept = 32;

    static Kept& kept()
    {
        static Kept* k = new Kept;
        return *k;
    }

    // A new system thread, waiting for its first object.
    static Worker* start_one()
    {
        auto* w = new Worker;
        try {
            std::thread([w] { w->loop(); }).detach();
        } catch (...) {
            delete w;
            throw;
        }
        return w;
    }

    // Gives `t` to a kept thread of the caller's priority, or to a new one.
    static void run(TThread* t)
    {
        Kept& k = kept();
        Worker* w = nullptr;
        {
            std::lock_guard lock(k.mutex);
            if (!k.idle.empty() && k.priority_known && own_nice_value() == k.nice_value) {
                w = k.idle.back();
                k.idle.pop_back();
            }
        }
        if (!w)
            w = start_one();
        {
            std::lock_guard lock(w->mutex);
            w->job = t;
        }
        w->given.notify_one();
    }

    // Makes idle threads until `count` are kept (see keep_ready).
    static void make_idle(std::size_t count)
    {
        Kept& k = kept();
        const int nice_value = own_nice_value();
        count = std::min(count, most_kept);
        for (;;) {
            {
                std::lock_guard lock(k.mutex);
                if (!k.priority_known) {
                    k.priority_known = true;
                    k.nice_value = nice_value;
                }
                if (k.nice_value != nice_value || k.idle.size() >= count)
                    return;
            }
            Worker* w = nullptr;
            try {
                w = start_one();
            } catch (...) {
                return; // fewer then: an object made later makes its own
            }
            std::lock_guard lock(k.mutex);
            k.idle.push_back(w);
        }
    }

    void loop()
    {
        for (;;) {
            TThread* t;
            {
                std::unique_lock lock(mutex);
                given.wait(lock, [this] { return job != nullptr; });
                t = job;
                job = nullptr;
            }
            const bool lowered = t->body();
            {
                // The last touch of the object: its owner may destroy it as
                // soon as the lock is free.
                std::lock_guard lock(t->gate_mutex);
                t->ended = true;
                t->gate_changed.notify_all();
            }
            if (lowered || !keep_me())
                break;
        }
        delete this;
    }

    bool keep_me()
    {
        Kept& k = kept();
        const int nice_value = own_nice_value();
        std::lock_guard lock(k.mutex);
        if (!k.priority_known) {
            k.priority_known = true;
            k.nice_value = nice_value;
        }
        if (nice_value != k.nice_value || k.idle.size() >= most_kept)
            return false;
        k.idle.push_back(this);
        return true;
    }
};

void TThread::keep_ready(std::size_t count)
{
    Worker::make_idle(count);
}

TThread::TThread()
{
    Worker::run(this);
}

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
    gate_changed.notify_all();
}

void TThread::WaitFor()
{
    std::unique_lock lock(gate_mutex);
    if (gate == Gate::closed) {
        gate = Gate::cancelled;
        gate_changed.notify_all();
    }
    gate_changed.wait(lock, [this] { return ended; });
}

void TThread::set_priority(ThreadPriority p)
{
    std::lock_guard lock(gate_mutex);
    priority = p;
}

bool TThread::body()
{
    ThreadPriority start_priority;
    {
        std::unique_lock lock(gate_mutex);
        gate_changed.wait(lock, [this] { return gate != Gate::closed; });
        if (gate == Gate::cancelled)
            return false;
        start_priority = priority;
    }
    const bool lowered = start_priority == ThreadPriority::lower;
    if (lowered)
        lower_own_priority();
    try {
        Execute();
    } catch (...) {
        fatal = std::current_exception();
    }
    return lowered;
}

} // namespace TD::platform
