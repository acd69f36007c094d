/*
 * Drives the device through handle_action and compares, line by line, what its recording parts
 * wrote into one shared event log. The tests publish models under symbol names, switch pages and
 * then notify the models, so a missing, doubled or reordered line tells which observer was
 * attached at that moment. For the page models publishing and showing are separate steps: a new
 * model gets its observer with the next set_page. Key lights, instance states, notification queues
 * and text entries take effect at publication. Warnings and errors go to a second record,
 * captured, which tells a refused action from a silent one.
 */
#include "clients/text_input/text_input_model.hpp"
#include "device/pmx_mk3/tests/device_fixture.hpp"
#include "settings/notifications/notification_model.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace vq::odr::renderer::pmx_mk3::testing {
namespace {

namespace device_actions = actions::device_actions;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using lines = std::vector<std::string>;

// Holds the five page models and the steps that the tests share. The fixture keeps its own pointer
// to them, so a test can still notify a model after the device has let it go.
class DeviceActions : public DeviceFixture {
protected:
    // An odr_model without a value takes the model of that name back. Otherwise the name must be
    // known and the model must be of the kind that belongs to it.
    void publish(std::string_view name, device_actions::odr_model model)
    {
        device->handle_action(device_actions::set_odr_model{vq::symbol(name), std::move(model)});
    }
    void show(std::string_view page) { device->handle_action(device_actions::set_page{vq::symbol(page)}); }

    void publish_all()
    {
        // None of these models gets its page observer here; that waits for show().
        publish("mixer", mixer);
        publish("browser", browser);
        publish("parameter", parameter);
        publish("plugin_chain", pluginChain);
        publish("midi_parameter", parameterPages);
        log.clear();
    }

    // Each model tells its observer, if it has one.
    void notify_every_model()
    {
        // The order here is the order of the lines in the expected logs. The engine and
        // play-assist recorders write a notify line of their own, with or without an observer
        // attached.
        mixer->notify_model_changed();
        browser->notify_data_changed();
        parameter->notify_model_changed();
        pluginChain->notify_model_changed();
        parameterPages->notify_model_changed();
        // The device's settings observer does nothing on this notification, so the tests that use
        // this method expect no settings line.
        settings->notify_usb_midi_2_changed();
        engineModel->notify_model_changed();
        playAssist->notify_model_changed();
    }

    // What the full reaction of the settings observer logs, its two changes
    // of the browser page posted while `shown` is the page.
    lines settings_reaction(const std::string& shown) const
    {
        // No key glow line follows the engine pair, unlike the same reaction outside a page
        // switch: the switch has by then taken the key glow observer off the engine model.
        return {"key glow: colour Blue", "key glow: template " + settings->get_data().active_midi_template,
                "engine: mode 3", "engine: notify", shown, shown};
    }

