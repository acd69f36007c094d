#include "models/connection/accessibility.hpp"
#include "models/connection/data_tracking.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::protocol;

bytes event_bytes(const accessibility_event& event, const vq::msgpack_support::symbol_registry* registry = nullptr)
{
    return written([&](auto& packer) { pack_accessibility_event(packer, registry, event); });
}

bytes event_bytes(const data_tracking_event& event, const vq::msgpack_support::symbol_registry* registry = nullptr)
{
    return written([&](auto& packer) { pack_data_tracking_event(packer, registry, event); });
}

bytes value_bytes(const property_value& value)
{
    return written([&](auto& packer) { pack_property_value(packer, value); });
}

TEST(AccessibilityEvent, ConnectCarriesNoDataAsNil)
{
    EXPECT_EQ(event_bytes({accessibility_command::connect, {}}),
              (bytes{0x82, 0xA7, 'c', 'o', 'm', 'm', 'a', 'n', 'd', 0xA7, 'c', 'o', 'n', 'n', 'e', 'c', 't', 0xA4, 'd',
                     'a', 't', 'a', 0x81, 0xA7, 'n', 'o', '_', 'd', 'a', 't', 'a', 0xC0}));
}

TEST(AccessibilityEvent, PayloadsAreMapsOfTheirFieldsInOrder)
{
    const accessibility_event state{accessibility_command::set_control_state,
                                    accessibility_control_state_data{3, 70000, 1, accessibility_control_state::focused}};
    EXPECT_EQ(event_bytes(state),
              map({{"command", "set_control_state"},
                   {"data", map({{"control_state_data", map({{"zone_id", 3},
                                                               {"control_id", 70000},
                                                               {"layer", 1},
                                                               {"control_state", "FOCUSED"}})}})}})
                  .encoded());

    const accessibility_event control{accessibility_command::set_control_data,
                                      accessibility_control_data{1, 2, 3, 4, 200, "Volume"}};
    EXPECT_EQ(event_bytes(control),
              map({{"command", "set_control_data"},
                   {"data", map({{"control_data", map({{"zone_id", 1},
                                                       {"control_id", 2},
                                                       {"layer", 3},
                                                       {"row", 4},
                                                       {"level", 200u},
                                                       {"text", "Volume"}})}})}})
                  .encoded());
}

TEST(AccessibilityEvent, WritesRegisteredNamesAndKeysAsIds)
{
    const auto registry = registry_of({"data", "trigger_speech", "control", "zone_id"});

    EXPECT_EQ(event_bytes({accessibility_command::trigger_speech, accessibility_control{5, 6}}, registry.get()),
              map({{"command", 1}, {0, map({{2, map({{3, 5}, {"control_id", 6}})}})}}).encoded());
}

TEST(DataTrackingEvent, AnEmptyEventHasNilAndAnEmptyMap)
{
    EXPECT_EQ(event_bytes({"browser_opened", {}, {}}),
              (bytes{0x83, 0xA4, 'n', 'a', 'm', 'e', 0xAE, 'b', 'r', 'o', 'w', 's', 'e', 'r', '_', 'o', 'p', 'e', 'n',
                     'e', 'd', 0xA5, 'v', 'a', 'l', 'u', 'e', 0xC0, 0xAC, 'e', 'x', 't', 'r', 'a', '_', 'v', 'a', 'l',
                     'u', 'e', 's', 0x80}));
}

TEST(DataTrackingEvent, WritesTheKeysAsIdsWhenRegisteredButTheNameAsText)
{
    const auto registry = registry_of({"extra_values", "name", "tempo"});
    property_map extra;
    extra["b"] = property_value{std::int64_t{2}};
    extra["a"] = property_value{std::string("x")};

    EXPECT_EQ(event_bytes({"tempo", property_value{120.0}, extra}, registry.get()),
              map({{1, "tempo"}, {"value", 120.0}, {0, map({{"a", "x"}, {"b", 2}})}}).encoded());
}

TEST(PropertyValue, IntegersTakeTheirShortestFormAndDoublesFloat64)
{
    EXPECT_EQ(value_bytes({std::int64_t{-1}}), (bytes{0xFF}));
    EXPECT_EQ(value_bytes({std::int64_t{200}}), (bytes{0xCC, 0xC8}));
    EXPECT_EQ(value_bytes({std::int64_t{-200}}), (bytes{0xD1, 0xFF, 0x38}));
    EXPECT_EQ(value_bytes({std::numeric_limits<std::int64_t>::min()}),
              (bytes{0xD3, 0x80, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(value_bytes({std::uint64_t{200}}), (bytes{0xCC, 0xC8}));
    EXPECT_EQ(value_bytes({std::numeric_limits<std::uint64_t>::max()}),
              (bytes{0xCF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(value_bytes({0.5}), (bytes{0xCB, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(value_bytes({120.0}), (bytes{0xCB, 0x40, 0x5E, 0, 0, 0, 0, 0, 0}));
}

TEST(PropertyValue, ArraysAndMapsNestWithMapKeysInTheirByteOrder)
{
    property_map inner;
    inner["zz"] = property_value{};
    inner["z"] = property_value{std::uint64_t{1}};
    inner["Z"] = property_value{std::int64_t{-3}};
    const property_value value{property_array{property_value{std::string("s")}, property_value{inner}}};

    EXPECT_EQ(value_bytes(value), array({"s", map({{"Z", -3}, {"z", 1}, {"zz", nullptr}})}).encoded());
}

}  // namespace
