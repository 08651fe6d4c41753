#pragma once
// What a thread does once a pool work item it ran has returned, while the
// thread and everything it holds are still whole: code that keeps work
// back per thread (drawing batches) registers it on the thread's first
// use, and PooledThread runs it before the pool counts the item finished.
namespace TD::util {

using WorkItemEnd = void (*)() noexcept;

// Sets the calling thread's end-of-item step (one per thread; null clears).
void set_work_item_end(WorkItemEnd step);
// Runs the calling thread's step, if any.
void end_work_item() noexcept;

} // namespace TD::util
