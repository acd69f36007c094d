#include "models/codec/host_symbol.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "base/testing/log_capture.hpp"
#include "models/testing/registry_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vq::symbol;
using vq::odr::codec::host_symbol_budget;

// Texts are compared by their text: making a symbol to compare with would
// make the text known to the process before the budget sees it.
TEST(HostSymbolBudget, AdmitsNewTextsUntilSpentAndKnownOnesAfterwards)
{
    host_symbol_budget budget(2, 100);

    EXPECT_EQ(budget.admit("budget text a").view(), "budget text a");
    EXPECT_EQ(budget.admit("budget text b").view(), "budget text b");
    EXPECT_EQ(budget.admit("budget text a").view(), "budget text a");
    EXPECT_THROW(budget.admit("budget text c"), msgpack::type_error);
    EXPECT_EQ(budget.admit("budget text b").view(), "budget text b");
}

TEST(HostSymbolBudget, CountsTheBytesOfTheAdmittedTexts)
{
    host_symbol_budget budget(10, 8);

    budget.admit("12345");
    EXPECT_THROW(budget.admit("67890"), msgpack::type_error);
    EXPECT_EQ(budget.admit("678").view(), "678");
    EXPECT_THROW(budget.admit("budget byte 9"), msgpack::type_error);
}

TEST(HostSymbolBudget, TakesTextsThatAreSymbolsAlreadyAtNoCostAndNamesItsRefusalOnce)
{
    vq::testing::log_capture log;
    const symbol device_name("Blue as the device names it");
    host_symbol_budget budget(1, 100);

    EXPECT_EQ(budget.admit("budget text d").view(), "budget text d");
    EXPECT_EQ(budget.admit("Blue as the device names it"), device_name);
    EXPECT_THROW(budget.admit("budget text e"), msgpack::type_error);
    EXPECT_THROW(budget.admit("budget text f"), msgpack::type_error);
    EXPECT_EQ(budget.admit("budget text d").view(), "budget text d");
    EXPECT_EQ(budget.admitted_count(), 1U);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"error: host_symbol_budget: 1 new names (13 bytes) from the host "
                                                    "are the most the device keeps; further new names are refused"});
}

TEST(HostSymbol, ReadsIdsAndTextOnly)
{
    using namespace vq::odr::models::testing;
    const auto registry = registry_of({"first"});
    const auto read = [&](const msgpack_literal& input) {
        const auto unpacked = input.unpacked();
        return vq::odr::codec::convert_host_symbol(unpacked.get(), registry.get());
    };

    EXPECT_EQ(read(0), symbol("first"));
    EXPECT_EQ(read("host symbol text"), symbol("host symbol text"));
    EXPECT_EQ(read(bin("host symbol bin")), symbol("host symbol bin"));
    EXPECT_THROW(read(1), msgpack::type_error);
    EXPECT_THROW(read(nullptr), msgpack::type_error);
}

}  // namespace
