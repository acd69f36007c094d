#include "models/parameters/plugin_parameters.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::odr::parameter_id;
using vq::msgpack_support::symbol_registry;
using lines = std::vector<std::string>;

const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

parameter_page_parameters read(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return convert_parameter_page_parameters(unpacked.get(), registry);
}

// A knob with the value `value`.
msgpack_literal knob(double value)
{
    return map({{"continuous_parameter",
                 map({{"parameter_value", map({{"value", value}, {"display_value", "v"}})},
                      {"parameter_style", map({{"knob_parameter_style", nullptr}})}})}});
}

msgpack_literal discrete_with_style(const msgpack_literal& style)
{
    return map({{"discrete_parameter", map({{"parameter_value", map({{"index", 0}, {"display_value", nullptr}})},
                                            {"parameter_style", style},
                                            {"parameter_metadata", map({{"num_values", nullptr}})}})}});
}

std::vector<std::uint32_t> ids_of(const parameter_page_parameters& parameters)
{
    std::vector<std::uint32_t> ids;
    for (const auto& entry : parameters) {
        ids.push_back(entry.first.value());
    }
    return ids;
}

float knob_value(const parameter_page_parameters& parameters, std::uint32_t id)
{
    return std::get<continuous_parameter>(parameters.at(parameter_id(id))).parameter_value.value;
}

class PluginParameters : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(PluginParameters, IdsSentOutOfOrderAreSortedAndTheFirstOfADuplicateStays)
{
    const auto parameters = read(map({{7, knob(0.7)}, {3, knob(0.3)}, {5, knob(0.5)}, {3, knob(0.9)}}));

    EXPECT_EQ(ids_of(parameters), (std::vector<std::uint32_t>{3, 5, 7}));
    EXPECT_FLOAT_EQ(knob_value(parameters, 3), 0.3F);
    EXPECT_EQ(log.lines(), lines{});
    EXPECT_TRUE(read(map({})).empty());
}

TEST_F(PluginParameters, ReadsSeventyParametersBeyondTheInlineList)
{
    std::vector<std::pair<msgpack_literal, msgpack_literal>> entries;
    for (int id = 69; id >= 0; --id) {
        entries.emplace_back(id, knob(id));
    }
    std::vector<std::uint8_t> encoded{0xde, 0x00, 70};
    for (const auto& [key, value] : entries) {
        encoded.insert(encoded.end(), key.encoded().begin(), key.encoded().end());
        encoded.insert(encoded.end(), value.encoded().begin(), value.encoded().end());
    }

    const auto parameters = read(msgpack_literal::raw(encoded));
    ASSERT_EQ(parameters.size(), 70u);
    EXPECT_EQ(parameters.begin()->first, parameter_id(0));
    EXPECT_FLOAT_EQ(knob_value(parameters, 69), 69.0F);
}

TEST_F(PluginParameters, RefusesIdsThatAreNotThirtyTwoBitNumbers)
{
    for (const auto& id : {msgpack_literal(4294967296ull), msgpack_literal(-1), msgpack_literal("7")}) {
        EXPECT_THROW(read(map({{1, knob(0)}, {id, knob(0)}})), msgpack::type_error);
    }
    EXPECT_EQ(ids_of(read(map({{4294967295u, knob(0)}}))), (std::vector<std::uint32_t>{4294967295u}));
}

