/*
 * Runs the whole renderer application and follows data from the device side to the view models
 * that the screen shows. Most tests fill a model, post set_odr_model and set_page to the
 * application's event loop, and pump Qt events until the view model shows the result. They then
 * change one value on that loop and call the matching notify method, to see a single update
 * arrive. The last test drives the same path with agent messages and reads the result through QML
 * bindings. As the work crosses threads, a check on a new value first waits for a condition.
 */
#include "app/testing/standin_agent.hpp"
#include "app/testing/waiting.hpp"
#include "models/browser/browser_model.hpp"
#include "models/mixer/mixer_viewmodel.hpp"
#include "models/parameters/parameter_page_model.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"

#include <QQmlComponent>
#include <QUrl>
#include <QVariant>
#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The renderer as the stand-in runs it: held and touched controls of the
// coprocessor simulator reach the screen's global view state; the plug-in
// chain, the parameter page, the mixer and the browser of the page shown reach
// their view models; the focused instance's state from an agent and the mixer
// shown reach a QML file in the screen's engine.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;

constexpr unsigned display_button_1 = 20;

// The application and the simulated controls come from the base class. With the empty prepareBoard
// the application starts as on a first boot, which is why the first test can wait for the welcome
// page.
class DisplayParts : public testing::standin_application_test {
protected:
    // A board that has met no agent yet.
    void prepareBoard() override {}
    GlobalViewStateViewModel& state() { return *application->displayRenderer().deviceDisplayModel().globalViewState(); }
};

TEST_F(DisplayParts, TouchedEncoderHeldDisplayButtonAndShiftReachTheGlobalViewState)
{
    // The start-up's page (the welcome page of a first boot) first: every
    // page change hands the global view state the new page's rows.
    ASSERT_TRUE(testing::process_events_until(
        [&] { return application->displayRenderer().deviceDisplayModel().activePage() == Pages::welcome; }));
    // A page with a default and a Shift row, as a page hands them over.
    QObject page;
    auto* normal = new ButtonViewModel(&page);
    auto* shifted = new ButtonViewModel(&page);
    for (int i = 0; i < ButtonViewModel::single_count; ++i) {
        normal->setButtonVisible(i, true);
        shifted->setButtonVisible(i, true);
    }
    // From here the view state points at rows that belong to the local page object, so they must
    // stay alive until the pointer is cleared at the end of the test.
    state().setPageButtonViewModel(new PageButtonViewModel(normal, shifted, &page));

    // The argument is a bit mask: 0x01 touches the encoder that erp0Touched reports, and 0x00
    // further down lets go of it.
    touch(0x01);
    hold({display_button_1});
    // Touch and button are separate inputs, so the wait covers both before the row is checked.
    ASSERT_TRUE(testing::process_events_until(
        [&] { return state().erpTouchStateViewModel()->erp0Touched() && normal->button0()->down(); }));
    EXPECT_EQ(state().buttonViewModel(), normal);
    EXPECT_FALSE(state().shiftPressed());

    // The list is the full set of buttons held, not an addition to it: display button 1 is
    // released as Shift goes down.
    hold({shift_button});
    ASSERT_TRUE(testing::process_events_until([&] { return state().shiftPressed(); }));
    EXPECT_EQ(state().buttonViewModel(), shifted);
    // The default row must not keep a button pressed once the Shift row has taken over, or it
    // would still look pressed when Shift is released.
    EXPECT_FALSE(normal->button0()->down());

    hold({});
    touch(0x00);
    ASSERT_TRUE(testing::process_events_until(
        [&] { return !state().shiftPressed() && !state().erpTouchStateViewModel()->erp0Touched(); }));
    EXPECT_EQ(state().buttonViewModel(), normal);
    // The view state outlives the local page, so it drops the rows before page goes out of scope
    // and takes them with it.
    state().setPageButtonViewModel(nullptr);
}

