/*
 * Checks that the names of a handshake get ids and that methods are found by them, also after a
 * second handshake or a failed one. The fixture shares its registry with the parser, so tests can
 * look into it, and counts calls of goodbye: after notify_by_id that count shows whether the
 * method-id table maps the id to goodbye.
 */
#include "protocol/symbols/handshake_symbols.hpp"

#include "models/codec/host_symbol.hpp"
#include "models/testing/msgpack_literal.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vq::symbol;
using vq::msgpack_support::symbol_registry;
using vq::odr::protocol::register_handshake_symbols;
using namespace vq::odr::models::testing;
using lines = std::vector<std::string>;

class HandshakeSymbols : public ::testing::Test {
protected:
    HandshakeSymbols()
    {
        parser.register_handler(symbol("goodbye"), parser.wrap_function([this] { ++goodbyes; }));
        parser.set_symbol_registry(registry);
    }

    void register_names(std::vector<std::string_view> names) { register_handshake_symbols(parser, names); }

    void notify_by_id(std::uint16_t id) { parser.handle_notify(id, array({}).unpacked().get()); }

    std::shared_ptr<symbol_registry> registry = std::make_shared<symbol_registry>();
    vq::msgpack_rpc::dispatcher parser;
    int goodbyes = 0;
    vq::testing::log_capture log;
};

TEST_F(HandshakeSymbols, NamesTakeTheirPositionsAsIdsAndMethodsAreFoundByThem)
{
    register_names({"heartbeat", "goodbye", "client_focus_acquire"});

    EXPECT_EQ(registry->id_of(symbol("heartbeat")), 0);
    EXPECT_EQ(registry->id_of(symbol("client_focus_acquire")), 2);
    notify_by_id(1);
    EXPECT_EQ(goodbyes, 1);
}

TEST_F(HandshakeSymbols, ARepeatedNameKeepsItsFirstIdAndTheLaterNamesMoveUp)
{
    // The first a takes 0 and goodbye 1; the second a adds nothing, so c takes 2 although it
    // stands at position 3.
    register_names({"a", "goodbye", "a", "c"});

    EXPECT_EQ(log.lines(), lines{"warning: symbol_registry: symbol already registered: a"});
    EXPECT_EQ(registry->id_of(symbol("a")), 0);
    EXPECT_EQ(registry->id_of(symbol("c")), 2);
    EXPECT_EQ(registry->size(), 3u);
}

TEST_F(HandshakeSymbols, AHandshakeReplacesTheNamesOfTheOneBefore)
{
    register_names({"x", "goodbye"});
    // goodbye moves from id 1 to id 0, so the call below reaches it only through a rebuilt table.
    register_names({"goodbye"});

    EXPECT_EQ(registry->id_of(symbol("x")), symbol_registry::no_id);
    notify_by_id(0);
    EXPECT_EQ(goodbyes, 1);
}

TEST_F(HandshakeSymbols, TooManyNamesLeaveNoRegistryAndNoStaleMethodIds)
{
    // Gives goodbye id 0, so that a table left over from this handshake would show below.
    register_names({"goodbye"});
    std::vector<std::string> texts;
    for (int i = 0; i < 513; ++i) {
        texts.push_back("name " + std::to_string(i));
    }
    // goodbye also leads the list of 513, one more than fits, so a table built from its first
    // names would call it by id 0 too.
    texts.front() = "goodbye";
    const std::vector<std::string_view> names(texts.begin(), texts.end());

    EXPECT_THROW(register_names(names), std::bad_alloc);
    EXPECT_TRUE(registry->empty());
    notify_by_id(0);
    EXPECT_EQ(goodbyes, 0);
}

TEST_F(HandshakeSymbols, ANameBeyondTheBudgetForHostNamesFailsTheHandshake)
{
    // goodbye is added before the long name fails, so the empty registry shows that it was taken
    // out again.
    const std::string huge(vq::odr::codec::host_symbol_budget::process_max_bytes + 1, 'n');
    EXPECT_THROW(register_names({"goodbye", huge}), msgpack::type_error);
    EXPECT_TRUE(registry->empty());
}

TEST(HandshakeSymbolsWithoutRegistry, AreRefused)
{
    vq::msgpack_rpc::dispatcher parser;
    const std::string_view names[] = {"goodbye"};
    EXPECT_THROW(register_handshake_symbols(parser, names), std::logic_error);
}

}  // namespace
