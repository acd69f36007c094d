/*
 * Checks how button presses on a device and selections made in the DAW move through one plug-in
 * chain model, and how the chain is laid out for display. set_chain hands over a tree of entries,
 * and a press becomes a position in its flattened list, shifted by the paging window or by listed
 * host sections. Results are read from get_data, from the paths given to the selection sender and
 * from the notifications an observer heard. Some tests write through data() to reach a state
 * directly, or clear the heard list so that only the next step's notifications are compared.
 */
#include "models/plugin_chain/daw_chain_display.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::models;

// Records which notification arrived; keeps the default for the others, so
// they arrive as "model".
class recording_observer : public device_plugin_chain_model::observer {
public:
    void model_changed(const device_plugin_chain_model_data&) override { heard.push_back("model"); }
    void chain_changed(const device_plugin_chain_model_data&) override { heard.push_back("chain"); }
    void selected_index_changed(const device_plugin_chain_model_data&) override { heard.push_back("selected"); }
    void view_index_changed(const device_plugin_chain_model_data&) override { heard.push_back("view"); }
    void host_section_changed(const device_plugin_chain_model_data&) override { heard.push_back("section"); }
    void vts_plugin_index_changed(const device_plugin_chain_model_data&) override { heard.push_back("vts"); }

    std::vector<std::string> heard;
};

// Bare names without children, so an entry's flat position equals its index here and its path has
// one element.
std::vector<daw_plugin_entry> plain_entries(std::uint32_t count)
{
    std::vector<daw_plugin_entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        entries.emplace_back("P" + std::to_string(i));
    }
    return entries;
}

// Entry 0, entry 1 with children 1.0 and 1.1, entry 2.
std::vector<daw_plugin_entry> nested_chain()
{
    std::vector<daw_plugin_entry> entries;
    entries.emplace_back(daw_plugin_object{"Comp", {}, true});
    // One child is a bare name and the other an object, so both kinds also occur below the top
    // level.
    entries.emplace_back(daw_plugin_object{"Rack", {std::string{"EQ"}, daw_plugin_object{"Verb", {}, true}}, false});
    entries.emplace_back(std::string{"Delay"});
    return entries;
}

struct DevicePluginChain : ::testing::Test {
    // The body runs after all members are initialized, so it can use observer although that is
    // declared after model.
    DevicePluginChain() { model.add_observer(observer); }

