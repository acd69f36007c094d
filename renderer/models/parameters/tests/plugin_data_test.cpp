#include "models/parameters/plugin_data.hpp"
#include "models/parameters/plugin_data_property.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::msgpack_support::symbol_registry;
using vq::odr::parameter_id;
using vq::odr::protocol::device_asset_id;
using lines = std::vector<std::string>;
using plugin_data = parameter_page_plugin_data<device_asset_id>;

const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

template <typename Reader>
auto read(Reader reader, const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return reader(unpacked.get(), registry);
}

const msgpack_literal one_toggle =
    map({{5, map({{"toggle_parameter", map({{"parameter_value", map({{"value", true}, {"display_value", "On"}})},
                                             {"parameter_style", map({{"power_parameter_style", nullptr}})}})}})}});

parameter_page_parameters one_toggle_read()
{
    return read(convert_parameter_page_parameters, one_toggle);
}

class PluginData : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(PluginData, MissingKeysWarnAndKeepTheirDefaults)
{
    EXPECT_EQ(read(convert_parameter_page_plugin_data, map({{"name", "Synth"}})), (plugin_data{"Synth", std::nullopt, {}, std::nullopt, std::nullopt}));
    EXPECT_EQ(log.lines(), (lines{missing + "background", missing + "parameters", missing + "plugin_color",
                                  missing + "vts_control_color"}));
}

TEST_F(PluginData, ReadsEveryField)
{
    const auto input = map({{"vts_control_color", map({{"r", 1}, {"g", 2}, {"b", 3}})},
                            {"name", bin("Bass")},
                            {"background", 0},
                            {"parameters", one_toggle},
                            {"plugin_color", nullptr},
                            {"name", "Second"}});

    EXPECT_EQ(read(convert_parameter_page_plugin_data, input),
              (plugin_data{"Bass", device_asset_id(0), one_toggle_read(), std::nullopt, rgb_color{1, 2, 3}}));
    EXPECT_EQ(log.lines(), lines{unexpected + "\"name\""});
}

TEST_F(PluginData, BackgroundsAreNilOrUnsignedSixtyFourBitIds)
{
    const auto background = [](const msgpack_literal& value) {
        return read(convert_parameter_page_plugin_data, map({{"background", value}})).background;
    };
    EXPECT_EQ(background(nullptr), std::nullopt);
    EXPECT_EQ(background(0), device_asset_id(0));
    EXPECT_EQ(background(18446744073709551615ull), device_asset_id(18446744073709551615ull));
    EXPECT_THROW(background(-1), msgpack::type_error);
    EXPECT_THROW(background("42"), msgpack::type_error);
}

TEST_F(PluginData, ColourComponentsAreBytes)
{
    EXPECT_EQ(read(convert_rgb_color, map({{"r", 255}, {"g", 0}, {"b", 128}})), (rgb_color{255, 0, 128}));
    EXPECT_EQ(read(convert_rgb_color, nullptr), std::nullopt);
    EXPECT_EQ(log.lines(), lines{});

    EXPECT_EQ(read(convert_rgb_color, map({{"r", 9}, {"g", 8}})), (rgb_color{9, 8, 0}));
    EXPECT_EQ(log.lines(), lines{missing + "b"});

    for (const auto& refused : {map({{"r", 256}}), map({{"g", -1}}), map({{"b", 1.0}}), array({1, 2, 3})}) {
        EXPECT_THROW(read(convert_rgb_color, refused), msgpack::type_error);
    }
}

TEST_F(PluginData, KeysAreIdsOnlyAfterTheHandshake)
{
    const auto registry = registry_of({"name", "background", "parameters", "plugin_color", "vts_control_color", "r",
                                       "g", "b", "Lead"});
    const auto by_id = map({{0, 8}, {1, nullptr}, {2, one_toggle}, {3, map({{5, 1}, {6, 2}, {7, 3}})}, {4, nullptr}});

    EXPECT_EQ(read(convert_parameter_page_plugin_data, by_id, registry.get()),
              (plugin_data{"Lead", std::nullopt, one_toggle_read(), rgb_color{1, 2, 3}, std::nullopt}));
    EXPECT_EQ(log.lines(), lines{});

    EXPECT_EQ(read(convert_parameter_page_plugin_data, by_id), plugin_data{});
    EXPECT_EQ(log.lines().size(), 10u);
    EXPECT_THROW(read(convert_parameter_page_plugin_data, map({{"name", 9}}), registry.get()), msgpack::type_error);
}

