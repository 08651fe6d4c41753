#pragma once
// Work items: one bound call (an F, normally a MemberFunction) run once on
// a thread of its own.
//
// Thread<F> is created suspended with its own copy of the F; after Resume,
// Execute calls it and then sets `done`. An exception escaping the call
// ends the thread (kept as its fatal exception) and leaves `done` false.
// The destructor waits without a time limit for the thread to end (a thread
// never resumed ends without calling F), then destroys the F.
//
// PooledThread<F> also registers in its pool's running count around the
// call, and hands an escaping exception to the pool instead of ending the
// thread with it, so the count always falls. Only ThreadPool::add makes them.
#include <atomic>
#include <exception>
#include <utility>

#include "platform/thread.h"
#include "util/thread_pool.h"
#include "util/work_item_end.h"

namespace TD::util {

template <class F>
class Thread : public platform::TThread {
public:
    explicit Thread(F f) : function(std::move(f)) {}
    ~Thread() override { WaitFor(); }

    // True once the call has returned normally.
    bool is_done() const { return done.load(std::memory_order_acquire); }

protected:
    void Execute() override
    {
        function();
        done.store(true, std::memory_order_release);
    }

    F function;
    std::atomic<bool> done{false};
};

template <class F>
class PooledThread : public Thread<F> {
public:
    PooledThread(F f, ThreadPool* pool_) : Thread<F>(std::move(f)), pool(pool_) {}
    // Waits here already: an Execute override must not outlive its class.
    ~PooledThread() override { this->WaitFor(); }

protected:
    void Execute() override
    {
        pool->thread_started();
        try {
            this->function();
            this->done.store(true, std::memory_order_release);
        } catch (...) {
            pool->thread_failed(std::current_exception());
        }
        end_work_item();
        pool->thread_finished();
    }

private:
    ThreadPool* pool; // not owned
};

} // namespace TD::util
