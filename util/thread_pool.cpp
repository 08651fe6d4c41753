#include "util/thread_pool.h"

#include <climits>

namespace TD::util {

ThreadPool::ThreadPool(unsigned limit_)
    // A limit below 1 would keep run() waiting for ever after the first
    // resume; a budget past INT_MAX cannot be reached anyway.
    : limit(limit_ == 0 ? 1 : (limit_ > INT_MAX ? INT_MAX : static_cast<int>(limit_))),
      uncaught_at_start(std::uncaught_exceptions())
{
}

ThreadPool::~ThreadPool() noexcept(false)
{
    for (platform::TThread* item : threads)
        delete item;
    // Every item thread has ended: first_error is no longer shared.
    if (first_error && std::uncaught_exceptions() <= uncaught_at_start)
        std::rethrow_exception(first_error);
}

void ThreadPool::run()
{
    int resumed = 0;
    for (platform::TThread* item : threads) {
        item->Resume();
        ++resumed;
        // Waiting for the item to register keeps `running` an exact count
        // of the tasks begun, so the limit holds and tasks start in order.
        // The items wake this thread as the counts change: a fixed sleep
        // per resume made every pool cost 8 ms or more before any work.
        for (int seen = registered.load(std::memory_order_acquire); seen < resumed;
             seen = registered.load(std::memory_order_acquire))
            registered.wait(seen, std::memory_order_acquire);
        for (int now = running.load(std::memory_order_acquire); now >= limit;
             now = running.load(std::memory_order_acquire))
            running.wait(now, std::memory_order_acquire);
    }
}

void ThreadPool::thread_started()
{
    Lock<SimpleMutex> lock(mutex);
    running.fetch_add(1, std::memory_order_acq_rel);
    registered.fetch_add(1, std::memory_order_acq_rel);
    registered.notify_all();
}

void ThreadPool::thread_finished()
{
    Lock<SimpleMutex> lock(mutex);
    running.fetch_sub(1, std::memory_order_acq_rel);
    running.notify_all();
}

void ThreadPool::thread_failed(std::exception_ptr error)
{
    Lock<SimpleMutex> lock(mutex);
    if (!first_error)
        first_error = std::move(error);
}

} // namespace TD::util
