/*
 * Checks reading, replacing and writing of the browser's sound results, along with its settings
 * and the record that joins filters and sounds. Literals go through the read helper into a
 * converter, and the results are compared as whole records or by the log lines they caused.
 * Writers are checked on encoded bytes, with and without a registry. Selections and identifiers
 * are tested at the edges of their integer ranges.
 */
#include "models/browser/browser_results.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::msgpack_support::symbol_registry;
using vq::odr::protocol::device_asset_id;
using lines = std::vector<std::string>;

const std::string missing = "warning: match_dictionary_elements: expected key missing: ";

// Takes the converter as an argument, so that one helper serves every record type here. The
// unpacked message lives until the converter has returned.
template <typename Reader>
auto read(Reader reader, const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return reader(unpacked.get(), registry);
}

// The keys are deliberately not in the writer's order, to show that reading does not depend on it.
// Name and flags are fixed; the callers vary the other three values.
msgpack_literal item(const msgpack_literal& icon, const msgpack_literal& image, const msgpack_literal& identifier)
{
    return map({{"identifier", identifier},
                {"is_favorite", true},
                {"name", "Warm Pad"},
                {"asset_image", image},
                {"is_user_saved", false},
                {"icon", icon}});
}

device_sound_item named(const char* name)
{
    device_sound_item result;
    result.name = name;
    return result;
}

class BrowserResults : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(BrowserResults, ReadsASoundItemInAnyKeyOrder)
{
    // Image id 0 is a real asset, distinct from the nil image in the next case.
    EXPECT_EQ(read(convert_sound_item, item("multi", 0, -5)),
              (device_sound_item{"Warm Pad", -5, device_asset_id(0), sound_icon::multi, false, true}));
    EXPECT_EQ(read(convert_sound_item, item(nullptr, nullptr, 9223372036854775807ll)),
              (device_sound_item{"Warm Pad", 9223372036854775807ll, std::nullopt, std::nullopt, false, true}));
    // A nil icon or image is a present key and causes no warning. Below, leaving the icon key out
    // gives the same empty icon but is logged.
    EXPECT_EQ(log.lines(), lines{});

    EXPECT_EQ(read(convert_sound_item, map({{"name", "x"}, {"asset_image", nullptr}, {"is_user_saved", true},
                                            {"is_favorite", false}, {"identifier", 1}}))
                  .icon,
              std::nullopt);
    EXPECT_EQ(log.lines(), lines{missing + "icon"});
}

TEST_F(BrowserResults, RefusesWhatASoundItemCannotHold)
{
    // 9223372036854775808 is one above the signed 64-bit maximum accepted in the test above.
    const std::vector<std::pair<std::string, msgpack_literal>> refused{
        {"identifier 2^63", item(nullptr, nullptr, 9223372036854775808ull)},
        {"negative image", item(nullptr, -1, 0)},
        {"capital icon", item("Keyboard", nullptr, 0)},
        {"other icon", item("piano", nullptr, 0)},
        {"icon id without a registry", item(0, nullptr, 0)},
    };
    for (const auto& [what, input] : refused) {
        EXPECT_THROW(read(convert_sound_item, input), msgpack::type_error) << what;
    }
    // One bad element refuses the whole list, even after a good one.
    EXPECT_THROW(read(convert_sound_results, map({{"items", array({item("multi", nullptr, 0), 1})}})),
                 msgpack::type_error);
}

TEST_F(BrowserResults, IconsMayBeRegistryIds)
{
    // Ids count from 0, so 0 is "keyboard", 1 is "icon" and 2 is "name". Id 2 is known but names
    // no icon, and {1: 0} reads as icon: keyboard.
    const auto registry = registry_of({"keyboard", "icon", "name"});
    EXPECT_EQ(read(convert_sound_icon, 0, registry.get()), sound_icon::keyboard);
    EXPECT_THROW(read(convert_sound_icon, 2, registry.get()), msgpack::type_error);
    EXPECT_EQ(read(convert_sound_item, map({{1, 0}, {2, 2}}), registry.get()).icon, sound_icon::keyboard);
}

