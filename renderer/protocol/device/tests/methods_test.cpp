/*
 * Runs one table of host methods through three checks: correct arguments reach the matching
 * operation, a parameter array of another length reaches none, and the handlers answer requests
 * with an empty response. A table row holds the method name, its parameters as msgpack literals
 * and a function that sets the expectation on the mock. The order within a check is to set the
 * expectation, send the message, then verify and clear, so that one row cannot satisfy another.
 * The first two checks go through device::on_message; the third calls the handlers directly with a
 * dispatcher of its own. A new host method needs a row in all_methods and a higher count in the
 * tests.
 */
#include "protocol/device/device_command_parser.hpp"
#include "protocol/device/tests/mock_device.hpp"
#include "protocol/testing/recording_message_sender.hpp"

#include "base/testing/log_capture.hpp"
#include "models/testing/msgpack_literal.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vq::odr::protocol::pmx {
namespace {

using namespace models::testing;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::Optional;
using ::testing::StrictMock;
using ::testing::Truly;
using ::testing::VariantWith;
using testing::mock_device;
using bytes = std::vector<std::uint8_t>;

// The expected form of the client name that the rows send as the text "Synth".
const client_odr_client_name synth{vq::symbol("Synth")};

// One method: parameters the agent may send, and what the device must call.
struct method_case {
    // Used both as the method text in a notification and as the key for finding the handler in the
    // request test.
    const char* method;
    // One literal per positional argument. Its size is also the argument count that the length
    // test expects to read in the warning.
    std::vector<msgpack_literal> params;
    // Has to be called anew before each delivery, because the tests clear the expectations after
    // each one.
    std::function<void(mock_device&)> expect;
};

// Needed because the rows keep their parameters in a vector, whose length is known only at run
// time.
msgpack_literal array_of(const std::vector<msgpack_literal>& elements)
{
    // 0xDC starts a msgpack array with a two-byte big-endian length, so three elements give DC 00
    // 03 and none give DC 00 00. The form holds up to 65535 elements and is used for short arrays
    // too, so the device has to accept a header longer than necessary.
    models::testing::bytes encoded{0xDC, static_cast<std::uint8_t>(elements.size() >> 8),
                                   static_cast<std::uint8_t>(elements.size())};
    for (const auto& element : elements) {
        // The begin and end iterators come from separate calls, which is valid only while
        // encoded() returns a reference to the same container.
        encoded.insert(encoded.end(), element.encoded().begin(), element.encoded().end());
    }
    return msgpack_literal::raw(encoded);
}

// The SHA-256 of "data".
const std::string checksum = [] {
    const std::uint8_t digest[32] = {0x3a, 0x6e, 0xb0, 0x79, 0x0f, 0x39, 0xac, 0x87, 0xc9, 0x4f, 0x38,
                                     0x56, 0xb2, 0xdd, 0x2c, 0x5d, 0x11, 0x0e, 0x68, 0x11, 0x60, 0x22,
                                     0x61, 0xa9, 0xa9, 0x23, 0xd3, 0xbb, 0x23, 0xad, 0xc8, 0xb7};
    // The size is passed explicitly since the digest is binary data and not a terminated text.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}();

// Builds a new table on every call, so a test may change its copy freely. The rows give clients,
// map keys and enumeration values as text, so none of them depends on names registered by an
// earlier handshake.
std::vector<method_case> all_methods()
{
    // A complete handshake, with a version of three components. The expectation below checks only
    // the agent version and the registry, so the other fields need no more than to convert.
    const msgpack_literal handshake_map = map({{"host_protocol_version", "2.4.0"},
                                               {"symbol_registry", array({"goodbye"})},
                                               {"agent_version", "agent 1.0"},
                                               {"utc_clock", "2025-03-01T14:05:09+0000"},
                                               {"disable_heartbeat_validation", false}});
    return {
        {"handshake", {handshake_map},
         [](mock_device& d) {
             EXPECT_CALL(d, handshake(AllOf(Field(&handshake::agent_version, "agent 1.0"),
                                            Field(&handshake::symbol_registry, ElementsAre("goodbye")))));
         }},
        {"goodbye", {}, [](mock_device& d) { EXPECT_CALL(d, goodbye()); }},
        {"heartbeat", {}, [](mock_device& d) { EXPECT_CALL(d, agent_heartbeat()); }},
        {"global_notification", {map({{"notification", map({{"title", "Update"}})}})},
         [](mock_device& d) {
             EXPECT_CALL(d, show_global_notification(Field(&models::global_notification::notification,
                                                          Field(&models::notification_content::title, "Update"))));
         }},
        {"client_notification", {"Synth", map({{"notification", map({{"title", "Hi"}})}})},
         [](mock_device& d) {
             EXPECT_CALL(d, show_client_notification(synth, Field(&models::client_notification::notification,
                                                                  Field(&models::notification_content::title, "Hi"))));
         }},
        {"assets_add", {7u, bin(checksum), bin("data")},
         [](mock_device& d) {
             // The first and the last digest byte are compared, which shows that the full 32 bytes
             // arrived in order. The data is checked by its length, four bytes for "data".
             EXPECT_CALL(d, assets_add(device_asset_id(7), Truly([](std::span<const std::byte, 32> c) {
                                           return c[0] == std::byte{0x3a} && c[31] == std::byte{0xb7};
                                       }),
                                       Truly([](std::span<const std::byte> data) { return data.size() == 4; })));
         }},
        {"assets_remove", {7u}, [](mock_device& d) { EXPECT_CALL(d, assets_remove(device_asset_id(7))); }},
        {"assets_reset", {}, [](mock_device& d) { EXPECT_CALL(d, assets_reset()); }},
        {"settings_set", {map({{"led_brightness", 0.5}})},
         [](mock_device& d) {
             // An update records which settings were sent. With only led_brightness in the map,
             // exactly one flag may be set, at position 0; without that check, defaults of absent
             // settings could pass for sent values. 0.5 is exact in a float, so the plain
             // comparison holds.
             EXPECT_CALL(d, settings_set(Truly([](const odr::pmx::settings::settings_update& update) {
                             return update.sent.count() == 1 && update.sent[0] && update.values.led_brightness == 0.5F;
                         })));
         }},
        {"settings_get", {}, [](mock_device& d) { EXPECT_CALL(d, settings_get()); }},
        {"system_command", {"reboot_for_dfu"},
         [](mock_device& d) { EXPECT_CALL(d, system_command(system::system_command::reboot_for_dfu)); }},
        {"client_focus_acquire", {"Synth"}, [](mock_device& d) { EXPECT_CALL(d, set_focus(synth)); }},
        {"client_focus_release", {"Synth"}, [](mock_device& d) { EXPECT_CALL(d, release_focus(synth)); }},
        {"client_instance_add", {"Synth", map({{"name", "Synth"}, {"version", "1.0"}, {"type", "vst3"}})},
         [](mock_device& d) {
             // The type travels as the text "vst3" and has to arrive as the enumeration value.
             EXPECT_CALL(d, add_instance(synth, instance_info{"Synth", "1.0", instance_type::vst3}));
         }},
        {"client_instance_remove", {"Synth"}, [](mock_device& d) { EXPECT_CALL(d, remove_instance(synth)); }},
        {"client_page_set", {"Synth", "mixer"},
         [](mock_device& d) { EXPECT_CALL(d, page_set(synth, vq::symbol("mixer"))); }},
        {"client_instance_set_host_owned_instance_client_state", {"Synth", map({{"tempo", 120.0}})},
         [](mock_device& d) {
             // The tempo is sent as a double and is expected as a float inside an optional.
             EXPECT_CALL(d, instance_set_host_owned_instance_client_state(
                                synth, Field(&odr::pmx::instance::host_owned_instance_client_state_data::tempo, Optional(120.0F))));
         }},
        {"client_instance_keyglow_set", {"Synth", map({{"keybed", nullptr}})},
         [](mock_device& d) {
             EXPECT_CALL(d, keyglow_set_model(synth, VariantWith<odr::pmx::keyglow::device_owned_keyglow>(_)));
         }},
        {"client_instance_mixer_set_track_data", {"Synth", map({{"focused_track", 3}})},
         [](mock_device& d) {
             EXPECT_CALL(d, mixer_model_set(synth, Field(&models::mixer_model_track_data::focused_track, 3)));
         }},
        {"client_instance_mixer_set_meters", {"Synth", array({array({0.5, 1})})},
         [](mock_device& d) {
             // The second meter value is sent as the integer 1 and must arrive as 1.0F, so number
             // fields accept both encodings.
             EXPECT_CALL(d, mixer_model_meters(synth, ElementsAre(models::track_meter{0.5F, 1.0F})));
         }},
        {"client_instance_mixer_update_property", {"Synth", "focused_track", 2},
         [](mock_device& d) {
             // The property's name chooses the type of its value: focused_track keeps the 2 as a
             // 32-bit integer, while volume in the next row turns an integer 1 into a float.
             EXPECT_CALL(d, mixer_model_update_property(synth, models::mixer_track_data_property::focused_track,
                                                        VariantWith<std::int32_t>(2)));
         }},
        {"client_instance_mixer_update_track_property", {"Synth", 1, "volume", 1},
         [](mock_device& d) {
             EXPECT_CALL(d, mixer_model_update_track_property(synth, 1, models::track_info_property::volume,
                                                              VariantWith<float>(1.0F)));
         }},
        {"client_instance_parameter_page_model_set", {"Synth", map({})},
         [](mock_device& d) { EXPECT_CALL(d, parameter_page_set_model(synth, _)); }},
        {"client_instance_parameter_page_model_set_plugin_data", {"Synth", map({{"name", "Reverb"}})},
         [](mock_device& d) {
             EXPECT_CALL(d, parameter_page_set_plugin_data(
                                synth, Field(&models::parameter_page_plugin_data<device_asset_id>::name, "Reverb")));
         }},
        {"client_instance_parameter_page_model_set_device_owned_viewstate",
         {"Synth", map({{"view_address", map({{"vts1_view_address", 2}})}, {"force_host_viewstate", true}})},
         [](mock_device& d) {
             // The key inside view_address selects the kind of address, and its number 2 becomes
             // the content of that type.
             EXPECT_CALL(d, parameter_page_model_set_device_owned_viewstate(
                                synth, models::parameter_page_device_owned_viewstate{models::vts1_view_address{2}, true}));
         }},
        {"client_instance_parameter_page_model_set_host_owned_viewstate", {"Synth", map({})},
         [](mock_device& d) { EXPECT_CALL(d, parameter_page_model_set_host_owned_viewstate(synth, _)); }},
        {"client_instance_parameter_page_model_update_property", {"Synth", "name", "Delay"},
         [](mock_device& d) {
             // The same value position as in the mixer rows, here holding a string because the
             // property is name.
             EXPECT_CALL(d, parameter_page_model_update_property(synth, models::parameter_page_plugin_data_property::name,
                                                                 VariantWith<std::string>("Delay")));
         }},
        {"client_instance_parameter_page_model_update_parameter_value",
         {"Synth", 300u, map({{"toggle_parameter", map({{"value", true}})}})},
         [](mock_device& d) {
             // The key toggle_parameter selects the variant alternative. Only value is sent, so
             // the second member is expected to keep its default.
             EXPECT_CALL(d, parameter_page_model_update_parameter_value(
                                synth, parameter_id(300),
                                VariantWith<models::toggle_parameter_value>(models::toggle_parameter_value{true, {}})));
         }},
        {"client_instance_browser_set_data_model", {"Synth", map({})},
         [](mock_device& d) { EXPECT_CALL(d, browser_set_data(synth, _)); }},
        {"client_instance_browser_set_filters", {"Synth", map({{"user_saved", true}})},
         [](mock_device& d) {
             EXPECT_CALL(d, browser_set_filters(synth, Field(&models::device_browser_filters::user_saved, true)));
         }},
        {"client_instance_browser_set_filter", {"Synth", "favorites", true},
         [](mock_device& d) {
             EXPECT_CALL(d, browser_set_filter(synth, models::browser_filters_property::favorites,
                                               VariantWith<bool>(true)));
         }},
        {"client_instance_browser_set_sounds", {"Synth", map({{"selected_index", 4}})},
         [](mock_device& d) {
             // An index that is present arrives as a filled optional; the row for the sound
             // selection sends null and expects an empty one.
             EXPECT_CALL(d, browser_set_sounds(synth, Field(&models::device_sound_results::selected_index, Optional(4))));
         }},
        {"client_instance_browser_set_filter_selection", {"Synth", "types", array({0, 2})},
         [](mock_device& d) {
             EXPECT_CALL(d, browser_set_filter_selection(synth, models::browser_filters_property::types,
                                                         VariantWith<models::filter_indexes>(ElementsAre(0, 2))));
         }},
        {"client_instance_browser_set_settings", {"Synth", map({{"prehear_enabled", true}})},
         [](mock_device& d) {
             EXPECT_CALL(d, browser_set_settings(synth, Field(&models::browser_settings::prehear_enabled, true)));
         }},
        {"client_instance_browser_set_sound_item", {"Synth", 4, map({{"name", "Piano"}})},
         [](mock_device& d) {
             EXPECT_CALL(d, browser_set_sound_item(synth, 4, Field(&models::device_sound_item::name, "Piano")));
         }},
        {"client_instance_browser_set_sound_selection", {"Synth", nullptr},
         [](mock_device& d) { EXPECT_CALL(d, browser_set_sound_selection(synth, std::optional<int>())); }},
        {"client_instance_plugin_chain_model_set", {"Synth", map({{"current_plugin_index", 1}})},
         [](mock_device& d) {
             EXPECT_CALL(d, plugin_chain_model_set(synth, Field(&models::plugin_chain_model_data::current_plugin_index, 1)));
         }},
        {"client_instance_plugin_chain_model_set_current_index", {"Synth", 2},
         [](mock_device& d) { EXPECT_CALL(d, plugin_chain_index_set(synth, 2)); }},
        {"client_instance_fluxplay_set_data", {"Synth", map({})},
         [](mock_device& d) { EXPECT_CALL(d, fluxplay_set_data(synth, _)); }},
        {"client_instance_fluxplay_set_device_owned_viewstate", {"Synth", map({{"focus", "scale"}, {"page", 1}})},
         [](mock_device& d) {
             // The focus is sent as text and mapped to its enumeration value, the page as a plain
             // number.
             EXPECT_CALL(d, fluxplay_set_device_owned_viewstate(
                                synth, models::fluxplay_device_owned_viewstate{models::fluxplay_focus_engine::scale, 1}));
         }},
        {"accessibility_set_status", {map({{"connected", true}})},
         [](mock_device& d) { EXPECT_CALL(d, accessibility_set_status(accessibility_status{true})); }},
        {"midi_template_transfer_response", {map({{"command", "abort"}, {"data", array({})}})},
         [](mock_device& d) {
             // An empty data array is valid and yields an event without content.
             EXPECT_CALL(d, midi_template_transfer_response(
                                midi_template_transfer_event{midi_template_transfer_command::abort, {}}));
         }},
    };
}

// Wires a strict mock to a recording sender, so that an unexpected operation fails the test and a
// reply would be visible in sent.
class HostMethods : public ::testing::Test {
protected:
    HostMethods() { device.set_message_sender(sent.sender()); }

    void notify(const char* method, const msgpack_literal& params)
    {
        // The message is held in a local variable because on_message receives only a pointer and a
        // length; the bytes have to live until it returns.
        const msgpack_literal message = array({2, method, params});
        device.on_message(reinterpret_cast<const std::byte*>(message.encoded().data()), message.encoded().size());
    }

    StrictMock<mock_device> device;
    protocol::testing::sent_frames sent;
    vq::testing::log_capture log;
};

TEST_F(HostMethods, EachOfTheFortyTwoMethodsCallsItsOperationWithTheConvertedArguments)
{
    const auto methods = all_methods();
    // Guards against a row being lost from the table, which the loop itself could not notice.
    ASSERT_EQ(methods.size(), 42U);
    for (const method_case& m : methods) {
        SCOPED_TRACE(m.method);
        // The expectation comes first, since the call happens synchronously inside notify.
        // Clearing it after the row also reports a missing call under that row's trace.
        m.expect(device);
        notify(m.method, array_of(m.params));
        ::testing::Mock::VerifyAndClearExpectations(&device);
    }
    EXPECT_TRUE(sent.frames().empty());  // notifications are never answered
}

TEST_F(HostMethods, AnArrayOfAnotherLengthCallsNothing)
{
    for (const method_case& m : all_methods()) {
        SCOPED_TRACE(m.method);
        // One element short, or one too many for the methods without parameters.
        std::vector<msgpack_literal> params = m.params;
        // A method without parameters cannot be shortened and gets one element too many instead.
        // From assets_add, with its three arguments, the data is dropped.
        if (params.empty()) {
            params.emplace_back(1);
        } else {
            params.pop_back();
        }
        log.clear();
        notify(m.method, array_of(params));
        const auto lines = log.lines();
        // Asserted because both entries are indexed below: a warning with the expected count and
        // then the error with the refused arguments.
        ASSERT_EQ(lines.size(), 2U);
        // rfind from position 0 tests for a prefix only, which leaves the text after the bracket
        // open. The number is the size of the unchanged row, so for assets_add it is 3 although
        // two elements were sent.
        EXPECT_EQ(lines[0].rfind("warning: dispatcher::args_to_tuple size mismatch: expected " +
                                     std::to_string(m.params.size()) + " arguments (",
                                 0),
                  0U);
        EXPECT_EQ(lines[1].rfind("error: Arguments cannot be parsed: [", 0), 0U);
    }
    EXPECT_TRUE(sent.frames().empty());
}

// The context of a request, which takes replies.
class request_context final : public msgpack_rpc::abstract_dispatch_context {};

TEST(HostMethodsAsRequests, AnswerWithTheEmptyResponse)
{
    // Captures log output during this test; its lines are not compared.
    vq::testing::log_capture log;
    StrictMock<mock_device> device;
    // Declared before the dispatcher and the handlers, and therefore destroyed after both.
    abstract_device_command_handler* current = &device;
    msgpack_rpc::dispatcher dispatcher;
    // The registry starts empty, which is enough because the rows name everything by text.
    dispatcher.set_symbol_registry(std::make_shared<msgpack_support::symbol_registry>());
    std::map<std::string, msgpack_rpc::dispatcher::handler_ptr> handlers;
    make_device_method_handlers(dispatcher, current, [&](vq::symbol method, msgpack_rpc::dispatcher::handler_ptr h) {
        // The key is a string of its own, copied from the view. emplace keeps the first of two
        // equal names, so a duplicate registration would leave fewer entries than registrations.
        handlers.emplace(method.view(), std::move(h));
    });
    std::vector<bytes> replies;
    // The payload is copied into replies so that it can be compared after the call. It is compared
    // without the size prefix that the buffer also carries.
    dispatcher.set_reply_sender([&](const msgpack_rpc::abstract_dispatch_context&,
                                    const msgpack_support::size_prefixed_buffer& buffer) {
        const auto payload = buffer.payload();
        const auto* first = reinterpret_cast<const std::uint8_t*>(payload.data);
        replies.emplace_back(first, first + payload.size);
    });
    request_context context;

    // Matches the size of the table, so a handler registered without a row is noticed here, and a
    // row without a handler makes at() throw below.
    ASSERT_EQ(handlers.size(), 42U);
    for (const method_case& m : all_methods()) {
        SCOPED_TRACE(m.method);
        const msgpack_literal params = array_of(m.params);
        // Two ids because msgpack encodes them differently: 5 fits in one byte, 300 needs a marker
        // and two more bytes.
        for (const std::uint32_t id : {5U, 300U}) {
            m.expect(device);
            // Called directly on the handler, since device::on_message turns requests away before
            // one is reached. The unpacked parameters are a temporary that lives until this call
            // has returned.
            handlers.at(m.method)->call(context, msgpack_rpc::request_id(id), params.unpacked().get());
            ::testing::Mock::VerifyAndClearExpectations(&device);
        }
        ASSERT_EQ(replies.size(), 2U);
        // An array of four: 01 for a response, the id 05, C0 for no error and 90 for an empty
        // array as the result.
        EXPECT_EQ(replies[0], (bytes{0x94, 0x01, 0x05, 0xC0, 0x90}));
        // The same response with CD 01 2C as the id, which is 1 * 256 + 44 = 300.
        EXPECT_EQ(replies[1], (bytes{0x94, 0x01, 0xCD, 0x01, 0x2C, 0xC0, 0x90}));
        // Otherwise the next method would find four replies instead of two.
        replies.clear();
    }
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
