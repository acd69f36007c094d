#include "base/rpc/dispatcher.hpp"
#include "base/testing/log_capture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace {

using namespace vq::msgpack_rpc;
using vq::symbol;
using vq::msgpack_support::symbol_registry;
using strings = std::vector<std::string>;

template <typename... T>
std::string wire(const T&... elements)
{
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, std::make_tuple(elements...));
    return {buffer.data(), buffer.size()};
}

const std::vector<int> no_params;

class Dispatcher : public ::testing::Test {
protected:
    Dispatcher()
    {
        d.register_handler(symbol("client_page_set"), d.wrap_function([this](int page) {
            calls.push_back(fmt::format("client_page_set({})", page));
        }));
        d.register_handler(symbol("assets_reset"), d.wrap_function([this] { calls.push_back("assets_reset()"); }));
        d.register_handler(symbol("pad_color"), d.wrap_function([this](symbol pad, const std::string& color) {
            calls.push_back(fmt::format("pad_color({}, {})", pad, color));
        }));
        d.register_handler(symbol("fail"), d.wrap_function([](int) -> void { throw std::runtime_error("broken"); }));
        d.set_symbol_registry(registry);
        const auto record = [this](const abstract_dispatch_context&, const auto&) { ++sent; };
        d.set_reply_sender(record);
        d.set_error_sender(record);
    }

    // The registry refill of a handshake (an empty list: a goodbye).
    void handshake(const strings& names)
    {
        registry->clear();
        for (const auto& name : names) {
            registry->add(symbol(name));
        }
        d.rebuild_method_id_dispatch_table();
    }

    // What the host protocol does with one frame's payload.
    void receive(const std::string& payload)
    {
        const auto handle = msgpack::unpack(payload.data(), payload.size());
        const message m = classify_message(handle.get());
        ASSERT_TRUE(m.has_value());
        if (const auto* n = std::get_if<notification>(&*m)) {
            d.handle_notify(n->method, n->params);
        } else if (const auto* n = std::get_if<id_notification>(&*m)) {
            d.handle_notify(n->method, n->params);
        } else {
            FAIL() << "not a notification";
        }
    }

    std::shared_ptr<symbol_registry> registry = std::make_shared<symbol_registry>();
    dispatcher d;
    strings calls;
    int sent = 0;
};

const std::string available =
    "warning: msgpack_rpc::handle_notify - available methods assets_reset, client_page_set, fail, pad_color";

std::string not_registered(const std::string& what)
{
    return "warning: msgpack_rpc::handle_notify - method not registered (" + what + ")";
}

TEST_F(Dispatcher, RoutesWireMessagesByNameAndByTheIdsOfTheLatestHandshake)
{
    struct step {
        std::optional<strings> handshake;
        std::string payload;
        strings calls;
        strings log;
    };
    const std::vector<int> one{1};
    const std::vector<step> steps = {
        // Before any handshake names work and ids are unknown.
        {{}, wire(2, std::string("client_page_set"), std::vector<int>{3}), {"client_page_set(3)"}, {}},
        {{}, wire(2, std::string("Client_page_set"), one), {}, {not_registered("Client_page_set"), available}},
        {{}, wire(2, 1, one), {}, {not_registered("1 AKA unknown method"), available}},
        // Ids follow the handshake's list.
        {strings{"pad_color", "client_page_set", "assets_reset", "pad_1"}, wire(2, 1, std::vector<int>{4}),
         {"client_page_set(4)"}, {}},
        {{}, wire(2, 65537, std::vector<int>{5}), {"client_page_set(5)"}, {}},
        {{}, wire(2, 0, std::make_tuple(3, std::string("red"))), {"pad_color(pad_1, red)"}, {}},
        {{}, wire(2, 0, std::make_tuple(std::string("pad_2"), 3)), {"pad_color(pad_2, pad_1)"},
         {"warning: vq::symbol created from string \"pad_2\". (for performance reasons please try to "
          "transfer it via integer encoding)"}},
        {{}, wire(2, 3, no_params), {}, {not_registered("3 AKA pad_1"), available}},
        {{}, wire(2, 1, std::vector<int>{1, 2}), {},
         {"warning: dispatcher::args_to_tuple size mismatch: expected 1 arguments ([1,2])",
          "error: Arguments cannot be parsed: [1,2]"}},
        // A second handshake in another order moves every id.
        {strings{"assets_reset", "pad_color", "client_page_set"}, wire(2, 0, no_params), {"assets_reset()"}, {}},
        {{}, wire(2, 2, std::vector<int>{6}), {"client_page_set(6)"}, {}},
        {{}, wire(2, 1, std::vector<int>{7}), {},
         {"warning: dispatcher::args_to_tuple size mismatch: expected 2 arguments ([7])",
          "error: Arguments cannot be parsed: [7]"}},
        // Goodbye empties the id table; names still work.
        {strings{}, wire(2, 0, no_params), {}, {not_registered("0 AKA unknown method"), available}},
        {{}, wire(2, std::string("assets_reset"), no_params), {"assets_reset()"}, {}},
    };

    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].handshake) {
            handshake(*steps[i].handshake);
        }
        calls.clear();
        vq::testing::log_capture log;
        receive(steps[i].payload);
        EXPECT_EQ(calls, steps[i].calls);
        EXPECT_EQ(log.lines(), steps[i].log);
    }
    EXPECT_EQ(sent, 0);
}

