#include "base/msgpack_support/testing/packed.hpp"
#include "base/rpc/dispatcher.hpp"
#include "base/rpc/responses.hpp"
#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace vq::msgpack_rpc;
using vq::msgpack_support::testing::packed;
using vq::msgpack_support::size_prefixed_buffer;
using bytes = std::vector<unsigned char>;

bytes payload_of(const size_prefixed_buffer& buffer)
{
    const auto view = buffer.payload();
    const auto* data = reinterpret_cast<const unsigned char*>(view.data);
    return {data, data + view.size};
}

struct sent_message {
    const abstract_dispatch_context* context;
    bool error;
    bytes payload;
};

class WrappedHandler : public ::testing::Test {
protected:
    WrappedHandler()
    {
        d.set_reply_sender([this](const abstract_dispatch_context& c, const size_prefixed_buffer& b) {
            sent.push_back({&c, false, payload_of(b)});
        });
        d.set_error_sender([this](const abstract_dispatch_context& c, const size_prefixed_buffer& b) {
            sent.push_back({&c, true, payload_of(b)});
        });
    }

    dispatcher d;
    abstract_dispatch_context caller;
    std::vector<sent_message> sent;
    vq::testing::log_capture log;
};

TEST(Responses, ArePackedInTheirShortestForms)
{
    struct row {
        std::uint32_t id;
        std::string text;
        bytes empty;
        bytes error;
    };
    const std::string long_text(40, 'e');
    bytes long_error{0x94, 0x01, 0x05, 0xD9, 40};
    long_error.insert(long_error.end(), 40, 'e');
    long_error.push_back(0xC0);
    const row rows[] = {
        {5, "bad", {0x94, 0x01, 0x05, 0xC0, 0x90}, {0x94, 0x01, 0x05, 0xA3, 'b', 'a', 'd', 0xC0}},
        {200, "", {0x94, 0x01, 0xCC, 0xC8, 0xC0, 0x90}, {0x94, 0x01, 0xCC, 0xC8, 0xA0, 0xC0}},
        {300, "", {0x94, 0x01, 0xCD, 0x01, 0x2C, 0xC0, 0x90}, {0x94, 0x01, 0xCD, 0x01, 0x2C, 0xA0, 0xC0}},
        {70000, "", {0x94, 0x01, 0xCE, 0x00, 0x01, 0x11, 0x70, 0xC0, 0x90},
         {0x94, 0x01, 0xCE, 0x00, 0x01, 0x11, 0x70, 0xA0, 0xC0}},
        {5, long_text, {0x94, 0x01, 0x05, 0xC0, 0x90}, long_error},
    };
    for (const row& r : rows) {
        size_prefixed_buffer empty(64);
        pack_empty_response(empty, request_id(r.id));
        EXPECT_EQ(payload_of(empty), r.empty) << r.id;
        size_prefixed_buffer error(64);
        pack_error_response(error, request_id(r.id), r.text);
        EXPECT_EQ(payload_of(error), r.error) << r.id;
    }
}

TEST_F(WrappedHandler, ARequestIsAnsweredWithAnEmptyResponseToItsCaller)
{
    int received = 0;
    const auto handler = d.wrap_function([&](int value) { received = value; });

    handler->call(caller, request_id(300), packed(std::vector<int>{9}).get());

    EXPECT_EQ(received, 9);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].context, &caller);
    EXPECT_FALSE(sent[0].error);
    EXPECT_EQ(sent[0].payload, (bytes{0x94, 0x01, 0xCD, 0x01, 0x2C, 0xC0, 0x90}));
}

TEST_F(WrappedHandler, RejectedArgumentsAndExceptionsAnswerARequestWithAnError)
{
    const auto rejecting = d.wrap_function([](int) {});
    const auto throwing = d.wrap_function([](int) -> void { throw std::runtime_error("no"); });

    rejecting->call(caller, request_id(1), packed(std::vector<std::string>{"x"}).get());
    throwing->call(caller, request_id(2), packed(std::vector<int>{0}).get());

    const std::string rejected = "Arguments cannot be parsed: [\"x\"]";
    ASSERT_EQ(rejected.size(), 33u);
    bytes first{0x94, 0x01, 0x01, 0xD9, 33};
    first.insert(first.end(), rejected.begin(), rejected.end());
    first.push_back(0xC0);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].error);
    EXPECT_EQ(sent[0].payload, first);
    EXPECT_TRUE(sent[1].error);
    EXPECT_EQ(sent[1].payload, (bytes{0x94, 0x01, 0x02, 0xA2, 'n', 'o', 0xC0}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"error: " + rejected,
                                                     "warning: msgpack_rpc - exception caught: no"}));
}

TEST_F(WrappedHandler, NotificationsNeverReply)
{
    const auto throwing = d.wrap_function([](int) -> void { throw std::runtime_error("no"); });
    const auto fine = d.wrap_function([](int) {});
    const auto context = [&]() -> const abstract_dispatch_context& { return d.notification_context(); };

    throwing->call(context(), notification_marker, packed(std::vector<int>{0}).get());
    fine->call(context(), notification_marker, packed(std::vector<int>{0}).get());
    fine->call(context(), notification_marker, packed(std::vector<int>{}).get());
    d.send_error(context(), request_id(4), "ignored");

    EXPECT_TRUE(sent.empty());
}

TEST_F(WrappedHandler, AReplySentWhileAnotherIsBeingSentUsesItsOwnBuffer)
{
    d.set_reply_sender([this](const abstract_dispatch_context& c, const size_prefixed_buffer& b) {
        d.send_error(c, request_id(8), "x");
        sent.push_back({&c, false, payload_of(b)});
    });
    const auto handler = d.wrap_function([] {});

    handler->call(caller, request_id(7), packed(std::vector<int>{}).get());

    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].payload, (bytes{0x94, 0x01, 0x08, 0xA1, 'x', 0xC0}));
    EXPECT_EQ(sent[1].payload, (bytes{0x94, 0x01, 0x07, 0xC0, 0x90}));
}

TEST_F(WrappedHandler, ArgumentsOfManyKindsAreConverted)
{
    auto registry = std::make_shared<vq::msgpack_support::symbol_registry>();
    registry->add(vq::symbol("zero"));
    d.set_symbol_registry(registry);
    std::string seen;
    const auto handler = d.wrap_function(
        [&](vq::symbol s, std::string_view view, const std::string& text, std::vector<int> list,
            const msgpack::object& raw, bool flag) {
            seen = fmt::format("{} {} {} {} {} {}", s, view, text, list.size(), raw.as<double>(), flag);
        });

    handler->call(caller, notification_marker,
                  packed(std::make_tuple(0, 0, std::string("t"), std::vector<int>{1, 2}, 1.5, true)).get());

    EXPECT_EQ(seen, "zero zero t 2 1.5 true");
}

}  // namespace
