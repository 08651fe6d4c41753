/*
 * Checks that processor_count turns the hardware report into a usable count: a reported 0 becomes
 * 1 and any other number passes through.
 */
#include <gtest/gtest.h>
#include <thread>

#include "util/processor_count.h"

using namespace TD::util;

TEST(ProcessorCount, UnknownCountMeansOneProcessor)
{
    struct Row {
        unsigned reported;
        unsigned expected;
    };
    for (const Row row : {Row{0, 1}, Row{1, 1}, Row{2, 2}, Row{64, 64}})
        EXPECT_EQ(detail::processors_from_reported(row.reported), row.expected) << row.reported;
}

TEST(ProcessorCount, ReportsTheMachinesCountAtLeastOne)
{
    const unsigned reported = std::thread::hardware_concurrency();
    EXPECT_EQ(processor_count(), reported == 0 ? 1u : reported);
    EXPECT_GE(processor_count(), 1u);
}
