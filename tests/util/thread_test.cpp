/*
 * Tests Thread<Task>, which keeps its own copy of a callable and calls it once after Resume. The
 * task counts its calls and records the value it was built with, so each test can see whether it
 * ran, how often and with which copy. An item that is never resumed is destroyed without calling
 * the task, and a resumed item's destructor waits for the task. A throwing task leaves is_done
 * false and its exception in fatal_exception. The last test hands a task straight to a ThreadPool.
 */
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

#include "util/thread.h"

using namespace TD::util;

namespace {

// A task that counts its calls and records the value it was built with.
struct Task {
    // Pointers to counters the test owns, so the results stay readable after the item and its copy
    // of the task are gone.
    std::atomic<int>* calls;
    std::atomic<int>* seen;
    int value;
    // Delays the recording, so the destructor test can tell whether the destructor waited.
    int work_ms = 0;
    bool fail = false;

    void operator()() const
    {
        if (work_ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(work_ms));
        seen->store(value);
        calls->fetch_add(1);
        if (fail)
            throw std::runtime_error("task failed");
    }
};

} // namespace

TEST(WorkItem, NeverResumedItemIsDestroyedWithoutCallingItsTask)
{
    std::atomic<int> calls{0}, seen{0};
    {
        Thread<Task> item(Task{&calls, &seen, 1});
    }
    EXPECT_EQ(calls.load(), 0);
}

TEST(WorkItem, DestructorReturnsOnlyAfterTheTaskHasEnded)
{
    std::atomic<int> calls{0}, seen{0};
    {
        Thread<Task> item(Task{&calls, &seen, 1, 30});
        item.Resume();
    }
    EXPECT_EQ(calls.load(), 1);
}

TEST(WorkItem, RunsItsOwnCopyOfTheTaskOnceAndIsDoneAfter)
{
    std::atomic<int> calls{0}, seen{0};
    Task task{&calls, &seen, 1};
    Thread<Task> item(task);
    // Changing the test's copy after construction must not reach the item, so seen stays 1.
    task.value = 2;
    EXPECT_FALSE(item.is_done());
    item.Resume();
    item.Resume();
    item.WaitFor();
    EXPECT_TRUE(item.is_done());
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(seen.load(), 1);
}

TEST(WorkItem, FailedTaskIsNotDoneAndKeepsItsError)
{
    std::atomic<int> calls{0}, seen{0};
    Thread<Task> item(Task{&calls, &seen, 1, 0, true});
    item.Resume();
    item.WaitFor();
    EXPECT_FALSE(item.is_done());
    ASSERT_TRUE(item.fatal_exception());
    EXPECT_THROW(std::rethrow_exception(item.fatal_exception()), std::runtime_error);
}

TEST(WorkItem, PooledItemRegistersInItsPoolAroundTheTask)
{
    // The pool counts the task as running while it works: with a limit of
    // 1, run() cannot return before the only task has ended.
    std::atomic<int> calls{0}, seen{0};
    ThreadPool pool(1);
    pool.add(Task{&calls, &seen, 1, 20});
    pool.run();
    EXPECT_EQ(calls.load(), 1);
}
