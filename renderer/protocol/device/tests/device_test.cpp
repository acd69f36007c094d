/*
 * Feeds encoded msgpack-rpc messages to the device through on_message and judges the outcome by
 * the calls on its mocked operations, the captured log lines and the frames given to the message
 * sender. The device is a StrictMock, so a message that must be dropped needs no expectation of
 * its own: an operation called unasked fails the test. Expectations therefore have to be set
 * before the message that fulfils them is delivered. The log gathers lines throughout one test and
 * is cleared where the next message is judged alone. The later tests build on the same fixture and
 * tell a refusal during argument conversion from one inside the handler by the logged text.
 */
#include "protocol/device/tests/mock_device.hpp"
#include "protocol/testing/recording_message_sender.hpp"

#include "base/testing/log_capture.hpp"
#include "board/files/file_helpers.hpp"
#include "models/codec/host_symbol.hpp"
#include "models/testing/msgpack_literal.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::protocol::pmx {
namespace {

using namespace models::testing;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StrictMock;
using ::testing::Throw;
using ::testing::VariantWith;
using lines = std::vector<std::string>;

// The client most tests address. The device has to arrive at an equal name whether the message
// carries the text "Synth" or an index into the handshake's registry.
const client_odr_client_name synth{vq::symbol("Synth")};

// Hands `message` to the device as the transport does.
void deliver(device& d, const bytes& message)
{
    // For an empty vector data() may be null, so the device can receive a null pointer with size
    // 0; the corrupted-stream test below does exactly that.
    d.on_message(reinterpret_cast<const std::byte*>(message.data()), message.size());
}

void deliver(device& d, const msgpack_literal& message)
{
    deliver(d, message.encoded());
}

void notify(device& d, const msgpack_literal& method, const msgpack_literal& params)
{
    // In msgpack-rpc the leading 2 marks a notification, followed by method and parameters.
    // Requests start with 0 and carry an id before the method; responses start with 1.
    deliver(d, array({2, method, params}));
}

class MessageEntry : public ::testing::Test {
protected:
    // Runs after the members below are constructed, so the sender taken from sent already has its
    // recorder.
    MessageEntry() { device.set_message_sender(sent.sender()); }

    StrictMock<testing::mock_device> device;
    protocol::testing::sent_frames sent;
    vq::testing::log_capture log;
};

TEST_F(MessageEntry, WhatIsNoNotificationIsLoggedAndDropped)
{
    // This prefix is followed by the offending message rendered as JSON, so the expected lines
    // below also pin that rendering.
    const std::string not_valid = "error: parse_and_dispatch: not a valid msgpack_rpc command: ";
    // Logged for messages that are well-formed msgpack-rpc but are requests or responses, which
    // this entry point does not serve.
    const std::string unexpected = "error: parse_and_dispatch: unexpected command";
    struct example {
        const char* what;
        bytes message;
        lines logged;
    };
    // The split to keep: a wrong shape, kind 3 or a method id of -1 is not a command, while kinds
    // 0 and 1 parse and are then turned away. A method may be given as text or as a non-negative
    // id, hence the two request rows.
    const example examples[] = {
        {"a map", map({{"a", 1}}).encoded(), {not_valid + "{\"a\":1}"}},
        {"kind 3", array({3, "goodbye", array({})}).encoded(), {not_valid + "[3,\"goodbye\",[]]"}},
        {"a string", msgpack_literal("goodbye").encoded(), {not_valid + "\"goodbye\""}},
        {"a negative method id", array({2, -1, array({})}).encoded(), {not_valid + "[2,-1,[]]"}},
        {"a request", array({0, 7, "goodbye", array({})}).encoded(), {unexpected}},
        {"a request by id", array({0, 7, 1, array({})}).encoded(), {unexpected}},
        {"a response", array({1, 5, nullptr, array({})}).encoded(), {unexpected}},
    };
    for (const example& e : examples) {
        SCOPED_TRACE(e.what);
        // Without this, the lines of earlier rows would still be in the log and the exact
        // comparison would fail from the second row on.
        log.clear();
        deliver(device, e.message);
        EXPECT_EQ(log.lines(), e.logged);
    }
    // The requests among the examples get no reply either, not even an error response.
    EXPECT_THAT(sent.frames(), IsEmpty());
}

TEST_F(MessageEntry, BytesThatAreNoMsgpackValueReportACorruptedStream)
{
    // One call for the empty input, one for the truncated text and one for the byte 0xC1.
    EXPECT_CALL(device, stream_corrupted()).Times(3);

    deliver(device, bytes{});
    // A failed unpack does not end the parse: it goes on with a null value, which is then reported
    // as not being a command. Hence two lines for one message.
    EXPECT_EQ(log.lines(), (lines{"critical: parse_and_dispatch: cannot unpack msgpack (insufficient bytes)",
                                  "error: parse_and_dispatch: not a valid msgpack_rpc command: null"}));
    log.clear();
    // 0xA3 announces a text of three bytes, but only the single byte 0x61 follows.
    deliver(device, bytes{0xA3, 0x61});  // a text cut short
    deliver(device, bytes{0xC1});        // never used by msgpack
    // Two lines per message again; the wildcards stand for the second line of each pair.
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("(insufficient bytes)"), _, HasSubstr("(parse error)"), _));
    EXPECT_THAT(sent.frames(), IsEmpty());
}

