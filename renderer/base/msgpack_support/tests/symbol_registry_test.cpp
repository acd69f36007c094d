/*
 * Checks the numbering of symbols, lookups in both directions, the limit of 512 entries, clearing,
 * and use from several threads. The single-threaded tests rely on ids being handed out in order
 * from 0, so expected ids can be written down directly. The last test lets one thread clear and
 * refill the registry while three others look names up, and counts answers that fit neither of the
 * two possible numberings.
 */
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/msgpack_support/registered_symbol.hpp"
#include "base/testing/log_capture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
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
    // The repeated "a" gets its old id 0 and uses up no new one, so "c" gets 2 and not 3.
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
    // With one entry only id 0 exists, so 1 is the first id past the end. 512 and no_id must give
    // nothing as well.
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

    // The failed call must leave no trace: the size stays at 512 and the name cannot be found.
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
    // Added in the opposite order from before, so an id surviving from the first round would show
    // up here.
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

TEST(SymbolRegistry, HandshakesOnOneThreadAndLookupsOnOthersAgree)
{
    // Two handshakes that number the same names the other way round.
    std::vector<symbol> forward;
    for (int i = 0; i < 64; ++i) {
        forward.push_back(symbol(fmt::format("name_{}", i)));
    }
    const std::vector<symbol> backward(forward.rbegin(), forward.rend());
    // The position in the list is the id that the handshake adding this list in order gives to
    // `s`.
    const auto id_in = [](const std::vector<symbol>& list, symbol s) {
        return static_cast<std::uint16_t>(std::find(list.begin(), list.end(), s) - list.begin());
    };

    symbol_registry registry;
    std::atomic<bool> done{false};
    // Counted atomically by the three sender threads and checked once, on the main thread, after
    // they have ended.
    std::atomic<int> inconsistencies{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t) {
        senders.emplace_back([&, t] {
            msgpack::sbuffer buffer;
            msgpack::packer<msgpack::sbuffer> packer(buffer);
            // The threads start at 0, 1 and 2. A step of 7 shares no factor with 64, so each
            // thread comes past all 64 names.
            for (std::size_t i = t; !done.load(); i += 7) {
                const symbol s = forward[i % forward.size()];
                const std::uint16_t id = registry.id_of(s);
                // name_5 has id 5 in the forward order and 58 in the backward one; no_id is fine
                // while it is not registered. Any other value would mean that the lookup saw a
                // half-changed registry.
                if (id != symbol_registry::no_id && id != id_in(forward, s) && id != id_in(backward, s)) {
                    ++inconsistencies;
                }
                // A handshake may fall between this call and the one above, so each answer is
                // checked by itself and never against the other.
                if (const auto found = registry.symbol_of(static_cast<std::uint16_t>(i % 64))) {
                    if (*found != forward[i % 64] && *found != backward[i % 64]) {
                        ++inconsistencies;
                    }
                }
                try {
                    const msgpack::object by_id(static_cast<std::uint64_t>(i % 64));
                    (void)vq::msgpack_support::convert_registered_symbol(by_id, &registry);
                } catch (const msgpack::type_error&) {
                    // cleared meanwhile
                }
                vq::msgpack_support::pack_registered_symbol(packer, &registry, s);
                // Emptied in each round, so the packed names do not pile up while the thread runs.
                buffer.clear();
                // Walks a copy of the list while the main thread refills the registry. Its length
                // can be anything from 0 to 64, so it is not checked.
                for (std::size_t counted = 0; const symbol entry : registry.symbols()) {
                    (void)entry;
                    ++counted;
                }
            }
        });
    }
    for (int handshake = 0; handshake < 2000; ++handshake) {
        // Clearing first makes the ids start at 0 again and keeps add() from meeting names of the
        // previous round.
        registry.clear();
        for (const symbol s : handshake % 2 == 0 ? forward : backward) {
            registry.add(s);
        }
    }
    // The senders loop until they see this flag, so it must be set before joining. The joins come
    // before the count is read and before the registry that the threads use is destroyed.
    done = true;
    for (auto& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(inconsistencies.load(), 0);
}

}  // namespace
