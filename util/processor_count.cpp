/*
 * Turns the reported hardware concurrency into a count, with an unknown count of 0 read as 1.
 */
#include "util/processor_count.h"

#include <thread>

namespace TD::util {

unsigned processor_count()
{
    return detail::processors_from_reported(std::thread::hardware_concurrency());
}

} // namespace TD::util