TEST_F(MessageEntry, WhatAnOperationThrowsEndsWithItsMessage)
{
    // The int does not derive from std::exception and so takes the catch-all path, while bad_alloc
    // is logged with its what() text. The two cases end in different log lines and levels.
    EXPECT_CALL(device, goodbye()).WillOnce(Throw(42)).WillOnce(Throw(std::bad_alloc()));
    EXPECT_CALL(device, agent_heartbeat());

    notify(device, "goodbye", array({}));
    notify(device, "goodbye", array({}));
    // Shows that neither exception stops the device from handling the message that follows.
    notify(device, "heartbeat", array({}));

    EXPECT_EQ(log.lines(), (lines{"error: device::on_message: message dropped (unknown exception)",
                                  "warning: msgpack_rpc - exception caught: std::bad_alloc"}));
}

TEST_F(MessageEntry, AnInvalidVersionTextRefusesTheHandshake)
{
    // Two version components are refused here, whereas methods_test.cpp sends "2.4.0" in an
    // otherwise similar map and gets its handshake call. One bad field refuses the whole argument,
    // so the strict mock sees no handshake.
    notify(device, "handshake",
           array({map({{"host_protocol_version", "2.4"},
                       {"symbol_registry", array({})},
                       {"agent_version", "a"},
                       {"utc_clock", "2025-03-01T14:05:09+0000"},
                       {"disable_heartbeat_validation", false}})}));

    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_THAT(log.lines()[0], HasSubstr("error: Arguments cannot be parsed: [{\"host_protocol_version\":\"2.4\""));
}

