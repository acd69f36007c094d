/*
 * Pins the exact bytes that actions and bare kinds are packed into. Each case packs a value
 * through a small helper and compares the result with hand-written bytes or with an encoded
 * literal, so a changed key, order or number width shows up as a failure. Most cases pass no
 * registry and expect names as text; two tests build one and expect ids for the names it holds.
 */
#include "models/plugin_actions/plugin_action.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include <boost/uuid/string_generator.hpp>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace vq::odr::protocol;
using namespace vq::odr::models::testing;
using vq::odr::parameter_id;
using kind = plugin_action_kind;

bytes action_bytes(const plugin_action& action, const vq::msgpack_support::symbol_registry* registry = nullptr)
{
    // The packer is only known to `written`, which runs the lambda and returns what was appended.
    // With the default null registry, names come out as text.
    return written([&](auto& packer) { pack_plugin_action(packer, registry, action); });
}

TEST(PluginAction, IsAMapOfOneEntryWithTheValueStandingAlone)
{
    // 0x81 is a map of one entry, 0xA8 a text of eight characters, and 0xC0 the nil that stands
    // for a kind without a value.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::daw_play>{}),
              (bytes{0x81, 0xA8, 'd', 'a', 'w', '_', 'p', 'l', 'a', 'y', 0xC0}));
    EXPECT_EQ(action_bytes(plugin_action_of<kind::browser_load>{-1}), map({{"browser_load", -1}}).encoded());
    // -1 fits the one-byte negative form 0xFF, although the value's type is a 32-bit integer.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::browser_navigate_sound>{-1}).back(), 0xFF);
    EXPECT_EQ(action_bytes(plugin_action_of<kind::browser_navigate_sound>{200}),
              map({{"browser_navigate_sound", 200}}).encoded());
    // The value does not fit in 32 bits, so this covers the std::int64_t that a tap carries.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::daw_tap_tempo>{1234567890123}),
              map({{"daw_tap_tempo", 1234567890123LL}}).encoded());
    // float32 on the expected side matters: 120 is a whole number, but it must go out as a float
    // and not as an integer.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::daw_set_tempo>{120.0F}),
              map({{"daw_set_tempo", float32(120.0F)}}).encoded());
    EXPECT_EQ(action_bytes(plugin_action_of<kind::master_volume_change>{-0.5F}),
              map({{"master_volume_change", float32(-0.5F)}}).encoded());
}

TEST(PluginAction, ParameterActionsAreAnIdAndAValue)
{
    EXPECT_EQ(action_bytes(plugin_action_of<kind::plugin_parameter_value_set>{{parameter_id(300), 0.5F}}),
              map({{"plugin_parameter_value_set", array({300, float32(0.5F)})}}).encoded());
    const bytes large =
        action_bytes(plugin_action_of<kind::plugin_parameter_value_change>{{parameter_id(70000), 1.0F}});
    // The last 11 bytes are the value: 0x92 opens an array of two, 0xCE 00 01 11 70 is 70000 as a
    // 32-bit unsigned integer (65536 + 4464), and 0xCA 3F 80 00 00 is 1.0 as a 32-bit float.
    EXPECT_EQ(bytes(large.end() - 11, large.end()),
              (bytes{0x92, 0xCE, 0x00, 0x01, 0x11, 0x70, 0xCA, 0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(action_bytes(plugin_action_of<kind::plugin_parameter_erp_touched>{{parameter_id(7), true}}),
              map({{"plugin_parameter_erp_touched", array({7, true})}}).encoded());
}

TEST(PluginAction, APageIndexIsAViewAddress)
{
    using vq::odr::models::vts2_view_address;
    // The missing group appears as nil and the map keeps its three keys in this order. Index 8
    // shows that a vts2 address counts slots and is not limited to the eight encoders.
    EXPECT_EQ(action_bytes(
                  plugin_action_of<kind::plugin_parameter_set_page_index>{vts2_view_address{std::nullopt, 1, 8}}),
              map({{"plugin_parameter_set_page_index",
                    map({{"vts2_view_address",
                          map({{"group_index", nullptr}, {"section_index", 1}, {"parameter_index", 8}})}})}})
                  .encoded());
    // The explicit std::uint8_t selects the variant's page alternative, whose value is the bare
    // number.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::plugin_parameter_set_page_index>{std::uint8_t{3}}),
              map({{"plugin_parameter_set_page_index", map({{"vts1_view_address", 3}})}}).encoded());
}

TEST(PluginAction, ChainEntriesAreNamedByTheirIdentifier)
{
    const auto id = boost::uuids::string_generator()("01234567-89ab-cdef-0123-456789abcdef");
    // The 16 raw bytes of the identifier are expected as binary data, not as its text with
    // hyphens.
    const std::string id_bytes(reinterpret_cast<const char*>(id.data), id.size());

    EXPECT_EQ(action_bytes(plugin_action_of<kind::plugin_chain_entry_move>{{-2, id}}),
              map({{"plugin_chain_entry_move", array({-2, bin(id_bytes)})}}).encoded());
    EXPECT_EQ(action_bytes(plugin_action_of<kind::plugin_chain_entry_bypass>{id}),
              map({{"plugin_chain_entry_bypass", bin(id_bytes)}}).encoded());
}

TEST(PluginAction, FluxplayChangesNameTheirSettingAndCarryAnyValue)
{
    // A default plugin_action_value is written as nil, and the pair still has two elements.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::fluxplay_arp_engine_change>{
                  {fluxplay_arp_engine_action::arp_rate_selected, plugin_action_value{}}}),
              map({{"fluxplay_arp_engine_change", array({"arp_rate_selected", nullptr})}}).encoded());
    EXPECT_EQ(action_bytes(plugin_action_of<kind::fluxplay_scale_engine_change>{
                  {fluxplay_scale_engine_action::position_selected, plugin_action_value{std::int32_t{-3}}}}),
              map({{"fluxplay_scale_engine_change", array({"position_selected", -3})}}).encoded());
    // The value's type is a std::tuple of one element, so here an array of one is right, unlike
    // for the kinds that carry a plain value.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::fluxplay_arp_engine_trigger>{
                  {fluxplay_arp_engine_trigger::arp_gate_reset_triggered}}),
              map({{"fluxplay_arp_engine_trigger", array({"arp_gate_reset_triggered"})}}).encoded());
    using vq::odr::models::fluxplay_device_owned_viewstate;
    using vq::odr::models::fluxplay_focus_engine;
    EXPECT_EQ(action_bytes(plugin_action_of<kind::fluxplay_device_owned_viewstate_changed>{
                  {fluxplay_device_owned_viewstate{fluxplay_focus_engine::scale, 2}}}),
              map({{"fluxplay_device_owned_viewstate_changed", array({map({{"focus", "scale"}, {"page", 2}})})}})
                  .encoded());
}