    std::shared_ptr<models::mixer_viewmodel> mixer = std::make_shared<models::mixer_viewmodel>();
    std::shared_ptr<models::device_browser_model> browser = std::make_shared<models::device_browser_model>();
    std::shared_ptr<models::device_parameter_page_model> parameter =
        std::make_shared<models::device_parameter_page_model>();
    std::shared_ptr<models::plugin_chain_model> pluginChain = std::make_shared<models::plugin_chain_model>();
    std::shared_ptr<pmx::midi::parameter_pages_model> parameterPages =
        std::make_shared<pmx::midi::parameter_pages_model>();
};

// Keeps the order of the parts, so a row of the table reads as detaching, the page's own
// observers, the common observers and the page number.
lines joined(std::initializer_list<lines> parts)
{
    lines all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// One device lives through the whole table, so a row depends on the one before it. The parameter
// row expects "page 2" in its middle because the browser was shown last, and the settings row
// reports "page 4" left by midi_parameter. Moving or adding a row changes the lines of the row
// after it.
TEST_F(DeviceActions, EachPageDetachesEverythingThenAttachesNotifiesAndFlushesItsOwnObservers)
{
    publish_all();
    // These lines open each row whether or not the page before had attached all of the observers,
    // so detaching does not depend on the page being left.
    const lines detach{"engine - fluxplay engine", "engine - settings engine", "engine - key glow observer",
                       "play assist -"};
    // Pages other than the mixer's keep this reduced mixer observer on. The mixer row flushes it
    // once and then goes over to the full one.
    const lines limited{"mixer limited: model_changed", "mixer limited: flush"};
    // The play-assist observer posts to the screen while the page before
    // is still shown.
    const auto engine_pages = [](const std::string& before) {
        // Both engine observers are attached before one notification that reaches them both, so
        // two reactions follow a single "engine: notify". The parameter page attaches the fluxplay
        // engine observer without the key glow one and therefore lacks the last line.
        return lines{"play assist +",  "play assist: notify",           before,
                     "engine + fluxplay engine", "engine + key glow observer", "engine: notify",
                     "fluxplay engine: model_changed", "key glow: engine model"};
    };
    struct page_reaction {
        std::string page;
        lines expected;
    };
    const page_reaction pages[] = {
        {"mixer", joined({detach, {"mixer limited: flush", "mixer: model_changed", "mixer: flush", "page 1"}})},
        {"browser", joined({detach, {"browser: model_changed", "plugin chain: model_changed"}, limited, {"page 2"}})},
        {"parameter",
         joined({detach,
                 {"parameter: model_changed", "parameter: device_owned_viewstate_changed",
                  "parameter: page_list_offset_changed 0 false", "plugin chain: model_changed", "parameter: flush",
                  "play assist +", "play assist: notify", "page 2", "engine + fluxplay engine", "engine: notify", "fluxplay engine: model_changed"},
                 limited, {"page 3"}})},
        {"midi_parameter",
         joined({detach, {"midi parameter: model_changed", "midi parameter: flush"}, limited, {"page 4"}})},
        {"settings", joined({detach, settings_reaction("page 4"),
                             {"settings: model_changed", "engine + settings engine",
                              "engine: notify MIDI configuration", "settings: midi_configuration_changed"},
                             limited, {"page 5"}})},
        {"midi_template_browser",
         joined({detach, settings_reaction("page 5"), {"template browser: model_changed"}, limited, {"page 6"}})},
        {"midi_template_editor",
         joined({detach, settings_reaction("page 6"), {"template editor: model_changed"}, limited, {"page 7"}})},
        {"notification", joined({detach, limited, {"page 8"}})},
        {"fluxplay", joined({detach, engine_pages("page 8"), limited, {"page 10"}})},
        {"tempo_config", joined({detach, engine_pages("page 10"), limited, {"page 11"}})},
        {"text_input", joined({detach, limited, {"page 12"}})},
        // Not switched: a warning and no page.
        {"undefined", joined({detach, limited})},
        {"factorytest", joined({detach, limited})},
    };
    for (const auto& [page, expected] : pages) {
        SCOPED_TRACE(page);
        log.clear();
        show(page);
        EXPECT_THAT(log, ElementsAreArray(expected));
    }
    // The last two names are known to the page table, so they pass the name check, detach and
    // attach like the others, and then end in a warning where a page change would be logged.
    EXPECT_TRUE(captured.contains("warning: PMX_MK3: unhandled page 0"));
    EXPECT_TRUE(captured.contains("warning: PMX_MK3: unhandled page 16777215"));

    // After a page without models only the pages' common observers are left.
    log.clear();
    // The plug-in chain answers although rows such as notification log no first notification for
    // it. The browser, the parameter page and the MIDI parameter pages stay silent.
    notify_every_model();
    EXPECT_THAT(log, ElementsAre("mixer limited: model_changed", "plugin chain: model_changed", "engine: notify",
                                 "play assist: notify"));
}

// The name is looked up before the detach step. A wrong page name therefore leaves the shown page
// working with its observers in place.
TEST_F(DeviceActions, APageOutsideTheTableIsRefusedBeforeAnythingIsDetached)
{
    publish_all();
    show("parameter");
    log.clear();
    show("grid");
    EXPECT_THAT(log, IsEmpty());
    EXPECT_TRUE(captured.contains("error: PMX_MK3::handle_action: unknown page grid"));

    notify_every_model();
    // The closing "page 3" is the play-assist observer posting to the screen, which still shows
    // the parameter page.
    EXPECT_THAT(log, ElementsAre("mixer limited: model_changed", "parameter: model_changed",
                                 "plugin chain: model_changed", "engine: notify", "fluxplay engine: model_changed",
                                 "play assist: notify", "page 3"));
}

TEST_F(DeviceActions, AReplacedModelLosesItsObserverAndTheNewOneWaitsForTheNextPage)
{
    publish_all();
    show("mixer");
    auto replacement = std::make_shared<models::mixer_viewmodel>();
    // Publishing over a model takes the observer off the old one straight away. Neither of the two
    // is heard until the next set_page.
    publish("mixer", replacement);
    log.clear();
    mixer->notify_model_changed();
    replacement->notify_model_changed();
    EXPECT_THAT(log, IsEmpty());

    // Showing the page that is already shown runs the whole switch again, which is what attaches
    // the replacement.
    show("mixer");
    log.clear();
    replacement->notify_model_changed();
    EXPECT_THAT(log, ElementsAre("mixer: model_changed"));

    // The browser's, the parameter pages' and the plug-in chain's go the same way.
    show("browser");
    // Taking a model back detaches it at once as well, with no page switch in between.
    publish("browser", device_actions::odr_model{});
    publish("plugin_chain", device_actions::odr_model{});
    log.clear();
    browser->notify_data_changed();
    pluginChain->notify_model_changed();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(DeviceActions, TheModelTableRefusesUnknownNamesAndModelsOfAnotherKind)
{
    publish_all();
    show("mixer");
    // Three refusals come first: an unknown name and two models under a name of another kind. The
    // three empty models after them are accepted without a message, since taking back needs no
    // kind.
    publish("grid", mixer);
    publish("mixer", browser);
    publish("notification", mixer);
    publish("notification", device_actions::odr_model{});
    publish("midi_parameter", device_actions::odr_model{});
    publish("text_input", device_actions::odr_model{});
    EXPECT_TRUE(captured.contains("error: set_odr_model has unknown model: grid"));
    EXPECT_TRUE(captured.contains("error: set_odr_model: mixer is given a model of another kind"));
    EXPECT_TRUE(captured.contains("error: set_odr_model: notification is given a model of another kind"));
    // The exact count also proves that the empty models logged nothing.
    EXPECT_EQ(captured.lines().size(), 3U + 1U);  // and the trace line of the page

    log.clear();
    // A refused publication leaves the earlier model and its observer as they were.
    mixer->notify_model_changed();
    EXPECT_THAT(log, ElementsAre("mixer: model_changed"));
}

// The queue has no observer: each publication shows its front record.
TEST_F(DeviceActions, ANotificationQueueFillsTheNotificationPageWithItsFrontRecordEachTimeItIsPublished)
{
    // Gives an empty string while no dialog is showing, so a title left over in a hidden dialog
    // does not count.
    const auto shown = [this] {
        QString title;
        displayController->withDeviceModel([&title](DeviceDisplayModel& model) {
            const auto* dialog = qobject_cast<NotificationDialog*>(model.notifications()->dialog());
            title = dialog->showing() ? dialog->title() : QString();
        });
        return title.toStdString();
    };
    auto queue = std::make_shared<notification_model>();
    publish("notification", queue);
    // An empty queue has no front record and brings up no dialog.
    EXPECT_EQ(shown(), "");

    models::global_notification first;
    first.notification.title = "first";
    models::global_notification second = first;
    second.notification.title = "second";
    queue->add(first);
    queue->add(second);
    // The same pointer is published again, because no observer reports the two additions.
    publish("notification", queue);
    EXPECT_EQ(shown(), "first");
    queue->pop_front();
    // A pointer to a const queue is accepted as the same kind of model.
    publish("notification", std::shared_ptr<const notification_model>(queue));
    EXPECT_EQ(shown(), "second");
    // Taking the queue back does not close the dialog: the last record stays on the screen.
    publish("notification", device_actions::odr_model{});
    EXPECT_EQ(shown(), "second");
    EXPECT_FALSE(captured.contains("error"));
}

TEST_F(DeviceActions, KeyLightsAndInstanceStatesReachTheirObserversAtOnceAlsoWhenTakenBack)
{
    auto lights = std::make_shared<odr::pmx::client_keyglow_model>();
    lights->data() = odr::pmx::keyglow::key_lights{{midi_support::midi_note_nr{60}, led_value{4}},
                                                    {midi_support::midi_note_nr{64}, led_value{8}}};
    auto state = std::make_shared<odr::pmx::instance::instance_client_state>();

    // Eight steps give six lines. Publishing, notifying and taking back log one line each, and the
    // notification after taking back logs none, for the lights and for the state alike. No page
    // has to be shown for this.
    publish("keyglow", lights);
    lights->notify_model_changed();
    publish("keyglow", device_actions::odr_model{});
    lights->notify_model_changed();
    publish("instance_client_state", state);
    state->notify_host_owned_state_changed();
    publish("instance_client_state", device_actions::odr_model{});
    state->notify_host_owned_state_changed();
    EXPECT_THAT(log, ElementsAre("key glow: 2 client key lights", "key glow: 2 client key lights",
                                 "key glow: device owned", "instance state: host_owned_instance_client_state_changed",
                                 "instance state: host_owned_instance_client_state_changed",
                                 "instance state: host_owned_instance_client_state_changed"));
}

TEST_F(DeviceActions, OtherActionsAreOnlyLogged)
{
    // The values an action carries are part of its warning. An instance focus request without an
    // instance prints "none", and an action that carries nothing ends after its name.
    device->handle_action(device_actions::request_focus{client->name()});
    device->handle_action(device_actions::release_focus{client->name()});
    device->handle_action(device_actions::follow_genericdaw_focus{"plugin-1"});
    device->handle_action(device_actions::set_plugin_identifier{client->name(), "plugin-1"});
    device->handle_action(device_actions::request_instance_focus{});
    device->handle_action(device_actions::set_tempo{98.5F});
    device->handle_action(device_actions::request_daw_parameter_page{});
    EXPECT_THAT(captured.lines(),
                ElementsAre("warning: PMX_MK3: unhandled device message request_focus standalone_midi",
                            "warning: PMX_MK3: unhandled device message release_focus standalone_midi",
                            "warning: PMX_MK3: unhandled device message follow_genericdaw_focus plugin-1",
                            "warning: PMX_MK3: unhandled device message set_plugin_identifier standalone_midi "
                            "plugin-1",
                            "warning: PMX_MK3: unhandled device message request_instance_focus none",
                            "warning: PMX_MK3: unhandled device message set_tempo 98.5",
                            "warning: PMX_MK3: unhandled device message request_daw_parameter_page"));
    // Neither the recording parts nor the engine output callback may notice these actions.
    EXPECT_THAT(log, IsEmpty());
    EXPECT_THAT(engineOutput, IsEmpty());
}

// Counts what the screen's text input observer hears.
class counting_text_observer final : public text_input_observer {
public:
    // One counter serves all three callbacks, so the test compares totals and does not depend on
    // which callback an edit causes.
    void text_changed(const text_input_model&) override { ++heard; }
    void text_input_finished(const text_input_model&) override { ++heard; }
    void text_input_started(const text_input_model&) override { ++heard; }
    int heard = 0;
};

// Accepts any text and starts with one letter, so clearing the entry has something to remove. The
// test commits nothing, which is why commit can be empty.
class any_text_handler final : public text_input_handler {
public:
    text_input_validation validate(std::string_view) const override { return text_input_validation::accept(); }
    std::string initial_text(std::string_view) const override { return "x"; }
    std::string title() const override { return "Name"; }
    void commit(std::string) override {}
};

TEST_F(DeviceActions, TheScreenWatchesOnlyTheTextEntryLastPublishedAndNoneOnceTheDeviceIsGone)
{
    auto screen = std::make_shared<counting_text_observer>();
    // A copy, so the counting observer goes to the device made below while the fixture's device
    // keeps its recording one.
    display_observers observers = display;
    observers.text_input = screen;
    // This second device is held by a unique_ptr, so the test can end it at a known point.
    auto watching = std::make_unique<PMX_MK3>(displayController, leds, mediator, settings, engineModel, playAssist, hub,
                                              [](bool) {}, PMX_MK3::parts{keyglow, observers, accessibleDisplay, nullptr});
    const auto keyboard = std::make_shared<joycoder_text_keyboard_model>(std::vector<char32_t>{U'a'}, 1);
    const auto first = std::make_shared<text_input_model>(keyboard);
    const auto second = std::make_shared<text_input_model>(keyboard);
    const auto publishText = [&](std::shared_ptr<text_input_model> model) {
        // A null pointer is turned into an empty odr_model, not into one that holds a null
        // pointer, so that it counts as taking the model back.
        watching->handle_action(device_actions::set_odr_model{
            vq::symbol("text_input"), model ? device_actions::odr_model(model) : device_actions::odr_model()});
    };
    // Start and one edit on each entry; the count says which entries the screen hears.
    const auto edit = [&](text_input_model& model) {
        // Starting and clearing a watched entry raise the count by two. It is 2 after the first
        // edit and 4 after the second entry's, as the edit of the replaced entry adds nothing.
        model.begin(std::make_shared<any_text_handler>());
        model.clear();
    };

    publishText(first);
    edit(*first);
    EXPECT_EQ(screen->heard, 2);
    publishText(second);
    edit(*first);
    edit(*second);
    EXPECT_EQ(screen->heard, 4);
    publishText(nullptr);
    edit(*second);
    EXPECT_EQ(screen->heard, 4);

    // Published again so that the device has an entry under observation when it is destroyed. The
    // test still owns the screen observer, so one left attached would go on counting.
    publishText(second);
    watching.reset();
    edit(*second);
    EXPECT_EQ(screen->heard, 4);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3::testing