TEST_F(Dispatcher, RejectedArgumentsAndFailingHandlersAreLoggedAndSendNothing)
{
    struct row {
        std::string payload;
        strings log;
    };
    const std::vector<row> rows = {
        {wire(2, std::string("client_page_set"), std::vector<std::string>{"x"}),
         {"error: Arguments cannot be parsed: [\"x\"]"}},
        {wire(2, std::string("client_page_set"), std::map<std::string, int>{{"a", 1}}),
         {"error: Arguments cannot be parsed: {\"a\":1}"}},
        {wire(2, std::string("client_page_set"), 1), {"error: Arguments cannot be parsed: 1"}},
        {wire(2, std::string("pad_color"), std::make_tuple(0, std::string("red"))),
         {"error: Arguments cannot be parsed: [0,\"red\"]"}},
        {wire(2, std::string("fail"), std::vector<int>{1}), {"warning: msgpack_rpc - exception caught: broken"}},
    };
    for (const row& r : rows) {
        vq::testing::log_capture log;
        receive(r.payload);
        EXPECT_EQ(log.lines(), r.log);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sent, 0);
}

TEST_F(Dispatcher, TheFirstHandlerOfAMethodStays)
{
    d.register_handler(symbol("assets_reset"), d.wrap_function([this] { calls.push_back("second"); }));
    receive(wire(2, std::string("assets_reset"), no_params));
    EXPECT_EQ(calls, strings{"assets_reset()"});
}

TEST_F(Dispatcher, RegisteringAfterAHandshakeRebuildsTheIdTable)
{
    handshake({"late"});
    vq::testing::log_capture log;
    d.register_handler(symbol("late"), d.wrap_function([this] { calls.push_back("late()"); }));

    EXPECT_TRUE(log.contains(
        "error: registering handler after method id dispatch table was rebuilt. rebuilding dispatch table"));
    EXPECT_TRUE(log.contains("trace: rebuild_method_id_dispatch_table: assets_reset not in symbol registry"));
    receive(wire(2, 0, no_params));
    EXPECT_EQ(calls, strings{"late()"});
}

TEST_F(Dispatcher, WithoutARegistryIdsAreUnknownAndRegisteringIsQuiet)
{
    dispatcher bare;
    vq::testing::log_capture log;
    bare.register_handler(symbol("x"), bare.wrap_function([] {}));
    const std::string empty = wire();
    const auto params = msgpack::unpack(empty.data(), empty.size());
    bare.handle_notify(std::uint16_t{0}, params.get());
    EXPECT_EQ(log.lines(), (strings{not_registered("0 AKA unknown method"),
                                    "warning: msgpack_rpc::handle_notify - available methods x"}));
}

}  // namespace
