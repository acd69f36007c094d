#include "base/msgpack_support/symbol_registry.hpp"
#include "base/testing/log_capture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <new>
#include <utility>
#include <vector>

namespace {

using vq::symbol;
using vq::msgpack_support::symbol_registry;

TEST(SymbolRegistry, IdsFollowTheOrderOfFirstAdditionAndRepeatsAreLogged)
{
    vq::testing::log_capture log;
    symbol_registry registry;
    EXPECT_TRUE(registry.empty());

    std::vector<std::uint16_t> ids;
    for (const char* text : {"a", "b", "a", "c"}) {
        ids.push_back(registry.add(symbol(text)));
    }

    EXPECT_EQ(ids, (std::vector<std::uint16_t>{0, 1, 0, 2}));
    EXPECT_EQ(registry.size(), 3u);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"warning: symbol_registry: symbol already registered: a"});
    EXPECT_EQ(registry.id_of(symbol("c")), 2);
    EXPECT_EQ(registry.symbol_of(1), symbol("b"));
}

TEST(SymbolRegistry, LookupsOfUnknownSymbolsAndIdsFindNothing)
{
    symbol_registry registry;
    registry.add(symbol("known"));

    EXPECT_EQ(registry.id_of(symbol("never added")), symbol_registry::no_id);
    EXPECT_EQ(registry.symbol_of(1), std::nullopt);
    EXPECT_EQ(registry.symbol_of(512), std::nullopt);
    EXPECT_EQ(registry.symbol_of(0xffff), std::nullopt);
}

TEST(SymbolRegistry, HoldsAtMost512SymbolsAndStillFindsRepeatsWhenFull)
{
    symbol_registry registry;
    for (int i = 0; i < 512; ++i) {
        ASSERT_EQ(registry.add(symbol(fmt::format("method_{}", i))), i);
    }

    EXPECT_THROW(registry.add(symbol("one too many")), std::bad_alloc);
    EXPECT_EQ(registry.size(), 512u);
    EXPECT_EQ(registry.id_of(symbol("one too many")), symbol_registry::no_id);
    EXPECT_EQ(registry.add(symbol("method_300")), 300);
    EXPECT_EQ(registry.symbol_of(511), symbol("method_511"));
}

TEST(SymbolRegistry, ClearingStartsIdsAgainAtZero)
{
    symbol_registry registry;
    registry.add(symbol("first"));
    registry.add(symbol("second"));

    registry.clear();

    EXPECT_TRUE(registry.empty());
    EXPECT_EQ(registry.id_of(symbol("first")), symbol_registry::no_id);
    EXPECT_EQ(registry.add(symbol("second")), 0);
    EXPECT_EQ(registry.add(symbol("first")), 1);
}

TEST(SymbolRegistry, ForEachVisitsEntriesInIdOrder)
{
    symbol_registry registry;
    for (const char* text : {"z", "y", "x"}) {
        registry.add(symbol(text));
    }

    std::vector<std::pair<std::uint16_t, std::string_view>> visited;
    registry.for_each([&](std::uint16_t id, symbol s) { visited.emplace_back(id, s.view()); });

    EXPECT_EQ(visited, (std::vector<std::pair<std::uint16_t, std::string_view>>{
                           {0, "z"}, {1, "y"}, {2, "x"}}));
}

}  // namespace
