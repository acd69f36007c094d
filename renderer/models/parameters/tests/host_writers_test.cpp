#include "models/parameters/plugin_data.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::odr::parameter_id;
using vq::odr::codec::record_packer;
using vq::odr::protocol::device_asset_id;

// The writers of the host side: every key in its fixed order, absent values as
// nil, unsigned numbers in their shortest form, floats as float 32.

const msgpack_literal toggle_without_text = map(
    {{"toggle_parameter", map({{"parameter_value", map({{"value", true}, {"display_value", nullptr}})},
                               {"parameter_style", map({{"tempo_sync_parameter_style", nullptr}})}})}});

const msgpack_literal waveforms_without_count = map(
    {{"discrete_parameter",
      map({{"parameter_value", map({{"index", 1}, {"display_value", "Saw"}})},
           {"parameter_style",
            map({{"waveform_parameter_style", map({{"menu", array({map({{"image", nullptr}, {"name", "Off"}}),
                                                                   map({{"image", "saw"}, {"name", "Saw"}})})}})}})},
           {"parameter_metadata", map({{"num_values", nullptr}})}})}});

parameter_page_parameters two_parameters()
{
    discrete_parameter waveforms;
    waveforms.parameter_value.index = 1;
    waveforms.parameter_value.display_value = "Saw";
    waveforms.parameter_style = waveform_parameter_style{{{std::nullopt, "Off"}, {waveform::saw, "Saw"}}};
    toggle_parameter toggle;
    toggle.parameter_value.value = true;
    toggle.parameter_style = tempo_sync_parameter_style{};

    parameter_page_parameters parameters;
    parameters.emplace(parameter_id(65536), waveforms);
    parameters.emplace(parameter_id(200), toggle);
    return parameters;
}

TEST(HostWriters, ParametersGoInIdOrderWithShortestIdsAndNilForWhatIsAbsent)
{
    const bytes out = written([](record_packer& p) { write_parameter_page_parameters(p, two_parameters()); });

    EXPECT_EQ(out, map({{200, toggle_without_text}, {65536, waveforms_without_count}}).encoded());
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(bytes(out.begin(), out.begin() + 3), (bytes{0x82, 0xcc, 0xc8}));
    const bytes id_65536{0xce, 0x00, 0x01, 0x00, 0x00};
    EXPECT_NE(std::search(out.begin(), out.end(), id_65536.begin(), id_65536.end()), out.end());
}

TEST(HostWriters, AValueOnItsOwnUsesRegistryIdsWhereRegistered)
{
    const auto registry = registry_of({"index", "continuous_parameter", "value"});

    EXPECT_EQ(written([](record_packer& p) {
                  write_parameter_value(p, nullptr, discrete_bipolar_parameter_value{7, std::nullopt});
              }),
              map({{"discrete_bipolar_parameter", map({{"index", 7}, {"display_value", nullptr}})}}).encoded());
    EXPECT_EQ(written([&](record_packer& p) {
                  write_parameter_value(p, registry.get(), continuous_parameter_value{0.5F, ""});
              }),
              map({{1, map({{2, float32(0.5F)}, {"display_value", ""}})}}).encoded());
}

TEST(HostWriters, PluginDataKeysMayBeIdsButParameterKeysStayText)
{
    const auto registry = registry_of({"name", "background", "parameters", "plugin_color", "vts_control_color", "r",
                                       "g", "b", "parameter_value", "toggle_parameter"});
    const parameter_page_plugin_data<device_asset_id> data{"Synth", device_asset_id(300), two_parameters(),
                                                           rgb_color{1, 2, 255}, std::nullopt};

    EXPECT_EQ(written([&](record_packer& p) { write_parameter_page_plugin_data(p, registry.get(), data); }),
              map({{0, "Synth"},
                   {1, 300},
                   {2, map({{200, toggle_without_text}, {65536, waveforms_without_count}})},
                   {3, map({{5, 1}, {6, 2}, {7, 255}})},
                   {4, nullptr}})
                  .encoded());

    const bytes text = written([&](record_packer& p) { write_parameter_page_plugin_data(p, nullptr, data); });
    const auto unpacked = msgpack::unpack(reinterpret_cast<const char*>(text.data()), text.size());
    EXPECT_EQ(convert_parameter_page_plugin_data(unpacked.get(), nullptr), data);
}

TEST(HostWriters, SectionsKeepEmptySlotsAsNil)
{
    const layout_sections sections{
        layout_section{"Osc", {std::nullopt, layout_parameter{65536, "Pitch"}}},
        layout_section{"Empty", {}},
    };

    EXPECT_EQ(written([&](record_packer& p) { write_layout_sections(p, nullptr, sections); }),
              array({map({{"section_name", "Osc"},
                          {"parameters", array({nullptr, map({{"id", 65536}, {"name", "Pitch"}})})}}),
                     map({{"section_name", "Empty"}, {"parameters", array({})}})})
                  .encoded());
}

TEST(HostWriters, LayoutsAndViewAddressesAsTheDeviceReadsThem)
{
    const parameter_page_host_owned_viewstate layouts{
        std::nullopt, vts2_layout{{layout_section{"P", {layout_parameter{1, "A"}}}}, {layout_group{"G", {}}}}};
    EXPECT_EQ(written([&](record_packer& p) { write_host_owned_viewstate(p, nullptr, layouts); }),
              map({{"vts1_layout", nullptr},
                   {"vts2_layout",
                    map({{"performance_mode",
                          array({map({{"section_name", "P"}, {"parameters", array({map({{"id", 1}, {"name", "A"}})})}})})},
                         {"groups", array({map({{"group_name", "G"}, {"sections", array({})}})})}})}})
                  .encoded());

    const auto registry = registry_of({"vts2_view_address"});
    EXPECT_EQ(written([&](record_packer& p) {
                  write_view_address(p, registry.get(), vts2_view_address{std::nullopt, 1, 2});
              }),
              map({{0, map({{"group_index", nullptr}, {"section_index", 1}, {"parameter_index", 2}})}}).encoded());
    EXPECT_EQ(written([](record_packer& p) { write_view_address(p, nullptr, vts1_view_address{4}); }),
              map({{"vts1_view_address", 4}}).encoded());
}

}  // namespace