TEST_F(DisplayParts, ThePluginChainOfThePageShownReachesThePluginChainPage)
{
    auto chain = std::make_shared<models::plugin_chain_model>();
    for (const char* plugin : {"Synth", "Delay"}) {
        models::plugin_chain_entry entry;
        entry.name = plugin;
        entry.can_bypass = true;
        chain->data().plugins.push_back(entry);
    }
    // The index counts from 0, so 1 picks Delay, the last of the two plug-ins.
    chain->data().current_plugin_index = 1;
    // The Event thread gives the chain to the device application and shows
    // the parameter page, as an instance client does.
    pmx_mk3::PMX_MK3& device = application->deviceApplication();
    // The lambda runs later on another thread; its copy of the shared pointer keeps the chain
    // alive until then.
    boost::asio::post(application->eventLoop(), [&device, chain] {
        device.handle_action(actions::device_actions::set_odr_model{vq::symbol("plugin_chain"), chain});
        device.handle_action(actions::device_actions::set_page{vq::symbol("parameter")});
    });
    PluginChainModel& page = *application->displayRenderer().deviceDisplayModel().pluginChain();
    ASSERT_TRUE(testing::process_events_until([&] { return page.currentPluginButton()->text() == "Delay"; }));
    // At index 1 of two there is a plug-in to the left, Synth, and none to the right.
    EXPECT_TRUE(page.currentPluginButton()->leftEnabled());
    EXPECT_FALSE(page.currentPluginButton()->rightEnabled());
    // Follows from can_bypass, which was set on both entries.
    EXPECT_TRUE(page.bypassButton()->enabled());

    // Once the chain has been handed over, it is changed on the event loop, where the device
    // application uses it, and not from the test's thread. Writing to data() only changes a field;
    // the notify call announces it.
    boost::asio::post(application->eventLoop(), [chain] {
        chain->data().current_plugin_index = 0;
        chain->notify_current_plugin_index_changed();
    });
    ASSERT_TRUE(testing::process_events_until([&] { return page.currentPluginButton()->text() == "Synth"; }));
    // Index 0 is the first plug-in, so nothing is left of it.
    EXPECT_FALSE(page.currentPluginButton()->leftEnabled());
}

TEST_F(DisplayParts, TheParameterPageOfThePageShownReachesTheParameterPageModel)
{
    auto parameters = std::make_shared<models::device_parameter_page_model>();
    auto& data = parameters->data();
    data.plugin_data.name = "Synth";
    data.plugin_data.background = protocol::device_asset_id(7);
    // The id 3 ties this value to the layout entry below. The value brings the number and its
    // text, and the label Cutoff comes from the layout alone.
    data.plugin_data.parameters.emplace(parameter_id(3), models::continuous_parameter{{0.25F, "25 %"}, {}});
    data.host_owned_viewstate.vts1_layout =
        models::vts1_layout{{models::layout_section{"Osc", {models::layout_parameter{3, "Cutoff"}}}}};
    pmx_mk3::PMX_MK3& device = application->deviceApplication();
    boost::asio::post(application->eventLoop(), [&device, parameters] {
        device.handle_action(actions::device_actions::set_odr_model{vq::symbol("parameter"), parameters});
        device.handle_action(actions::device_actions::set_page{vq::symbol("parameter")});
    });
    VTSParameterPageModel& page = *application->displayRenderer().deviceDisplayModel().parameterPageModel();
    // The argument is the position on the page, not the parameter id: id 3 is the first parameter
    // of the only section, so it sits at 0. The reference is taken before the model arrives and
    // stays in use while the object's contents change.
    ErpParameter& cutoff = *page.parameters()->parameter(0);
    // The name comes from the plug-in data and the visibility from the layout, so waiting for both
    // avoids checking a half-filled page.
    ASSERT_TRUE(testing::process_events_until([&] { return page.name() == "Synth" && cutoff.visible(); }));
    // The asset id 7 becomes the last part of an image provider URL, which QML can load as an
    // image source.
    EXPECT_EQ(page.background(), QUrl("image://vq_asset/7"));
    EXPECT_EQ(cutoff.name(), "Cutoff");
    EXPECT_EQ(cutoff.valueString(), "25 %");

    // The host moves the parameter: its new value reaches the encoder.
    boost::asio::post(application->eventLoop(), [parameters] {
        // The entry with id 3 exists, so the lookup finds it and adds none. std::get throws if the
        // entry holds another kind of parameter. Number and text are replaced together, so they
        // cannot disagree.
        std::get<models::continuous_parameter>(parameters->data().plugin_data.parameters[parameter_id(3)])
            .parameter_value = {0.5F, "50 %"};
        parameters->notify_parameter_value_changed(parameter_id(3));
    });
    ASSERT_TRUE(testing::process_events_until([&] { return cutoff.valueString() == "50 %"; }));
}

