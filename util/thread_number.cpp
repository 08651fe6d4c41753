/*
 * Gives each thread the lowest number no live thread holds: a thread_local ThreadNumber takes one
 * from a shared pool at the thread's first call and gives it back when the thread ends.
 */
#include "util/thread_number.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "util/mutex.h"

namespace TD::util {

namespace {

class NumberPool {
public:
    unsigned take()
    {
        Lock<SimpleMutex> lock(mutex_);
        if (free_.empty())
            return next_++;
        // With std::greater the heap keeps its smallest value first; pop_heap moves it to the
        // back, so free {3,1} yields 1.
        std::pop_heap(free_.begin(), free_.end(), std::greater<>());
        const unsigned n = free_.back();
        free_.pop_back();
        return n;
    }
    void give_back(unsigned n)
    {
        Lock<SimpleMutex> lock(mutex_);
        free_.push_back(n);
        std::push_heap(free_.begin(), free_.end(), std::greater<>());
    }

private:
    SimpleMutex mutex_;
    std::vector<unsigned> free_; // a min-heap
    unsigned next_ = 0;
};

// Never destroyed: threads may end after static destruction began.
NumberPool& numbers()
{
    static NumberPool* pool = new NumberPool;
    return *pool;
}

struct ThreadNumber {
    unsigned value = numbers().take();
    ~ThreadNumber() { numbers().give_back(value); }
};

} // namespace

unsigned this_thread_number()
{
    thread_local ThreadNumber number;
    return number.value;
}

} // namespace TD::util
