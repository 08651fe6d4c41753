// A race of our own on two of Qt's pool threads, which the thread-sanitizer
// run must report: it proves the suppression file silences only Qt's own
// calls and never our code that runs on Qt's threads. ctest passes it only
// when the sanitizer's race report appears in its output.
#include <QThreadPool>
#include <atomic>
#include <cstdio>

namespace {

int counter = 0;  // written by both tasks with nothing ordering them
std::atomic<bool> started[2];

// Each task waits (with relaxed loads, which order nothing) until the other
// has started, so the two run on different threads at the same time.
void task(int me)
{
    started[me].store(true, std::memory_order_relaxed);
    while (!started[1 - me].load(std::memory_order_relaxed)) {
    }
    for (int i = 0; i < 1000; ++i)
        counter = counter + 1;
}

} // namespace

int main()
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    pool.start([] { task(0); });
    pool.start([] { task(1); });
    pool.waitForDone();
    std::printf("counter %d\n", counter);
    return 0;
}