// A host-owned view state whose performance mode holds `count` sections,
// each an empty map: one byte on the wire, a few hundred in a record.
msgpack_literal empty_sections(std::uint32_t count)
{
    // 0xDD starts a msgpack array with a four-byte big-endian length. A count of 50000 is 0xC350,
    // which gives DD 00 00 C3 50.
    bytes sections{0xDD, static_cast<std::uint8_t>(count >> 24), static_cast<std::uint8_t>(count >> 16),
                   static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
    // Appends count bytes of 0x80, the encoding of a map without entries, so the array takes 5 +
    // count bytes in all.
    sections.resize(sections.size() + count, 0x80);
    return array({"Synth", map({{"vts1_layout", nullptr},
                                {"vts2_layout", map({{"performance_mode", msgpack_literal::raw(sections)},
                                                     {"groups", array({})}})}})});
}

TEST_F(MessageEntry, AMessageThatWouldDecodeBeyondItsBudgetIsRefusedWholeAndTheLinkGoesOn)
{
    // Expected once and with 200 sections, so this also proves that the refused message with 50000
    // sections never gets here.
    EXPECT_CALL(device, parameter_page_model_set_host_owned_viewstate(synth, _)).WillOnce([](auto, const auto& state) {
        EXPECT_EQ(state.vts2_layout->performance_mode.size(), 200U);
    });
    EXPECT_CALL(device, agent_heartbeat());
    const char* method = "client_instance_parameter_page_model_set_host_owned_viewstate";

    // 50 KB that would become more than 20 MB of sections.
    notify(device, method, empty_sections(50000));
    // The array takes 50005 bytes and the envelope, names and keys around it 124, together 50129;
    // the budget in the line is 64 times that. Renaming a key in empty_sections or sending another
    // method changes the expected text.
    EXPECT_EQ(log.lines(), lines{"error: Arguments cannot be parsed: decoding budget of 3208256 bytes exceeded by a "
                                 "message of 50129 bytes"});
    notify(device, "heartbeat", array({}));

    // Within the budget, each record kind's missing keys are one line.
    log.clear();
    notify(device, method, empty_sections(200));
    // Each of the 200 empty sections lacks both section_name and parameters, and 200 * 2 gives the
    // 400. The warnings are gathered per message instead of filling the log.
    EXPECT_EQ(log.lines(), lines{"warning: match_dictionary_elements: expected key missing: section_name, "
                                 "parameters (400 in this message)"});
}

// A scripted working day of the agent: for eight hours a plug-in instance
// comes every two minutes, takes the focus, shows its pages and is removed
// again; the host's names take a small part of the name budget.
TEST_F(MessageEntry, ADayOfTheAgentTakesAFractionOfTheNameBudget)
{
    using ::testing::AnyNumber;
    // The calls are incidental here, but the strict mock would reject them without these
    // expectations.
    EXPECT_CALL(device, add_instance(_, _)).Times(AnyNumber());
    EXPECT_CALL(device, set_focus(_)).Times(AnyNumber());
    EXPECT_CALL(device, page_set(_, _)).Times(AnyNumber());
    EXPECT_CALL(device, remove_instance(_)).Times(AnyNumber());
    // The budget belongs to the process, so other tests may have used part of it already. Only the
    // growth since before is measured.
    auto& budget = codec::host_symbol_budget::process_wide();
    const std::size_t before = budget.admitted_count();

    // Eight hours with one instance every two minutes, 30 an hour, makes 240 instances.
    constexpr int instances = 8 * 30;
    for (int n = 0; n < instances; ++n) {
        const std::string name = "Day Instance " + std::to_string(n);
        notify(device, "client_instance_add",
               array({name.c_str(), map({{"name", "Day Synth"}, {"version", "1.0"}, {"type", "vst3"}})}));
        notify(device, "client_focus_acquire", array({name.c_str()}));
        for (const char* page : {"browser", "mixer", "parameters", "day plug-in page"}) {
            notify(device, "client_page_set", array({name.c_str(), page}));
        }
        notify(device, "client_instance_remove", array({name.c_str()}));
    }

    const std::size_t day = budget.admitted_count() - before;
    // One text per instance plus the four page names, at most 244. The pages are sent 960 times,
    // so the bound holds only if a repeated name is not counted again.
    EXPECT_LE(day, instances + 4U);
    // The day has to stay below a sixteenth of the limit; with 244 names the left side is 3904.
    EXPECT_LT(day * 16, codec::host_symbol_budget::process_max_texts);
    EXPECT_THAT(log.lines(), IsEmpty());
}

// The argument conversions that decide more than a type.
class Conversions : public MessageEntry {
protected:
    void expect_unparsable(const char* method, const msgpack_literal& params)
    {
        log.clear();
        notify(device, method, params);
        // A matcher list with one element demands exactly one log line. That the operation was not
        // called is left to the strict mock.
        EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("error: Arguments cannot be parsed: "))) << method;
    }
    void expect_refused_by_handler(const char* method, const msgpack_literal& params)
    {
        log.clear();
        notify(device, method, params);
        // Here the arguments converted, but the handler found a value of the wrong kind or length
        // and threw bad_cast, which is logged as a warning instead of an error.
        EXPECT_EQ(log.lines(), lines{"warning: msgpack_rpc - exception caught: std::bad_cast"}) << method;
    }
};

TEST_F(Conversions, AClientNameByRegistryIndexNeedsAHandshakeThatListedIt)
{
    // No handshake has registered names yet, so index 7 cannot be resolved.
    expect_unparsable("client_focus_acquire", array({7}));

    // Indexes count from zero: "Synth" is entry 7, and 8 below is the first index past the end.
    std::vector<std::string_view> names{"a", "b", "c", "d", "e", "f", "g", "Synth"};
    device.register_handshake_symbols(names);
    EXPECT_CALL(device, set_focus(synth));
    notify(device, "client_focus_acquire", array({7}));
    expect_unparsable("client_focus_acquire", array({8}));
}

TEST_F(Conversions, WithAHandshakeKeysAndNamesMayArriveAsIds)
{
    // The ids used below are positions in this list: 0 as a map key, 1 as an enumeration value and
    // 2 as a client name.
    std::vector<std::string_view> names{"connected", "reboot", "Synth"};
    device.register_handshake_symbols(names);
    EXPECT_CALL(device, accessibility_set_status(accessibility_status{true}));
    EXPECT_CALL(device, system_command(system::system_command::reboot));
    // The instance arrives with an empty map, so its information is expected to equal a
    // default-constructed one.
    EXPECT_CALL(device, add_instance(synth, instance_info{}));

    notify(device, "accessibility_set_status", array({map({{0, true}})}));
    notify(device, "system_command", array({1}));
    notify(device, "client_instance_add", array({2, map({})}));
}