TEST_F(PluginParameters, KindNamesAndKeysAreTextEvenWithARegistry)
{
    const auto registry = registry_of({"continuous_parameter", "parameter_value", "parameter_style"});

    EXPECT_THROW(read(map({{1, map({{0, map({})}})}}), registry.get()), msgpack::type_error);
    EXPECT_EQ(read(map({{1, knob(0.25)}}), registry.get()).size(), 1u);
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(PluginParameters, MetadataBelongsToTheDiscreteKindsOnly)
{
    const auto continuous_with_metadata =
        map({{"continuous_parameter", map({{"parameter_value", map({{"value", 1}, {"display_value", ""}})},
                                           {"parameter_style", map({{"value_parameter_style", nullptr}})},
                                           {"parameter_metadata", map({{"num_values", 4}})}})}});
    const auto parameters = read(map({{1, continuous_with_metadata}}));
    EXPECT_EQ(std::get<continuous_parameter>(parameters.at(parameter_id(1))).parameter_style,
              continuous_parameter_style(value_parameter_style{}));
    EXPECT_EQ(log.lines(), lines{unexpected + "\"parameter_metadata\""});
    log.clear();

    const auto without_count =
        map({{"discrete_bipolar_parameter",
              map({{"parameter_value", map({{"index", 2}, {"display_value", "-1"}, {"step", 1}})},
                   {"parameter_style", map({{"value_parameter_style", nullptr}})}})}});
    const auto discrete = std::get<discrete_bipolar_parameter>(read(map({{9, without_count}})).at(parameter_id(9)));
    EXPECT_EQ(discrete.parameter_value, (discrete_bipolar_parameter_value{2, "-1"}));
    EXPECT_EQ(discrete.parameter_metadata.num_values, std::nullopt);
    EXPECT_EQ(log.lines(), (lines{unexpected + "\"step\"", missing + "parameter_metadata"}));
}

TEST_F(PluginParameters, StylesAreThoseOfTheParametersKind)
{
    const auto with_style = [](std::string_view kind, const msgpack_literal& style) {
        const bool discrete = kind.find("discrete") != std::string_view::npos;
        const auto value = discrete ? map({{"index", 0}, {"display_value", nullptr}})
                                    : kind == "toggle_parameter" ? map({{"value", false}, {"display_value", nullptr}})
                                                                 : map({{"value", 0}, {"display_value", ""}});
        return map({{1, map({{kind, map({{"parameter_value", value}, {"parameter_style", style}})}})}});
    };
    const std::vector<std::pair<std::string_view, std::string_view>> allowed{
        {"continuous_parameter", "knob_parameter_style"},
        {"continuous_bipolar_parameter", "value_parameter_style"},
        {"toggle_parameter", "power_parameter_style"},
        {"toggle_parameter", "tempo_sync_parameter_style"},
        {"discrete_parameter", "value_parameter_style"},
        {"discrete_bipolar_parameter", "value_parameter_style"},
    };
    for (const auto& [kind, style] : allowed) {
        EXPECT_NO_THROW(read(with_style(kind, map({{style, nullptr}})))) << kind << " " << style;
    }
    const std::vector<std::pair<std::string_view, msgpack_literal>> refused{
        {"toggle_parameter", map({{"knob_parameter_style", nullptr}})},
        {"continuous_parameter", map({{"power_parameter_style", nullptr}})},
        {"discrete_bipolar_parameter", map({{"menu_parameter_style", map({{"menu", array({})}})}})},
        {"continuous_parameter", map({{"knob_parameter_style", map({})}})},
        {"toggle_parameter", map({{"value_parameter_style", false}})},
        {"continuous_parameter", map({{"knob_parameter_style", nullptr}, {"value_parameter_style", nullptr}})},
        {"continuous_parameter", map({})},
        {"discrete_parameter", map({{"menu_parameter_style", map({{"menu", map({})}})}})},
        {"discrete_parameter", map({{"menu_parameter_style", nullptr}})},
        {"discrete_parameter", map({{"menu_parameter_style", map({{"menu", array({1})}})}})},
    };
    for (const auto& [kind, style] : refused) {
        EXPECT_THROW(read(with_style(kind, style)), msgpack::type_error) << kind;
    }
}

TEST_F(PluginParameters, MenuItemsNameTheirPicturesExactly)
{
    const auto waveforms = map({{"waveform_parameter_style",
                                 map({{"menu", array({map({{"image", "square_2"}, {"name", "Sq"}}),
                                                      map({{"image", nullptr}, {"name", bin("None")}})})}})}});
    const auto parameters = read(map({{1, discrete_with_style(waveforms)}}));
    EXPECT_EQ(std::get<discrete_parameter>(parameters.at(parameter_id(1))).parameter_style,
              discrete_parameter_style(waveform_parameter_style{
                  {{waveform::square_2, "Sq"}, {std::nullopt, "None"}}}));

    const auto filters = map(
        {{"filtertype_parameter_style", map({{"menu", array({map({{"name", "LP"}}),
                                                             map({{"image", "band_reject"}, {"name", "BR"}})})}})}});
    EXPECT_EQ(std::get<discrete_parameter>(read(map({{2, discrete_with_style(filters)}})).at(parameter_id(2)))
                  .parameter_style,
              discrete_parameter_style(filtertype_parameter_style{
                  {{std::nullopt, "LP"}, {filter_type::band_reject, "BR"}}}));
    EXPECT_EQ(log.lines(), lines{missing + "image"});

    const auto menu = map({{"menu_parameter_style", map({{"menu", array({})}})}});
    EXPECT_EQ(std::get<discrete_parameter>(read(map({{3, discrete_with_style(menu)}})).at(parameter_id(3)))
                  .parameter_style,
              discrete_parameter_style(menu_parameter_style{}));

    for (const auto& image : {msgpack_literal("square2"), msgpack_literal("Sine"), bin("sine"), msgpack_literal(1)}) {
        const auto refused =
            map({{"waveform_parameter_style", map({{"menu", array({map({{"image", image}, {"name", "x"}})})}})}});
        EXPECT_THROW(read(map({{1, discrete_with_style(refused)}})), msgpack::type_error);
    }
}

TEST_F(PluginParameters, ABadParameterRefusesTheWholeMap)
{
    const auto bad_toggle = map({{"toggle_parameter", map({{"parameter_value", map({{"value", 1}})}})}});
    EXPECT_THROW(read(map({{1, knob(0)}, {2, bad_toggle}})), msgpack::type_error);
    EXPECT_THROW(read(map({{1, map({{"continuous_parameter", map({})}, {"toggle_parameter", map({})}})}})),
                 msgpack::type_error);
    EXPECT_THROW(read(array({})), msgpack::type_error);
}

TEST_F(PluginParameters, AValueUpdateReplacesOnlyAValueOfTheParametersKind)
{
    auto parameters = read(map({{1, knob(0.1)}, {2, discrete_with_style(map({{"value_parameter_style", nullptr}}))}}));
    const auto before = parameters;

    EXPECT_FALSE(set_parameter_value(parameters, parameter_id(3), continuous_parameter_value{0.5F, "x"}));
    EXPECT_FALSE(set_parameter_value(parameters, parameter_id(1), discrete_parameter_value{1, std::nullopt}));
    EXPECT_EQ(parameters, before);
    EXPECT_EQ(log.lines(),
              (lines{"warning: set_parameter_value: no parameter 3; value dropped",
                     "warning: set_parameter_value: parameter 1 is a continuous_parameter, not a discrete_parameter; "
                     "value dropped"}));

    EXPECT_TRUE(set_parameter_value(parameters, parameter_id(2), discrete_parameter_value{4, "Four"}));
    EXPECT_EQ(std::get<discrete_parameter>(parameters.at(parameter_id(2))).parameter_value,
              (discrete_parameter_value{4, "Four"}));
    EXPECT_EQ(std::get<discrete_parameter>(parameters.at(parameter_id(2))).parameter_style,
              std::get<discrete_parameter>(before.at(parameter_id(2))).parameter_style);
}

}  // namespace
