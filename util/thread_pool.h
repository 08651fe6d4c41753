#pragma once
// A bounded pool of suspended work items, made, filled, run once and
// destroyed within one call of its owner.
//
// add() makes one PooledThread per item, created suspended; nothing runs
// until run(). run() resumes the items in insertion order; after each
// resume it waits, woken by the items rather than by a fixed sleep, until
// that item has entered its task and fewer than `limit` tasks are inside
// theirs, so at most `limit` tasks ever run at once and tasks begin in
// insertion order. run() never waits for a task to end: the destructor
// does, deleting the items in insertion order, each deletion waiting for
// that item's thread. Items never resumed are ended without running, so a
// pool destroyed without run() returns at once.
//
// An exception escaping a task is caught on its thread; the running count
// still falls and the other tasks go on. The destructor rethrows the first
// such error (first in time) once every thread has ended, unless it runs
// during the unwinding of another exception, which then takes precedence.
// Hold a pool only as a plain local object: std::optional, std::unique_ptr
// and other holders with noexcept destructors turn that rethrow into
// std::terminate.
//
// The pool owns its items. add(), run() and the destructor belong to the
// owner's thread; thread_started(), thread_finished() and thread_failed()
// are called by the items on their own threads.
#include <atomic>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/thread.h"
#include "util/mutex.h"
#include "util/no_copy.h"
#include "util/processor_count.h"

namespace TD::util {

template <class F>
class PooledThread;

class ThreadPool : NoCopy {
public:
    // `limit`: the caller's thread budget; 0 counts as 1.
    explicit ThreadPool(unsigned limit);
    ~ThreadPool() noexcept(false);

    // Makes a suspended work item that will call a copy of `f` once.
    // Throws std::system_error when its thread cannot be made.
    template <class F>
    void add(F f)
    {
        std::unique_ptr<platform::TThread> item(new PooledThread<F>(std::move(f), this));
        threads.push_back(item.get());
        item.release();
    }

    void run();

    void thread_started();
    void thread_finished();
    void thread_failed(std::exception_ptr error);

private:
    std::vector<platform::TThread*> threads;
    SimpleMutex mutex;
    // Changed under `mutex`; run() reads them without it.
    std::atomic<int> running{0};
    std::atomic<int> registered{0}; // thread_started calls so far
    int limit;
    std::exception_ptr first_error; // guarded by `mutex`
    int uncaught_at_start;
};

} // namespace TD::util

// PooledThread needs the complete pool; users of either header get both.
#include "util/thread.h"
