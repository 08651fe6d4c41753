#include "render/drawing_threads.h"

#include <cstddef>

#include "platform/thread.h"
#include "util/processor_count.h"

namespace TD::Lithoscan {

void keep_drawing_threads_ready()
{
    // A pool thread per processor, and as many again for the whitening
    // and the page backing that run beside the pools.
    platform::TThread::keep_ready(2 * std::size_t{util::processor_count()});
}

} // namespace TD::Lithoscan
