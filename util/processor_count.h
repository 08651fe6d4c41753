#pragma once
// The number of processors of the machine, at least 1 (a system that cannot
// tell counts as one processor). The renderer's thread budget.

namespace TD::util {

unsigned processor_count();

namespace detail {
// The rule applied to the system's answer: 0 (unknown) means 1.
constexpr unsigned processors_from_reported(unsigned reported)
{
    return reported == 0 ? 1u : reported;
}
} // namespace detail

} // namespace TD::util
