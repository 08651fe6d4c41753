/*
 * Keeps one end-of-item step per thread; end_work_item runs it only when one is set.
 */
#include "util/work_item_end.h"

namespace TD::util {

namespace {

thread_local WorkItemEnd thread_step = nullptr;

} // namespace

void set_work_item_end(WorkItemEnd step) { thread_step = step; }

void end_work_item() noexcept
{
    if (thread_step)
        thread_step();
}

} // namespace TD::util
