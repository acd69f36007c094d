/*
 * Checks which observer slot a notify call on a model reaches, and with which arguments. Some
 * tests use hand-written observers that record what they hear in a vector, compared after the
 * calls; the last one uses gmock observers whose expectations are verified when the mocks are
 * destroyed. In each test the observer is a shared_ptr handed to set_observer, and the test keeps
 * its own copy to look at the results. Slots that an observer leaves out are part of what is
 * tested, since their default bodies pass the notification on to a more general slot.
 */
#include "models/browser/browser_model.hpp"
#include "models/connection/device_properties_model.hpp"
#include "models/fluxplay/fluxplay_model.hpp"
#include "models/instance/instance_client_state.hpp"
#include "models/key_glow/client_keyglow_model.hpp"
#include "models/mixer/mixer_viewmodel.hpp"
#include "models/parameters/parameter_page_model.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::models;
using vq::odr::protocol::device_properties;
using journal = std::vector<std::string>;

// Implements only the two slots every browser observer must.
class browser_data_observer : public device_browser_model::observer {
public:
    // Records the slot's name and ignores the model, so a journal shows which slots ran and in
    // what order.
    void data_changed(const device_browser_model&) override { entries.push_back("data"); }
    void settings_changed(const browser_settings&) override { entries.push_back("settings"); }
    journal entries;
};

// Shares the base's journal, so a filter notification that stops here leaves "filters", while one
// that travels further down the chain leaves "data".
class browser_filters_observer : public browser_data_observer {
public:
    void filters_changed(const device_browser_model&) override { entries.push_back("filters"); }
};

TEST(BrowserModelObservers, SpecificNotificationsForwardAlongTheChainToWhatTheObserverImplements)
{
    using property = browser_filters_property;
    // One row of the table: a notification and the exact journal expected from each observer type.
    struct forwarding {
        // Takes the model as const, so a row can call just the const notify functions.
        std::function<void(const device_browser_model&)> notify;
        journal data_observer;
        journal filters_observer;
    };
    // Journals are compared as ordered vectors. In the first row one model change must arrive as
    // "data" and then "settings"; the reverse order would fail. notify_filter_changed has no slot
    // of its own in either observer, so it ends as "filters" where filters_changed is overridden
    // and as "data" where it is not.
    const std::vector<forwarding> chain{
        {[](const auto& m) { m.notify_model_changed(); }, {"data", "settings"}, {"data", "settings"}},
        {[](const auto& m) { m.notify_filters_changed(); }, {"data"}, {"filters"}},
        {[](const auto& m) { m.notify_filter_changed(property::types); }, {"data"}, {"filters"}},
        {[](const auto& m) { m.notify_filter_selection_changed(property::types); }, {"data"}, {"filters"}},
        {[](const auto& m) { m.notify_sounds_changed(); }, {"data"}, {"data"}},
        {[](const auto& m) { m.notify_sound_selection_changed(); }, {"data"}, {"data"}},
        {[](const auto& m) { m.notify_sound_item_changed(-1); }, {"data"}, {"data"}},
        {[](const auto& m) { m.notify_settings_changed(); }, {"settings"}, {"settings"}},
    };
    // Model and observers are new for each row, so a journal holds the entries of one notification
    // and nothing from earlier rows.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        device_browser_model model;
        const auto data_observer = std::make_shared<browser_data_observer>();
        model.set_observer(data_observer);
        chain[i].notify(model);
        const auto filters_observer = std::make_shared<browser_filters_observer>();
        // Replaces the first observer. If that one still listened, the second notify would add to
        // its journal, giving {"data", "data"} for notify_sounds_changed instead of {"data"}.
        model.set_observer(filters_observer);
        chain[i].notify(model);
        // The row index is streamed into the failure message because the lambda in the row has no
        // printable name.
        EXPECT_EQ(data_observer->entries, chain[i].data_observer) << i;
        EXPECT_EQ(filters_observer->entries, chain[i].filters_observer) << i;
    }
}

// Overrides the general slot alone, so notifications about a single record must fall through to
// it. It keeps addresses, not copies, which lets the test check that the very same model was
// passed.
class fluxplay_catch_all : public fluxplay_model::observer {
public:
    void model_changed(const fluxplay_model& model) override { seen.push_back(&model); }
    std::vector<const fluxplay_model*> seen;
};

TEST(FluxplayModelObservers, BothRecordsChangesReachTheCatchAll)
{
    fluxplay_model model;
    // Sent while no observer is set: it must do no harm and must not be delivered later. That is
    // why two entries are expected below after three notifications.
    model.notify_engine_state_changed();
    const auto observer = std::make_shared<fluxplay_catch_all>();
    model.set_observer(observer);
    model.notify_engine_state_changed();
    model.notify_device_owned_viewstate_changed();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(observer->seen, (std::vector<const fluxplay_model*>{&model, &model}));
}

// Copies the properties at each call, because a reference into the model would show just its last
// state by the time the test compares.
class property_observer : public device_properties_model::observer {
public:
    void model_changed(const device_properties_model& model) override { snapshots.push_back(model.get_data()); }
    std::vector<device_properties> snapshots;
};

