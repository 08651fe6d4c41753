#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/thread.h"

using namespace TD::platform;

namespace {

// Counts its runs, records its nice value and may throw.
class CountingThread : public TThread {
public:
    enum class Fail { none, standard, c_string };

    explicit CountingThread(Fail f = Fail::none) : fail(f) {}
    ~CountingThread() override { WaitFor(); }

    std::atomic<int> runs{0};
    std::atomic<int> nice_value{-100};

protected:
    void Execute() override
    {
        runs.fetch_add(1);
        nice_value = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        if (fail == Fail::standard)
            throw std::runtime_error("body failed");
        if (fail == Fail::c_string)
            throw "body failed";
    }

private:
    Fail fail;
};

} // namespace

TEST(SuspendedThread, NeverResumedThreadEndsWithoutRunning)
{
    CountingThread t;
    t.WaitFor();
    EXPECT_EQ(t.runs.load(), 0);
    t.Resume(); // too late: the thread has ended
    t.WaitFor();
    EXPECT_EQ(t.runs.load(), 0);
}

// Runs Execute into a counter that outlives the thread object.
class CountingIntoThread : public TThread {
public:
    explicit CountingIntoThread(std::atomic<int>& runs) : runs_(runs) {}

protected:
    void Execute() override { runs_.fetch_add(1); }

private:
    std::atomic<int>& runs_;
};

TEST(SuspendedThread, DestroyingAThreadNeverResumedDoesNotBlock)
{
    std::atomic<int> runs{0};
    // Destroyed on a helper thread, so that a blocking destructor fails the
    // test instead of hanging the whole binary.
    std::promise<void> destroyed;
    std::future<void> done = destroyed.get_future();
    std::thread owner([&] {
        auto* t = new CountingIntoThread(runs);
        delete t;
        destroyed.set_value();
    });
    const bool ended = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (ended)
        owner.join();
    else
        owner.detach();
    ASSERT_TRUE(ended) << "destroying a thread never resumed blocked";
    EXPECT_EQ(runs.load(), 0);
}

TEST(SuspendedThread, ResumeRunsTheBodyOnceOnAnotherThread)
{
    CountingThread t;
    t.Resume();
    t.Resume();
    t.WaitFor();
    t.WaitFor();
    EXPECT_EQ(t.runs.load(), 1);
    EXPECT_FALSE(t.fatal_exception());
}

TEST(SuspendedThread, EscapingExceptionIsKeptNotFatal)
{
    struct Row {
        CountingThread::Fail fail;
        std::string text;
    };
    for (const Row& row : {Row{CountingThread::Fail::standard, "body failed"},
                           Row{CountingThread::Fail::c_string, "body failed"}}) {
        CountingThread t(row.fail);
        t.Resume();
        t.WaitFor();
        EXPECT_EQ(t.runs.load(), 1);
        ASSERT_TRUE(t.fatal_exception());
        std::string text;
        try {
            std::rethrow_exception(t.fatal_exception());
        } catch (const std::exception& e) {
            text = e.what();
        } catch (const char* s) {
            text = s;
        }
        EXPECT_EQ(text, row.text);
    }
}

TEST(SuspendedThread, LowerPriorityRaisesTheNiceValueByOne)
{
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    CountingThread lower, normal;
    lower.set_priority(ThreadPriority::lower);
    lower.Resume();
    normal.Resume();
    lower.WaitFor();
    normal.WaitFor();
    EXPECT_EQ(normal.nice_value.load(), base);
    EXPECT_EQ(lower.nice_value.load(), std::min(base + 1, 19));
}

TEST(SuspendedThread, ThreadsKeptForLaterObjectsRunThemAtTheirMakersPriority)
{
    // System threads outlive their objects; one that ran at lower priority
    // must not come back for a normal object, and an object made on a
    // thread of lower priority still runs at that priority.
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    {
        CountingThread lower;
        lower.set_priority(ThreadPriority::lower);
        lower.Resume();
        lower.WaitFor();
    }
    for (int i = 0; i < 5; ++i) {
        CountingThread normal;
        normal.Resume();
        normal.WaitFor();
        EXPECT_EQ(normal.nice_value.load(), base) << i;
    }
    int made_lower = -100, maker = -100;
    std::thread([&] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), base + 2);
        maker = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        CountingThread t;
        t.Resume();
        t.WaitFor();
        made_lower = t.nice_value.load();
    }).join();
    EXPECT_EQ(made_lower, maker);
    CountingThread after;
    after.Resume();
    after.WaitFor();
    EXPECT_EQ(after.nice_value.load(), base);
}

#if defined(__linux__)
namespace {

// The system threads of this process.
std::size_t system_threads()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Waits in Execute until every one of its group has begun.
class MeetingThread : public TThread {
public:
    explicit MeetingThread(std::latch& all) : all_(all) {}
    ~MeetingThread() override { WaitFor(); }

protected:
    void Execute() override { all_.arrive_and_wait(); }

private:
    std::latch& all_;
};

} // namespace

TEST(SuspendedThread, ThreadsKeptReadyRunObjectsMadeLaterWithoutNewOnes)
{
    // Twenty objects running at once, more than earlier tests left idle:
    // each runs on a thread made ahead, so the process has no more
    // threads while they run than after keep_ready (fewer when a thread
    // of an earlier test ends meanwhile).
    constexpr int objects = 20;
    TThread::keep_ready(objects);
    const std::size_t ready = system_threads();
    std::latch all(objects + 1);
    std::vector<std::unique_ptr<MeetingThread>> group;
    for (int i = 0; i < objects; ++i) {
        group.push_back(std::make_unique<MeetingThread>(all));
        group.back()->Resume();
    }
    EXPECT_LE(system_threads(), ready);
    all.arrive_and_wait(); // every object is running
    EXPECT_LE(system_threads(), ready);
}
#endif