    device_plugin_chain_model model;
    std::shared_ptr<recording_observer> observer = std::make_shared<recording_observer>();
    std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(DevicePluginChain, FlattensInPreOrderWithPathsAndSendsTheSelectedPath)
{
    // The count includes nested entries: the vector holds three, the flat list five.
    model.set_chain(nested_chain(), 5);
    const auto flat = flatten(model.get_data().entries);
    ASSERT_EQ(flat.size(), 5u);
    const std::vector<std::vector<std::uint32_t>> paths{{0}, {1}, {1, 0}, {1, 1}, {2}};
    for (std::size_t i = 0; i < flat.size(); ++i) {
        EXPECT_EQ(flat[i].path, paths[i]) << i;
    }
    const auto shown = model.visible_entries();
    EXPECT_EQ(shown[1].kind, daw_plugin_entry_kind::object_with_children);
    EXPECT_EQ(shown[0].kind, daw_plugin_entry_kind::leaf_object);
    EXPECT_EQ(shown[4].kind, daw_plugin_entry_kind::plain_name);
    EXPECT_FALSE(shown[1].nested);
    EXPECT_TRUE(shown[3].nested);
    EXPECT_EQ(shown[3].name, "Verb");

    model.set_selection_sender([this](const std::vector<std::uint8_t>& path) { sent.push_back(path); });
    // Buttons count from 1, so without paging button 4 means position 3. That is Verb, the second
    // child of entry 1, and the path sent is 1, 1.
    model.press_display_button(4, true);
    EXPECT_EQ(model.get_data().selected_index, 3u);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(observer->heard.back(), "selected");

    // Neither a release nor a button past the five entries sends anything.
    model.press_display_button(4, false);
    model.press_display_button(9, true);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(DevicePluginChain, PagesBySixPastEightEntriesAndAddressesButtonsToPositions)
{
    model.set_chain(plain_entries(12), 12);
    EXPECT_TRUE(model.pages_list());
    // In a paged list buttons 1 and 2 turn the page and the rest select view_index + button - 3.
    // Button 5 with the window at 0 therefore selects position 2.
    EXPECT_TRUE(model.press_display_button(2, true));
    EXPECT_EQ(model.get_data().view_index, 6u);
    // The window at 6 already reaches position 11, the last of twelve, so it stays and no further
    // view notification is heard.
    model.press_display_button(2, true);
    EXPECT_EQ(model.get_data().view_index, 6u);
    model.press_display_button(1, true);
    EXPECT_EQ(model.get_data().view_index, 0u);
    model.press_display_button(5, true);
    EXPECT_EQ(model.get_data().selected_index, 2u);
    EXPECT_EQ(observer->heard, (std::vector<std::string>{"chain", "view", "view", "selected"}));

    // Eight entries fit the eight buttons, so buttons 1 and 2 select positions 0 and 1 instead of
    // paging.
    model.set_chain(plain_entries(8), 8);
    model.press_display_button(8, true);
    EXPECT_EQ(model.get_data().selected_index, 7u);
    model.press_display_button(1, true);
    EXPECT_EQ(model.get_data().selected_index, 0u);
    model.press_display_button(2, true);
    EXPECT_EQ(model.get_data().selected_index, 1u);

    // Beyond the visible entries nothing happens.
    model.set_chain(plain_entries(3), 3);
    EXPECT_FALSE(model.pages_list());
    observer->heard.clear();
    EXPECT_FALSE(model.press_display_button(6, true));
    EXPECT_FALSE(model.press_display_button(1, false));
    // The selection at 1 outlived the change from eight entries to three because it still fits.
    EXPECT_EQ(model.get_data().selected_index, 1u);
    EXPECT_TRUE(observer->heard.empty());
}

TEST_F(DevicePluginChain, AShorterChainResetsSelectionAndWindowOtherwiseTheWindowFollows)
{
    model.set_chain(plain_entries(20), 20);
    model.data().selected_index = 15;
    // Setting the chain again moves the window to the page that holds the selection: 15 / 6 is 2
    // in whole numbers, and 2 * 6 is 12.
    model.set_chain(plain_entries(20), 20);
    EXPECT_EQ(model.get_data().view_index, 12u);
    observer->heard.clear();

    // Position 15 does not exist among four entries, so selection and window return to 0, and a
    // single model notification stands for all the changes.
    model.set_chain(plain_entries(4), 4);
    EXPECT_EQ(model.get_data().selected_index, 0u);
    EXPECT_EQ(model.get_data().view_index, 0u);
    EXPECT_EQ(observer->heard, (std::vector<std::string>{"model"}));
}

TEST_F(DevicePluginChain, DawSelectionTakesOverAndDeviceSelectionsBecomeRequests)
{
    model.set_chain(nested_chain(), 5);
    // Path 1, 0 is flat position 2. A name comes back only when the selection changes, so an
    // unknown path and a repeated one both give nothing.
    EXPECT_EQ(model.select_from_daw({1, 0}), std::optional<std::string>{"EQ"});
    EXPECT_EQ(model.get_data().selected_index, 2u);
    EXPECT_TRUE(model.get_data().vts_plugin_index.daw_selects);
    EXPECT_EQ(model.select_from_daw({7}), std::nullopt);
    EXPECT_EQ(model.select_from_daw({1, 0}), std::nullopt);  // unchanged

    observer->heard.clear();
    // Once the DAW has selected, a press leaves selected_index alone. Button 5 stores position 4
    // as a request with the last flag raised, which the DAW's next selection lowers.
    model.press_display_button(5, true);
    EXPECT_EQ(model.get_data().selected_index, 2u);
    EXPECT_EQ(model.get_data().vts_plugin_index, (vts_plugin_selection{true, 4, true}));
    EXPECT_EQ(observer->heard, (std::vector<std::string>{"vts"}));

    EXPECT_EQ(model.select_from_daw({2}), std::optional<std::string>{"Delay"});
    EXPECT_EQ(model.get_data().vts_plugin_index, (vts_plugin_selection{true, 4, false}));
    EXPECT_EQ(model.get_data().selected_index, 4u);

    // Set just before the reset so that the check below shows the sender being dropped.
    model.set_selection_sender([this](const std::vector<std::uint8_t>& path) { sent.push_back(path); });
    model.reset();
    EXPECT_FALSE(model.has_selection_sender());
    EXPECT_EQ(model.get_data().vts_plugin_index, vts_plugin_selection{});
    EXPECT_EQ(model.get_data().selected_index, 0u);
    EXPECT_TRUE(model.get_data().entries.empty());
}

TEST_F(DevicePluginChain, HostSlotListsItsSectionsInPlaceOfItsEntry)
{
    // The host's entry has a longer name than host_plugin_name below, so the slot is not found by
    // equal names alone.
    std::vector<daw_plugin_entry> entries{std::string{"Comp"}, std::string{"Tamsor Host"}, std::string{"Delay"}};
    model.data().host_slot_present = true;
    model.data().host_slot_enabled = true;
    model.data().host_plugin_name = "Host";
    model.data().host_sections = {{"A"}, {"B"}, {"C"}};
    // Of three sections two are listed, and they replace the host's entry: 3 - 1 + 2 gives four
    // visible positions, Comp, A, B and Delay.
    model.data().last_section_listed = false;
    model.set_chain(entries, 3);

    EXPECT_EQ(model.host_slot_index(), std::optional<std::uint32_t>{1});
    EXPECT_EQ(model.visible_count(), 4u);
    // Button 3 is visible position 2, section B. selected_index still counts entries and becomes
    // 1, while focused_slot_index counts visible positions and gives 2.
    model.press_display_button(3, true);
    EXPECT_EQ(model.get_data().selected_index, 1u);
    EXPECT_EQ(model.get_data().host_section_index, 1u);
    EXPECT_EQ(model.focused_slot_index(), std::optional<std::uint32_t>{2});
    EXPECT_EQ(model.daw_parameter_page(), std::optional<std::uint32_t>{1});
    model.press_display_button(2, true);
    EXPECT_EQ(model.get_data().host_section_index, 0u);
    EXPECT_EQ(observer->heard.back(), "section");
    // Position 3 lies behind both sections and maps back to entry 3 - 2 + 1 = 2.
    model.press_display_button(4, true);
    EXPECT_EQ(model.get_data().selected_index, 2u);
    EXPECT_EQ(model.focused_slot_index(), std::optional<std::uint32_t>{3});
    EXPECT_EQ(model.daw_parameter_page(), std::nullopt);

    // Section 2 is the unlisted one, so no visible position can stand for it.
    model.data().host_section_index = 2;
    model.data().selected_index = 1;
    EXPECT_EQ(model.focused_slot_index(), std::nullopt);

    model.data().host_slot_enabled = false;
    EXPECT_EQ(model.host_slot_index(), std::nullopt);
    EXPECT_EQ(model.visible_count(), 3u);
}

TEST(DevicePluginChainModel, ObserversAreAddedOnceAndActiveChangesNotifyOnChange)
{
    device_plugin_chain_model model;
    auto observer = std::make_shared<recording_observer>();
    model.add_observer(observer);
    model.add_observer(observer);
    model.set_active(true);
    model.set_active(true);
    EXPECT_EQ(observer->heard, (std::vector<std::string>{"model"}));  // active keeps the default
    model.remove_observer(observer);
    model.set_active(false);
    EXPECT_EQ(observer->heard.size(), 1u);
}

TEST(DevicePluginChainModel, SiblingsPastOneHundredTwentySevenAreNeverSent)
{
    device_plugin_chain_model model;
    std::vector<std::vector<std::uint8_t>> sent;
    model.set_selection_sender([&sent](const std::vector<std::uint8_t>& path) { sent.push_back(path); });
    model.set_chain(plain_entries(130), 130);
    // Written directly to spare 21 page turns. The window stays a multiple of six, as it is when
    // reached by buttons.
    model.data().view_index = 126;
    model.press_display_button(3, true);  // position 126
    // The selection still moves to 128 in the model; only the sender is not called.
    model.press_display_button(5, true);  // position 128
    EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>>{{126}}));
    EXPECT_EQ(model.get_data().selected_index, 128u);
}

