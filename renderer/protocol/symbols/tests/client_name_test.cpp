/*
 * Checks how a client's name is read from a message argument, as text or as a registered id. The
 * fixture's handler stores the name it gets; the tests choose a registry or none, call acquire,
 * then look at received and, where it matters, at the captured log.
 */
#include "protocol/symbols/client_name.hpp"

#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"

#include "base/rpc/dispatcher.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using vq::symbol;
using vq::odr::client_odr_client_name;
using namespace vq::odr::models::testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using lines = std::vector<std::string>;

// The host's "client_focus_acquire", whose one argument is a client's name.
class ClientName : public ::testing::Test {
protected:
    ClientName()
    {
        parser.register_handler(symbol("client_focus_acquire"),
                                parser.wrap_function([this](client_odr_client_name name) { received = name; }));
    }

    void acquire(const msgpack_literal& name)
    {
        // Cleared first, so that a refused argument shows as nullopt and not as the name from the
        // call before.
        received.reset();
        parser.handle_notify("client_focus_acquire", array({name}).unpacked().get());
    }

    vq::msgpack_rpc::dispatcher parser;
    std::optional<client_odr_client_name> received;
    vq::testing::log_capture log;
};

TEST_F(ClientName, TextIsReportedOnlyOnceTheHandshakeRegisteredNames)
{
    parser.set_symbol_registry(registry_of({}));
    acquire("Synth 1");
    EXPECT_EQ(received, client_odr_client_name(symbol("Synth 1")));
    EXPECT_EQ(log.lines(), lines{});

    // One registered name is enough for other text to be reported, here sent as BIN; the name is
    // still taken.
    parser.set_symbol_registry(registry_of({"Synth 2"}));
    log.clear();
    acquire(bin("Synth 1"));
    EXPECT_EQ(received, client_odr_client_name(symbol("Synth 1")));
    EXPECT_EQ(log.lines(), lines{"warning: vq::symbol created from string \"Synth 1\". (for performance reasons "
                                 "please try to transfer it via integer encoding)"});
}

TEST_F(ClientName, AnIdMustBeRegistered)
{
    parser.set_symbol_registry(registry_of({"Synth 1", "Synth 2"}));
    // Ids count from 0, so 1 is the second name.
    acquire(1);
    EXPECT_EQ(received, client_odr_client_name(symbol("Synth 2")));

    // 2 is the first id past the two names, 65536 no longer fits 16 bits, and nil and an array are
    // neither id nor text.
    for (const msgpack_literal& refused : {msgpack_literal(2), msgpack_literal(-1), msgpack_literal(65536),
                                           msgpack_literal(nullptr), array({})}) {
        log.clear();
        acquire(refused);
        EXPECT_EQ(received, std::nullopt);
        EXPECT_THAT(log.lines(), ElementsAre(StartsWith("error: Arguments cannot be parsed: ")));
    }
}

TEST_F(ClientName, WithoutARegistryOnlyTextIsAName)
{
    // The fixture sets no registry, so even id 0 has no name.
    acquire(0);
    EXPECT_EQ(received, std::nullopt);
    acquire("Synth 3");
    EXPECT_EQ(received, client_odr_client_name(symbol("Synth 3")));
}

// Names from the host stay within the process's budget for them: the symbol
// table never frees an entry.
TEST_F(ClientName, ANameBeyondTheBudgetIsRefused)
{
    // One byte over the limit for the whole process, so it is refused whatever other tests used
    // up.
    const std::string huge(vq::odr::codec::host_symbol_budget::process_max_bytes + 1, 'n');
    acquire(std::string_view(huge));
    EXPECT_EQ(received, std::nullopt);
}

}  // namespace
