/*
 * Runs workers::forEachResult over a list with a few failing items and checks where each exception
 * ends up. Each Result holds a value and an error slot; a throwing callback must fill the slot of
 * its own item and leave the others alone. The same test runs with one thread and with the
 * maximum, so both ways of working must give the same outcome.
 */
#include "platform/Workers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

namespace workers = plat::workers;

struct Result {
    std::size_t value = 0;
    std::exception_ptr error;
};

// The error must not be null, as std::rethrow_exception requires one. Rethrowing is the way to
// reach the message behind an exception_ptr.
std::string messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return thrown.what();
    }
    return {};
}

class Workers : public ::testing::TestWithParam<unsigned> {};

// A failure of any kind, on whichever thread it happens, stays with its own result; a result that
// failed in an earlier pass keeps that first failure.
TEST_P(Workers, EveryFailureStaysWithItsResult)
{
    std::vector<Result> results(3 * workers::parallelFrom);
    const std::size_t earlier = 10, late = results.size() - 1, middle = results.size() / 2;
    results[earlier].error = std::make_exception_ptr(std::runtime_error("earlier pass"));

    workers::forEachResult(
        results, plat::Cancellation(),
        [&](std::size_t i, Result& result) {
            // The item that already failed throws here too if it is visited, so keeping "earlier
            // pass" shows that "item 10" did not replace it.
            if (i == earlier || i == middle || i == late)
                throw std::logic_error("item " + std::to_string(i));
            result.value = i + 1;
        },
        GetParam());

    for (std::size_t i = 0; i < results.size(); ++i) {
        if (i == earlier || i == middle || i == late)
            continue;
        EXPECT_EQ(results[i].value, i + 1);
        EXPECT_FALSE(results[i].error) << i;
    }
    EXPECT_EQ(messageOf(results[earlier].error), "earlier pass");
    EXPECT_EQ(messageOf(results[middle].error), "item " + std::to_string(middle));
    EXPECT_EQ(messageOf(results[late].error), "item " + std::to_string(late));
}

INSTANTIATE_TEST_SUITE_P(Threads, Workers, ::testing::Values(1u, workers::maximumThreads),
                         [](const auto& info) { return info.param == 1 ? "One" : "Several"; });

} // namespace