TEST_F(Conversions, KeyGlowTakesTheKeybedOrNotesWithLedColourCodes)
{
    using lights = odr::pmx::keyglow::key_lights;
    // Both expectations concern the same operation, but they match different variant alternatives,
    // so each notification can satisfy just one of them.
    EXPECT_CALL(device, keyglow_set_model(synth, VariantWith<odr::pmx::keyglow::device_owned_keyglow>(_)));
    EXPECT_CALL(device, keyglow_set_model(synth, VariantWith<lights>(ElementsAre(std::pair(
                                                     midi_support::midi_note_nr(-128), led_value(44))))));

    notify(device, "client_instance_keyglow_set", array({"Synth", map({{"keybed", nullptr}})}));
    notify(device, "client_instance_keyglow_set",
           array({"Synth", map({{"client_midi_addressing", array({array({-128, 44})})}})}));

    // The keybed key takes null only, and it excludes client_midi_addressing. Note 200 and colour
    // code 72 are refused while converting, whereas note -128 and code 44 pass above.
    expect_unparsable("client_instance_keyglow_set", array({"Synth", map({{"keybed", 1}})}));
    expect_unparsable("client_instance_keyglow_set",
                      array({"Synth", map({{"keybed", nullptr}, {"client_midi_addressing", array({})}})}));
    expect_unparsable("client_instance_keyglow_set",
                      array({"Synth", map({{"client_midi_addressing", array({array({200, 44})})}})}));
    expect_unparsable("client_instance_keyglow_set",
                      array({"Synth", map({{"client_midi_addressing", array({array({60, 72})})}})}));
}

TEST_F(Conversions, AnAssetNeedsAChecksumOf32BinaryBytes)
{
    // The length is checked in the handler, after conversion: 31 binary bytes convert and are then
    // refused. Text in place of binary, or a negative asset id, already fails in conversion.
    expect_refused_by_handler("assets_add", array({1, bin(std::string(31, 'c')), bin("")}));
    expect_unparsable("assets_add", array({1, std::string_view(std::string(32, 'c')), bin("")}));
    expect_unparsable("assets_add", array({-1, bin(std::string(32, 'c')), bin("")}));

    // Empty data is fine, under the SHA-256 of no bytes.
    const auto empty_digest = stm32mp1::sha256("", 0);
    EXPECT_CALL(device, assets_add(device_asset_id(1), _, _));
    // The length 32 is given explicitly because a digest is binary and may contain zero bytes, at
    // which a plain C string would end.
    notify(device, "assets_add",
           array({1, bin(std::string(reinterpret_cast<const char*>(empty_digest.data()), 32)), bin("")}));
}

TEST_F(Conversions, AFilterSelectionTakesTheKindOfItsFilter)
{
    using selection = models::browser_filter_selection;
    // The filter's name decides how the selection is read: a list of indexes, an optional index
    // where null means none, an integer, or a boolean.
    EXPECT_CALL(device, browser_set_filter_selection(synth, models::browser_filters_property::types,
                                                     VariantWith<models::filter_indexes>(ElementsAre(0, 2))));
    EXPECT_CALL(device, browser_set_filter_selection(synth, models::browser_filters_property::brands,
                                                     selection(std::optional<std::int32_t>())));
    EXPECT_CALL(device, browser_set_filter_selection(synth, models::browser_filters_property::file_types,
                                                     selection(std::int32_t{3})));
    EXPECT_CALL(device, browser_set_filter_selection(synth, models::browser_filters_property::favorites,
                                                     selection(true)));

    notify(device, "client_instance_browser_set_filter_selection", array({"Synth", "types", array({0, 2})}));
    notify(device, "client_instance_browser_set_filter_selection", array({"Synth", "brands", nullptr}));
    notify(device, "client_instance_browser_set_filter_selection", array({"Synth", "file_types", 3}));
    notify(device, "client_instance_browser_set_filter_selection", array({"Synth", "favorites", true}));

    // A list and an integer are valid selections in themselves, so they pass conversion and fail
    // only against their filter. The unknown filter name in the last line fails earlier.
    expect_refused_by_handler("client_instance_browser_set_filter_selection", array({"Synth", "brands", array({0})}));
    expect_refused_by_handler("client_instance_browser_set_filter_selection", array({"Synth", "favorites", 1}));
    expect_unparsable("client_instance_browser_set_filter_selection", array({"Synth", "colours", 1}));
}

TEST_F(Conversions, IntegersMustFitTheirType)
{
    // 2147483647 is the largest signed 32-bit value and has to pass unchanged. The volume is sent
    // as the integer 1 and must arrive as a float.
    EXPECT_CALL(device, mixer_model_update_track_property(synth, 2147483647, models::track_info_property::volume,
                                                          VariantWith<float>(1.0F)));
    notify(device, "client_instance_mixer_update_track_property", array({"Synth", 2147483647, "volume", 1}));

    // A positive integer above the signed range is no negative index.
    expect_unparsable("client_instance_plugin_chain_model_set_current_index", array({"Synth", 4294967295u}));
    // 4294967296 is 2 to the power 32; cut to 32 bits it would become 0 and address another
    // parameter, so it has to be refused.
    expect_unparsable("client_instance_parameter_page_model_update_parameter_value",
                      array({"Synth", 4294967296u, map({{"toggle_parameter", map({})}})}));
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