TEST_F(DisplayParts, TheMixerOfThePageShownReachesTheMixerPage)
{
    auto mixer = std::make_shared<models::mixer_viewmodel>();
    models::mixer_track track;
    track.name = "Drums";
    track.type = models::track_type::audio;
    // Two copies of one track; only the second is renamed, which leaves Drums at index 0 and Bass
    // at index 1.
    mixer->data().track_infos = {track, track};
    mixer->data().track_infos[1].name = "Bass";
    pmx_mk3::PMX_MK3& device = application->deviceApplication();
    boost::asio::post(application->eventLoop(), [&device, mixer] {
        device.handle_action(actions::device_actions::set_odr_model{vq::symbol("mixer"), mixer});
        device.handle_action(actions::device_actions::set_page{vq::symbol("mixer")});
    });
    MixerModel& page = *application->displayRenderer().deviceDisplayModel().mixerModel();
    ASSERT_TRUE(testing::process_events_until([&] { return page.channel(1)->name() == "Bass"; }));
    // Checked without a further wait: when the second channel has its name, the first must have
    // its own too.
    EXPECT_EQ(page.channel(0)->name(), "Drums");

    // The host mutes a track: one property reaches its channel.
    boost::asio::post(application->eventLoop(), [mixer] {
        mixer->data().track_infos[0].mute = true;
        // Names the track by index and the property that changed, so the mute has to be written
        // before this call.
        mixer->notify_track_property_changed(0, models::track_info_property::mute);
    });
    ASSERT_TRUE(testing::process_events_until([&] { return page.channel(0)->mute(); }));
}

TEST_F(DisplayParts, TheBrowserOfThePageShownReachesTheBrowserPage)
{
    auto browser = std::make_shared<models::device_browser_model>();
    auto& data = browser->data();
    for (const char* name : {"Grand", "Upright"}) {
        models::device_sound_item sound;
        sound.name = name;
        data.sounds.items.push_back(sound);
    }
    // Index 1 is Upright, the text that the screen model must report as focused.
    data.sounds.selected_index = 1;
    data.filters.brands = {{{"Acme"}}, 0};
    pmx_mk3::PMX_MK3& device = application->deviceApplication();
    boost::asio::post(application->eventLoop(), [&device, browser] {
        device.handle_action(actions::device_actions::set_odr_model{vq::symbol("browser"), browser});
        device.handle_action(actions::device_actions::set_page{vq::symbol("browser")});
    });
    BrowserModel& page = *application->displayRenderer().deviceDisplayModel().browserModel();
    // screenModel() returns a more general type, and focusedItemText needs the cast to
    // ScreenViewModel.
    auto& spoken = *qobject_cast<ScreenViewModel*>(page.screenModel());
    ASSERT_TRUE(testing::process_events_until([&] { return spoken.focusedItemText() == "Upright"; }));
    // The only brand in the filters appears as the value text of the filter bar's first parameter.
    EXPECT_EQ(page.filterBar()->parameter(0)->valueString(), "Acme");
    EXPECT_TRUE(page.defaultRow()->button(7)->enabled());

    // The host renames the selected sound: one row reaches the page.
    boost::asio::post(application->eventLoop(), [browser] {
        browser->data().sounds.items[1].name = "Upright Felt";
        // The argument is the row in sounds.items, here the same row that is selected.
        browser->notify_sound_item_changed(1);
    });
    ASSERT_TRUE(testing::process_events_until([&] { return page.sounds()->soundName(1) == "Upright Felt"; }));
    // A changed row is updated in place: there are still two sounds, not three.
    EXPECT_EQ(page.sounds()->numberOfSounds(), 2);
}

// With an agent on the simulated host-data channel, on a board that has met
// one before (no welcome page keeping the focus).
class DisplayPartsWithAnAgent : public testing::standin_agent_test {
protected:
    // Has to go out before the instance messages. It has the shape of the later ones: the number
    // 2, the message name and an array of arguments.
    void handshake()
    {
        using namespace models::testing;
        send(array({2, "handshake",
                    array({map({{"host_protocol_version", "2.4.0"},
                                {"symbol_registry", array({})},
                                {"agent_version", "agent 5"},
                                {"utc_clock", "2025-03-01T14:05:09+0000"},
                                {"disable_heartbeat_validation", true}})})}));
    }
};

// What a page of the screen binds: the first two mixer channels and the
// focused instance's status line.
constexpr const char* mixer_and_status_qml = R"(
import QtQuick
import TarnCore 1.0

Item {
    required property MixerModel mixer
    required property InstanceClientStateModel instance
    readonly property string tracks: mixer.channel0.name + " " + mixer.channel0.volumeLabel
                                     + (mixer.channel0.mute ? " muted" : "") + ", "
                                     + mixer.channel1.name + " " + mixer.channel1.volumeLabel
    readonly property string selectedTrack: mixer.selectedTrackName
    readonly property string status: instance.trackNumber + " " + instance.trackName + " " + instance.presetName
                                     + " " + instance.bpm + " " + instance.statusMessage
}
)";

