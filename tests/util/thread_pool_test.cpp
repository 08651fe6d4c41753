#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "util/member_function.h"
#include "util/thread_pool.h"
#include "util/work_item_end.h"

using namespace TD::util;

namespace {

void sleep_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The work items' own record of what they did: how many were inside their
// task at once, in which order they began, how many ended.
struct Probe {
    mutable std::atomic<int> inside{0};
    mutable std::atomic<int> most_inside{0};
    mutable std::atomic<int> finished{0};
    mutable std::mutex order_mutex;
    mutable std::vector<int> start_order;

    // A work item's task: `id` names it, it works for `work_ms` and throws
    // when `fail` holds text.
    void work(int id, int work_ms, const std::string& fail) const
    {
        const int now = inside.fetch_add(1) + 1;
        int most = most_inside.load();
        while (now > most && !most_inside.compare_exchange_weak(most, now)) {
        }
        {
            std::lock_guard lock(order_mutex);
            start_order.push_back(id);
        }
        if (work_ms > 0)
            sleep_ms(work_ms);
        inside.fetch_sub(1);
        if (!fail.empty())
            throw std::runtime_error(fail);
        finished.fetch_add(1);
    }

    std::vector<int> order() const
    {
        std::lock_guard lock(order_mutex);
        return start_order;
    }
};

using Item = MemberFunction<const Probe, void, int, int, const std::string&>;

const std::string no_failure;

// Makes a pool of `limit`, lets `fill` add its items, runs it and destroys
// it; the text of the runtime_error that comes out, or "" when none does.
template <class Fill>
std::string runtime_error_from_pool(unsigned limit, Fill fill)
{
    try {
        ThreadPool pool(limit);
        fill(pool);
        pool.run();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(ThreadPool, AllItemsFinishByDestructionAndNeverMoreThanTheLimitAtOnce)
{
    struct Row {
        unsigned limit;
        int items;
    };
    const Row rows[] = {
        {2, 8}, // the renderer's placement items on a two-processor machine
        {1, 4},
        {3, 9},
        {8, 8},
        {0, 3}, // no caller passes 0; it counts as 1 rather than blocking run
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("limit " + std::to_string(row.limit) + ", items " + std::to_string(row.items));
        Probe probe;
        {
            ThreadPool pool(row.limit);
            for (int i = 0; i < row.items; ++i)
                pool.add(Item(&probe, &Probe::work, i, 3, no_failure));
            pool.run();
        }
        EXPECT_EQ(probe.finished.load(), row.items);
        EXPECT_EQ(probe.inside.load(), 0);
        EXPECT_GE(probe.most_inside.load(), 1);
        EXPECT_LE(probe.most_inside.load(), static_cast<int>(std::max(row.limit, 1u)));
    }
}

TEST(ThreadPool, ItemsStartInInsertionOrder)
{
    Probe probe;
    {
        ThreadPool pool(1);
        for (int i = 0; i < 6; ++i)
            pool.add(Item(&probe, &Probe::work, i, 0, no_failure));
        pool.run();
    }
    EXPECT_EQ(probe.order(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(ThreadPool, NothingRunsBeforeRun)
{
    Probe probe;
    ThreadPool pool(2);
    for (int i = 0; i < 3; ++i)
        pool.add(Item(&probe, &Probe::work, i, 0, no_failure));
    // Gives items that were wrongly started the time to show it.
    sleep_ms(30);
    EXPECT_TRUE(probe.order().empty());
    pool.run();
    EXPECT_GE(probe.order().size(), 1u);
}

TEST(ThreadPool, DestroyedWithoutRunEndsItsItemsWithoutRunningThem)
{
    Probe probe;
    {
        ThreadPool pool(2);
        for (int i = 0; i < 4; ++i)
            pool.add(Item(&probe, &Probe::work, i, 0, no_failure));
    }
    EXPECT_TRUE(probe.order().empty());
    EXPECT_EQ(probe.finished.load(), 0);
}

TEST(ThreadPool, EmptyPoolRunsAndEnds)
{
    // Run on a helper thread, so that a run that never returns fails the
    // test instead of hanging the whole binary.
    std::promise<void> ran;
    std::future<void> done = ran.get_future();
    std::thread runner([&] {
        ThreadPool pool(4);
        pool.run();
        ran.set_value();
    });
    const bool ended = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (ended)
        runner.join();
    else
        runner.detach();
    ASSERT_TRUE(ended) << "an empty pool's run did not return";

    // Nothing ran, and a later pool still runs what it is given (run()
    // does not wait for the item: the pool's end does).
    Probe probe;
    {
        ThreadPool pool(4);
        pool.add(Item(&probe, &Probe::work, 0, 0, no_failure));
        pool.run();
    }
    EXPECT_EQ(probe.finished.load(), 1);
}

TEST(ThreadPool, FailingItemNeitherHangsRunNorStopsTheOthers)
{
    Probe probe;
    const std::string failure = "item 2 failed";
    const std::string caught = runtime_error_from_pool(2, [&](ThreadPool& pool) {
        for (int i = 0; i < 6; ++i)
            pool.add(Item(&probe, &Probe::work, i, 1, i == 2 ? failure : no_failure));
    });
    EXPECT_EQ(caught, failure);
    EXPECT_EQ(probe.finished.load(), 5);
    EXPECT_EQ(probe.order().size(), 6u);
}

TEST(ThreadPool, FirstOfSeveralErrorsReachesTheCaller)
{
    Probe probe;
    const std::string first = "first", second = "second";
    // One at a time: "first" fails before "second" starts.
    const std::string caught = runtime_error_from_pool(1, [&](ThreadPool& pool) {
        pool.add(Item(&probe, &Probe::work, 0, 0, no_failure));
        pool.add(Item(&probe, &Probe::work, 1, 0, first));
        pool.add(Item(&probe, &Probe::work, 2, 0, second));
        pool.add(Item(&probe, &Probe::work, 3, 0, no_failure));
    });
    EXPECT_EQ(caught, first);
    EXPECT_EQ(probe.finished.load(), 2);
}

TEST(ThreadPool, ItemErrorGivesWayToAnExceptionAlreadyLeavingTheOwner)
{
    Probe probe;
    const std::string failure = "item failed";
    std::string caught;
    try {
        ThreadPool pool(2);
        pool.add(Item(&probe, &Probe::work, 0, 0, failure));
        pool.run();
        throw std::logic_error("owner failed");
    } catch (const std::logic_error& e) {
        caught = e.what();
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
    EXPECT_EQ(caught, "owner failed");
}

TEST(ThreadPool, ErrorsOfAnyTypeAreKept)
{
    struct Thrower {
        void fail() const { throw "file read error"; }
    };
    const Thrower thrower;
    std::string caught;
    try {
        ThreadPool pool(2);
        pool.add(MemberFunction(&thrower, &Thrower::fail));
        pool.run();
    } catch (const char* text) {
        caught = text;
    }
    EXPECT_EQ(caught, "file read error");
}

namespace {

// A work item that logs its own destruction, once it has run, so the log
// shows the order in which the pool deleted its items.
struct LoggedItem {
    struct Shared {
        std::mutex mutex;
        std::vector<int> deleted;
        std::atomic<bool> release_first{false};
        std::atomic<bool> first_done{false};
        std::atomic<bool> second_done{false};
    };

    Shared* shared;
    int id;
    std::shared_ptr<std::atomic<bool>> ran = std::make_shared<std::atomic<bool>>(false);

    void operator()() const
    {
        ran->store(true);
        if (id == 0) {
            while (!shared->release_first.load())
                std::this_thread::yield();
            shared->first_done = true;
        } else {
            shared->second_done = true;
        }
    }

    ~LoggedItem()
    {
        if (ran && ran->load()) {
            std::lock_guard lock(shared->mutex);
            shared->deleted.push_back(id);
        }
    }
};

} // namespace

TEST(ThreadPool, DestructorWaitsForEveryItemAndDeletesInInsertionOrder)
{
    LoggedItem::Shared shared;
    auto pool = std::make_unique<ThreadPool>(2);
    pool->add(LoggedItem{&shared, 0});
    pool->add(LoggedItem{&shared, 1});
    pool->run();

    bool first_done_when_destroyed = false;
    std::thread destroyer([&] {
        pool.reset();
        first_done_when_destroyed = shared.first_done.load();
    });
    while (!shared.second_done.load())
        std::this_thread::yield();
    // The later item has ended; the earlier one still works. A destructor
    // that did not wait would return during this pause.
    sleep_ms(30);
    shared.release_first = true;
    destroyer.join();

    EXPECT_TRUE(first_done_when_destroyed);
    EXPECT_EQ(shared.deleted, (std::vector<int>{0, 1}));
}

namespace {

std::atomic<int> end_steps{0};
void count_end_step() noexcept { ++end_steps; }

} // namespace

TEST(ThreadPool, EachItemRunsItsThreadsEndStepOnceItsTaskHasReturnedOrFailed)
{
    end_steps = 0;
    auto task = [](bool fail) {
        set_work_item_end(&count_end_step);
        if (fail)
            throw std::runtime_error("item failed");
    };
    EXPECT_THROW(
        {
            ThreadPool pool(3);
            pool.add([&] { task(false); });
            pool.add([&] { task(true); });
            pool.add([&] { task(false); });
            pool.run();
        },
        std::runtime_error);
    EXPECT_EQ(end_steps.load(), 3);
    // A thread without a step runs nothing.
    EXPECT_NO_THROW(end_work_item());
}
