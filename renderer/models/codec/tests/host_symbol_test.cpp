#include "models/codec/host_symbol.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using vq::symbol;
using vq::odr::codec::host_symbol_budget;

TEST(HostSymbolBudget, AdmitsNewTextsUntilSpentAndKnownOnesAfterwards)
{
    host_symbol_budget budget(2, 100);

    EXPECT_EQ(budget.admit("budget text a"), symbol("budget text a"));
    EXPECT_EQ(budget.admit("budget text b"), symbol("budget text b"));
    EXPECT_EQ(budget.admit("budget text a"), symbol("budget text a"));
    EXPECT_THROW(budget.admit("budget text c"), msgpack::type_error);
    EXPECT_EQ(budget.admit("budget text b"), symbol("budget text b"));
}

TEST(HostSymbolBudget, CountsTheBytesOfTheAdmittedTexts)
{
    host_symbol_budget budget(10, 8);

    budget.admit("12345");
    EXPECT_THROW(budget.admit("67890"), msgpack::type_error);
    EXPECT_EQ(budget.admit("678"), symbol("678"));
    EXPECT_THROW(budget.admit("9"), msgpack::type_error);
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