TEST_F(DisplayPartsWithAnAgent, TheFocusedInstancesStateAndTheMixerShownReachAQmlFileInTheScreensEngine)
{
    using namespace models::testing;
    constexpr int mixer_page = 1;
    DisplayRenderer& display = application->displayRenderer();
    QQmlComponent component(&display.engine());
    // The text is compiled under a made-up URL, which serves as its base address and names the
    // file in error messages.
    component.setData(mixer_and_status_qml, QUrl(QStringLiteral("qrc:/display_parts_test/MixerAndStatus.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Both properties are marked required in the QML, so they must be given at creation; set
    // afterwards, they would come too late and creation would fail. The caller owns the created
    // object, hence the unique_ptr, which is destroyed before the component.
    const std::unique_ptr<QObject> page(component.createWithInitialProperties(
        {{"mixer", QVariant::fromValue(display.deviceDisplayModel().mixerModel())},
         {"instance", QVariant::fromValue(display.deviceDisplayModel().instanceClientState())}}));
    ASSERT_NE(page, nullptr) << component.errorString().toStdString();
    // Waits until a property of the page reads exactly as the given text. On a timeout it reports
    // the text last shown and lets the test go on, so later steps are still checked.
    const auto shows = [&page](const char* property, const char* text) {
        const bool shown =
            testing::process_events_until([&] { return page->property(property).toString() == text; });
        EXPECT_TRUE(shown) << property << ": " << page->property(property).toString().toStdString();
    };

    handshake();
    // The name Synth given here is the key that the state, focus and page messages below use to
    // address this instance.
    send(array({2, "client_instance_add", array({"Synth", map({{"name", "Synth"}, {"type", "vst3"}})})}));
    send(array({2, "client_instance_set_host_owned_instance_client_state",
                array({"Synth", map({{"current_track_number", 3},
                                     {"current_track_name", "Keys"},
                                     {"current_preset_name", "Grand"},
                                     {"tempo", 120.5},
                                     {"status_message", "Saved"}})})}));
    send(array({2, "client_focus_acquire", array({"Synth"})}));
    // The tempo 120.5 is shown with two decimals and its unit, as 120.50 BPM.
    shows("status", "3 Keys Grand 120.50 BPM Saved");

    // Each new state replaces the old one whole: no track number any more.
    send(array({2, "client_instance_set_host_owned_instance_client_state",
                array({"Synth", map({{"current_track_name", "Bass"}, {"tempo", 90.0}})})}));
    // The missing track number reads -1, and the missing preset name and status message are empty.
    // The separators stay, hence the two spaces after Bass and the one at the end.
    shows("status", "-1 Bass  90.00 BPM ");

    // The mixer that a DAW control client publishes; the agent turns the
    // focused instance to the mixer page, which shows it.
    auto mixer = std::make_shared<models::mixer_viewmodel>();
    models::mixer_track track;
    track.type = models::track_type::audio;
    track.name = "Drums";
    track.volume_label = "-6.0 dB";
    track.mute = true;
    mixer->data().track_infos = {track, track};
    // A reference into the list, so the edits below land in the model itself; it holds as long as
    // the list is not resized.
    auto& bass = mixer->data().track_infos[1];
    bass.name = "Bass";
    bass.volume_label = "0.0 dB";
    bass.mute = false;
    bass.selected = true;
    pmx_mk3::PMX_MK3& device = application->deviceApplication();
    // Unlike in the mixer test above, there is no set_page here: the page change has to come from
    // the agent's message that follows.
    boost::asio::post(application->eventLoop(), [&device, mixer] {
        device.handle_action(actions::device_actions::set_odr_model{vq::symbol("mixer"), mixer});
    });
    send(array({2, "client_page_set", array({"Synth", "mixer"})}));
    // The binding joins name and volume label and adds the word muted for the first channel only,
    // whose mute is true.
    shows("tracks", "Drums -6.0 dB muted, Bass 0.0 dB");
    // Taken from the selected flag, which is set on Bass alone.
    shows("selectedTrack", "Bass");
    EXPECT_TRUE(testing::process_events_until(
        [&] { return display.deviceDisplayModel().activePage() == mixer_page; }));

    // The host unmutes the first track: the binding follows.
    boost::asio::post(application->eventLoop(), [mixer] {
        mixer->data().track_infos[0].mute = false;
        mixer->notify_track_property_changed(0, models::track_info_property::mute);
    });
    // Only the word muted goes; the rest of the line must come out unchanged.
    shows("tracks", "Drums -6.0 dB, Bass 0.0 dB");
}

}  // namespace
}  // namespace vq::odr::renderer
