#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

#include "util/thread_number.h"

using namespace TD::util;

TEST(ThreadNumber, LiveThreadsHoldDistinctNumbersAndAnEndedThreadsNumberIsReused)
{
    const unsigned mine = this_thread_number();
    EXPECT_EQ(this_thread_number(), mine); // kept for the thread's life
    std::vector<unsigned> numbers(3);
    std::atomic<int> taken{0};
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([&, i] {
                numbers[i] = this_thread_number();
                ++taken;
                // All three alive at once.
                while (taken.load() < 3)
                    std::this_thread::yield();
            });
    }
    const std::set<unsigned> distinct(numbers.begin(), numbers.end());
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_FALSE(distinct.contains(mine));
    // The lowest free number goes first: a new thread gets one of the
    // ended threads' numbers or a lower one, never a fresh one.
    unsigned next = 0;
    std::jthread([&] { next = this_thread_number(); }).join();
    EXPECT_LE(next, *distinct.begin());
}