TEST(DevicePropertiesModel, EachChangeIsAnnouncedWithTheNewProperties)
{
    using vq::odr::protocol::device_property_value;
    const vq::symbol octave("octave");
    const vq::symbol focus("focus");
    device_properties_model model;
    const auto observer = std::make_shared<property_observer>();
    model.set_observer(observer);

    // Setting the same key twice must give two announcements, and the second value replaces the
    // first: the map holds octave = -2, not two entries.
    model.set_property(octave, {std::int32_t{1}});
    model.set_property(octave, {std::int32_t{-2}});
    // set_properties replaces the whole map, so octave is gone from the third snapshot.
    model.set_properties({{focus, {true}}});

    // ASSERT stops the test here on a wrong count; with EXPECT the indexing below could run past
    // the end of the vector.
    ASSERT_EQ(observer->snapshots.size(), 3U);
    EXPECT_EQ(observer->snapshots[0], (device_properties{{octave, {std::int32_t{1}}}}));
    EXPECT_EQ(observer->snapshots[1], (device_properties{{octave, {std::int32_t{-2}}}}));
    EXPECT_EQ(observer->snapshots[2], (device_properties{{focus, {true}}}));
}

// Mocks the six pure virtual slots of the page observer. page_list_offset_changed has an empty
// default body and is left alone.
class parameter_page_observer : public device_parameter_page_model::observer {
public:
    MOCK_METHOD(void, model_changed, (const device_parameter_page_model&), (override));
    MOCK_METHOD(void, device_owned_viewstate_changed, (const parameter_page_device_owned_viewstate&), (override));
    MOCK_METHOD(void, host_owned_viewstate_changed, (const device_parameter_page_model&), (override));
    MOCK_METHOD(void, plugin_data_changed, (const device_parameter_page_model&), (override));
    MOCK_METHOD(void, plugin_data_property_changed,
                (const device_parameter_page_model&, parameter_page_plugin_data_property), (override));
    MOCK_METHOD(void, parameter_value_changed, (const device_parameter_page_model&, vq::odr::parameter_id),
                (override));
};

class mixer_observer : public mixer_viewmodel::observer {
public:
    MOCK_METHOD(void, model_changed, (const mixer_viewmodel&), (override));
    MOCK_METHOD(void, meters_changed, (const mixer_viewmodel&), (override));
    MOCK_METHOD(void, track_property_changed, (const mixer_viewmodel&, std::int32_t, track_info_property),
                (override));
};

// Both slots take the host-owned record and not the model around it.
class instance_observer : public vq::odr::pmx::instance::instance_client_state::observer {
public:
    using state = vq::odr::pmx::instance::host_owned_instance_client_state_data;
    MOCK_METHOD(void, host_owned_instance_client_state_changed, (const state&), (override));
    MOCK_METHOD(void, unassigned_notification_b, (const state&), (override));
};

class keyglow_observer : public vq::odr::pmx::client_keyglow_model::observer {
public:
    MOCK_METHOD(void, model_changed, (const vq::odr::pmx::client_keyglow_model&), (override));
};

// Ref compares addresses, so passing an equal copy of a model or record would fail. An EXPECT_CALL
// without a count means exactly one call, and each is set before the notification it waits for.
TEST(ModelObservers, SlotsReceiveTheModelOrTheRecordTheyName)
{
    using ::testing::Ref;
    device_parameter_page_model page;
    const auto page_observer = std::make_shared<parameter_page_observer>();
    page.set_observer(page_observer);
    // The slot gets the view state inside the page's data. get_data returns a reference, so this
    // address is the one the notification must pass.
    EXPECT_CALL(*page_observer, device_owned_viewstate_changed(Ref(page.get_data().device_owned_viewstate)));
    EXPECT_CALL(*page_observer, plugin_data_property_changed(Ref(page), parameter_page_plugin_data_property::name));
    // 300 does not fit in 8 bits: an id cut to one byte would arrive as 44 and miss this
    // expectation.
    EXPECT_CALL(*page_observer, parameter_value_changed(Ref(page), vq::odr::parameter_id(300)));
    page.notify_device_owned_viewstate_changed();
    page.notify_plugin_data_property_changed(parameter_page_plugin_data_property::name);
    page.notify_parameter_value_changed(vq::odr::parameter_id(300));

    mixer_viewmodel mixer;
    const auto mixer_listener = std::make_shared<mixer_observer>();
    mixer.set_observer(mixer_listener);
    EXPECT_CALL(*mixer_listener, track_property_changed(Ref(mixer), 2, track_info_property::solo));
    EXPECT_CALL(*mixer_listener, model_changed(Ref(mixer)));
    mixer.notify_track_property_changed(2, track_info_property::solo);
    // Calls the slot directly instead of going through the model. mixer_observer does not mock
    // tracks_changed, so the inherited body runs and must end in the model_changed expected above.
    mixer_listener->tracks_changed(mixer);

    vq::odr::pmx::instance::instance_client_state instance;
    const auto instance_listener = std::make_shared<instance_observer>();
    instance.set_observer(instance_listener);
    // Here the argument is the record held by the instance, so its address is taken from
    // get_host_owned_state.
    EXPECT_CALL(*instance_listener, host_owned_instance_client_state_changed(Ref(instance.get_host_owned_state())));
    instance.notify_host_owned_state_changed();

    vq::odr::pmx::client_keyglow_model keyglow;
    const auto keyglow_listener = std::make_shared<keyglow_observer>();
    keyglow.set_observer(keyglow_listener);
    EXPECT_CALL(*keyglow_listener, model_changed(Ref(keyglow)));
    keyglow.notify_model_changed();
}

}  // namespace