TEST_F(PluginData, TheWholeModelHoldsPluginDataAndBothViewStates)
{
    const auto input = map({{"plugin_data", map({{"name", "FX"}, {"background", 7}, {"parameters", map({})},
                                                 {"plugin_color", nullptr}, {"vts_control_color", nullptr}})},
                            {"device_owned_viewstate", map({{"view_address", map({{"vts1_view_address", 2}})},
                                                            {"force_host_viewstate", true}})},
                            {"host_owned_viewstate", map({{"vts1_layout", array({})}, {"vts2_layout", nullptr}})}});

    const auto model = read(convert_parameter_page_viewmodel_data, input);
    EXPECT_EQ(model.plugin_data, (plugin_data{"FX", device_asset_id(7), {}, std::nullopt, std::nullopt}));
    EXPECT_EQ(model.device_owned_viewstate, (parameter_page_device_owned_viewstate{vts1_view_address{2}, true}));
    EXPECT_EQ(model.host_owned_viewstate, (parameter_page_host_owned_viewstate{vts1_layout{}, std::nullopt}));
    EXPECT_EQ(log.lines(), lines{});
}

// Property updates: the property by name or registry id, the value read as
// the field it names.
using property = parameter_page_plugin_data_property;

parameter_page_plugin_data_property_value update(const msgpack_literal& name, const msgpack_literal& value,
                                                 const symbol_registry* registry = nullptr)
{
    const auto name_object = name.unpacked();
    const auto value_object = value.unpacked();
    const property decoded = convert_parameter_page_plugin_data_property(name_object.get(), registry);
    return convert_parameter_page_plugin_data_property_value(value_object.get(), decoded, registry);
}

TEST_F(PluginData, PropertyUpdatesDecodeTheValueOfTheirField)
{
    using value = parameter_page_plugin_data_property_value;
    const auto registry = registry_of({"vts_control_color", "background", "Pad"});

    EXPECT_EQ(update("vts_control_color", nullptr), value(std::optional<rgb_color>()));
    EXPECT_EQ(update("plugin_color", map({{"r", 1}, {"g", 2}, {"b", 3}})), value(std::optional(rgb_color{1, 2, 3})));
    EXPECT_EQ(update("background", 42), value(std::optional(device_asset_id(42))));
    EXPECT_EQ(update("parameters", map({})), value(parameter_page_parameters{}));
    EXPECT_EQ(update("parameters", one_toggle), value(one_toggle_read()));
    EXPECT_EQ(update("name", bin("Keys")), value(std::string("Keys")));
    EXPECT_EQ(update(1, 42, registry.get()), value(std::optional(device_asset_id(42))));
    EXPECT_EQ(update(bin("name"), 2, registry.get()), value(std::string("Pad")));

    EXPECT_THROW(update("background", "42"), msgpack::type_error);
    EXPECT_THROW(update("Name", "x"), msgpack::type_error);
    EXPECT_THROW(update(bin("name"), "x"), msgpack::type_error);
    EXPECT_THROW(update(1, 42), msgpack::type_error);
    EXPECT_THROW(update(2, 42, registry.get()), msgpack::type_error);
    EXPECT_THROW(update(9, 42, registry.get()), msgpack::type_error);
}

TEST_F(PluginData, AnUpdateReplacesOneFieldAndRefusesAValueOfAnotherField)
{
    plugin_data data{"Old", device_asset_id(1), one_toggle_read(), rgb_color{1, 1, 1}, rgb_color{2, 2, 2}};

    EXPECT_TRUE(apply_plugin_data_property(data, property::vts_control_color, std::optional<rgb_color>()));
    EXPECT_TRUE(apply_plugin_data_property(data, property::name, std::string("New")));
    EXPECT_EQ(data, (plugin_data{"New", device_asset_id(1), one_toggle_read(), rgb_color{1, 1, 1}, std::nullopt}));
    EXPECT_EQ(log.lines(), lines{});

    const plugin_data before = data;
    EXPECT_FALSE(apply_plugin_data_property(data, property::parameters, std::string("x")));
    EXPECT_EQ(data, before);
    EXPECT_EQ(log.lines(),
              lines{"warning: apply_plugin_data_property: value does not fit property parameters; plug-in data "
                    "unchanged"});
}

}  // namespace