TEST(DawChainDisplay, EntriesInPreOrderWithTheirFlags)
{
    device_plugin_chain_model_data data;
    data.entries = nested_chain();
    data.entry_count = 5;
    // Only Rack has the 1 for holding children and the count 2. The 1 after the name's second
    // number marks EQ and Verb as nested, and the fifth value is 1 for the bare names EQ and
    // Delay.
    const std::vector<daw_chain_display_entry> expected{
        {"Comp", 0, 0, 0, 0, 0}, {"Rack", 1, 0, 2, 0, 0}, {"EQ", 0, 1, 0, 1, 0},
        {"Verb", 0, 1, 0, 0, 0}, {"Delay", 0, 0, 0, 1, 0},
    };
    EXPECT_EQ(daw_chain_display_entries(data), expected);
    // An object that sent an empty list of children holds nothing.
    data.entries = {daw_plugin_object{"Bus", {}, false}};
    // entry_count still says 5, yet one entry comes out: the result follows the entries
    // themselves.
    EXPECT_EQ(daw_chain_display_entries(data), (std::vector<daw_chain_display_entry>{{"Bus", 0, 0, 0, 0, 0}}));
}

// The host plug-in's entry gives way to its listed sections, in the positions
// the focused slot index counts in.
TEST(DawChainDisplay, TheHostSlotShowsItsListedSectionsInPlaceOfItsEntry)
{
    device_plugin_chain_model_data data;
    data.entries = nested_chain();
    data.entry_count = 5;
    data.host_slot_present = true;
    data.host_slot_enabled = true;
    data.host_plugin_name = "Verb";
    data.host_sections = {{"Osc"}, {"Filter"}, {"Hidden"}};
    data.last_section_listed = false;
    // Delay is flat position 4. Two sections in place of one entry move it to 4 - 1 + 2 = 5 among
    // the six shown.
    data.selected_index = 4;

    const auto shown = daw_chain_display_entries(data);
    ASSERT_EQ(shown.size(), visible_count(data));
    // Sections keep Verb's nested mark and carry 2 where a bare name has 1 and an object 0.
    EXPECT_EQ(shown[3], (daw_chain_display_entry{"Osc", 0, 1, 0, 2, 0}));
    EXPECT_EQ(shown[4], (daw_chain_display_entry{"Filter", 0, 1, 0, 2, 0}));
    EXPECT_EQ(shown[*focused_slot_index(data)].name, "Delay");

    // Without the enabled flag the entry shows as the DAW sent it.
    data.host_slot_enabled = false;
    EXPECT_EQ(daw_chain_display_entries(data).size(), 5u);
    EXPECT_EQ(daw_chain_display_entries(data)[3].name, "Verb");
}

}  // namespace