TEST_F(BrowserResults, TheSelectionIsKeptAsSent)
{
    // Index 7 with no items is stored unchanged.
    EXPECT_EQ(read(convert_sound_results, map({{"items", array({})}, {"selected_index", 7}})),
              (device_sound_results{{}, 7}));
    EXPECT_EQ(read(convert_sound_selection, nullptr), std::nullopt);
    EXPECT_EQ(read(convert_sound_selection, -3), -3);
    EXPECT_THROW(read(convert_sound_selection, 2147483648ll), msgpack::type_error);
    EXPECT_THROW(read(convert_sound_selection, "1"), msgpack::type_error);
}

TEST_F(BrowserResults, BrowserDataAndSettings)
{
    const auto data = read(convert_browser_data, map({{"filters", map({{"user_saved", true}, {"favorites", true}})}}));
    EXPECT_TRUE(data.filters.user_saved);
    EXPECT_EQ(data.sounds, device_sound_results{});
    // Only the last line is checked, because the filters are read first and log their own missing
    // keys before "sounds" is reported.
    EXPECT_EQ(log.lines().back(), missing + "sounds");

    // Sent out of order, with only quickbrowse_enabled false, so that switch must land in the
    // second member.
    EXPECT_EQ(read(convert_browser_settings, map({{"reset_filters_enabled", true}, {"prehear_enabled", true},
                                                  {"quickbrowse_enabled", false}, {"speak_preset_enabled", true}})),
              (browser_settings{true, false, true, true}));
    EXPECT_THROW(read(convert_browser_settings, map({{"prehear_enabled", 0}})), msgpack::type_error);
}

TEST_F(BrowserResults, ASoundItemReplacesOnlyAnExistingResult)
{
    device_sound_results results{{named("a"), named("b")}, 1};
    const auto before = results;

    // The nearest indexes outside a list of two: one below the first and one past the last.
    for (const std::int32_t outside : {-1, 2}) {
        EXPECT_FALSE(set_sound_item(results, outside, named("x")));
    }
    EXPECT_EQ(results, before);
    // Two equal lines, one for each refused index.
    EXPECT_EQ(log.lines(), lines(2, "warning: sound_item index out of range"));

    EXPECT_TRUE(set_sound_item(results, 1, named("c")));
    EXPECT_EQ(results.items[1].name, "c");
    // The selection still points to position 1, so it now finds the replacement.
    EXPECT_EQ(item_at(results.items, results.selected_index)->name, "c");
    EXPECT_EQ(item_at(results.items, 2), nullptr);
}

TEST_F(BrowserResults, WritersUseTheWireKeyOrderAndTheIdLessAssetForm)
{
    using vq::odr::protocol::host_models::file_asset;
    // Not saved yet: the asset has no id and is written as 18446744073709551615.
    const sound_item<file_asset> pending{"New", -200, file_asset{}, sound_icon::keyboard, true, false};
    // Gives "icon" id 0 and "keyboard" id 1, hence the entry {0, 1} below. Keys that the registry
    // does not hold are written as text.
    const auto registry = registry_of({"icon", "keyboard"});

    EXPECT_EQ(written([&](auto& p) { pack_sound_item(p, registry.get(), pending); }),
              map({{"name", "New"},
                   {0, 1},
                   {"asset_image", 18446744073709551615ull},
                   {"is_user_saved", true},
                   {"is_favorite", false},
                   {"identifier", -200}})
                  .encoded());

    // With a null registry the keys are text, and the absent icon and selection are written as
    // nil.
    const device_sound_results results{{device_sound_item{"A", 5, device_asset_id(3), std::nullopt, false, false}},
                                       std::nullopt};
    EXPECT_EQ(written([&](auto& p) { pack_sound_results(p, nullptr, results); }),
              map({{"items", array({map({{"name", "A"},
                                         {"icon", nullptr},
                                         {"asset_image", 3},
                                         {"is_user_saved", false},
                                         {"is_favorite", false},
                                         {"identifier", 5}})})},
                   {"selected_index", nullptr}})
                  .encoded());
    // The values alternate, so swapping two neighbouring switches would change the bytes.
    EXPECT_EQ(written([](auto& p) { pack_browser_settings(p, nullptr, browser_settings{false, true, false, true}); }),
              map({{"prehear_enabled", false},
                   {"quickbrowse_enabled", true},
                   {"speak_preset_enabled", false},
                   {"reset_filters_enabled", true}})
                  .encoded());
}

}  // namespace
