#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "util/mutex.h"

using namespace TD::util;

static_assert(!std::is_copy_constructible_v<SimpleMutex> && !std::is_copy_assignable_v<SimpleMutex>);
static_assert(!std::is_copy_constructible_v<Lock<SimpleMutex>>);
static_assert(std::is_base_of_v<LockBase, Lock<SimpleMutex>>);

TEST(ScopedLock, GuardsAPlainCounterAcrossThreads)
{
    SimpleMutex mutex;
    long counter = 0; // deliberately not atomic
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                Lock<SimpleMutex> lock(mutex);
                ++counter;
            }
        });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(counter, 80000);
}

TEST(ScopedLock, HolderMayReenterAndOthersWaitUntilItLeavesAsOftenAsItEntered)
{
    SimpleMutex mutex;
    std::atomic<bool> other_inside{false};
    std::thread other;
    {
        Lock<SimpleMutex> outer(mutex);
        {
            Lock<SimpleMutex> inner(mutex); // would deadlock if not recursive
        }
        // Left once, entered twice: still held.
        other = std::thread([&] {
            Lock<SimpleMutex> lock(mutex);
            other_inside = true;
        });
        // Gives a mutex that was wrongly freed the chance to let it in.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(other_inside.load());
    }
    other.join();
    EXPECT_TRUE(other_inside.load());
}

TEST(ScopedLock, IsLeftWhenAnExceptionPassesThroughTheRegion)
{
    SimpleMutex mutex;
    try {
        Lock<SimpleMutex> lock(mutex);
        throw std::runtime_error("inside");
    } catch (const std::runtime_error&) {
    }
    // Another thread gets in only if the lock was left (else this hangs).
    bool entered = false;
    std::thread other([&] {
        Lock<SimpleMutex> lock(mutex);
        entered = true;
    });
    other.join();
    EXPECT_TRUE(entered);
}

TEST(ScopedLock, ATryLockEntersAFreeOrOwnMutexAndLeavesAnotherThreadsAlone)
{
    SimpleMutex mutex;
    {
        TryLock<SimpleMutex> free(mutex);
        EXPECT_TRUE(free.owns());
        TryLock<SimpleMutex> again(mutex); // the holder re-enters
        EXPECT_TRUE(again.owns());
        std::thread([&] {
            TryLock<SimpleMutex> taken(mutex);
            EXPECT_FALSE(taken.owns());
        }).join();
    }
    // Left as often as entered: free for another thread.
    std::thread([&] {
        TryLock<SimpleMutex> after(mutex);
        EXPECT_TRUE(after.owns());
    }).join();
}