TEST(PluginAction, WithARegistryRegisteredNamesGoAsIds)
{
    // Ids follow the order of this list: daw_play is 0, fluxplay_arp_engine_change 1, enabled 2
    // and focus 3.
    const auto registry = registry_of({"daw_play", "fluxplay_arp_engine_change", "enabled", "focus"});

    EXPECT_EQ(action_bytes(plugin_action_of<kind::daw_play>{}, registry.get()), (bytes{0x81, 0x00, 0xC0}));
    // daw_stop is not in the registry, so it falls back to text even though a registry was passed.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::daw_stop>{}, registry.get()), map({{"daw_stop", nullptr}}).encoded());
    // Both the kind and the changed setting are replaced, giving {1: [2, true]}.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::fluxplay_arp_engine_change>{
                               {fluxplay_arp_engine_action::enabled, plugin_action_value{true}}},
                           registry.get()),
              map({{1, array({2, true})}}).encoded());
    // Ids and text can mix within one map: only the key focus is registered, so its value and the
    // key page stay text. The default view state is the arpeggiator's page 0.
    EXPECT_EQ(action_bytes(plugin_action_of<kind::fluxplay_device_owned_viewstate_changed>{}, registry.get()),
              map({{"fluxplay_device_owned_viewstate_changed", array({map({{3, "arpeggiator"}, {"page", 0}})})}})
                  .encoded());
}

TEST(PluginAction, NumbersAndNamesTakeTheirShortestForms)
{
    const bytes value_set = action_bytes(plugin_action_of<kind::plugin_parameter_value_set>{{parameter_id(300), 0.5F}});
    // 300 needs 0xCD and two bytes (0x012C), so the value takes 9 bytes: 1 for the array, 3 for
    // the id and 5 for the float.
    EXPECT_EQ(bytes(value_set.end() - 9, value_set.end()),
              (bytes{0x92, 0xCD, 0x01, 0x2C, 0xCA, 0x3F, 0x00, 0x00, 0x00}));

    // 0xAC is the one-byte header of a 12-character text, the length of browser_load.
    bytes load{0x81, 0xAC};
    for (const char c : std::string_view("browser_load")) {
        load.push_back(static_cast<std::uint8_t>(c));
    }
    load.push_back(0xFF);
    EXPECT_EQ(action_bytes(plugin_action_of<kind::browser_load>{-1}), load);

    // The kind's 39-character name needs a STR 8 header.
    const bytes viewstate = action_bytes(plugin_action_of<kind::fluxplay_device_owned_viewstate_changed>{});
    // A one-byte text header holds at most 31 characters, so 0xD9 is followed by the length in a
    // byte of its own.
    EXPECT_EQ(bytes(viewstate.begin(), viewstate.begin() + 3), (bytes{0x81, 0xD9, 39}));
}

TEST(PluginAction, AKindAloneIsItsNameOrItsRegistryId)
{
    const auto registry = registry_of({"daw_play", "daw_stop"});
    const auto kind_bytes = [](plugin_action_kind action_kind, const vq::msgpack_support::symbol_registry* known) {
        return written([&](auto& packer) { pack_plugin_action_kind(packer, known, action_kind); });
    };
    // The id stands without a map around it: daw_stop is second in the registry and becomes the
    // single byte 0x01.
    EXPECT_EQ(kind_bytes(kind::daw_stop, registry.get()), bytes{0x01});
    EXPECT_EQ(kind_bytes(kind::daw_stop, nullptr), msgpack_literal("daw_stop").encoded());
    // An unregistered kind gives the same text as having no registry.
    EXPECT_EQ(kind_bytes(kind::daw_record, registry.get()), msgpack_literal("daw_record").encoded());
}

}  // namespace
