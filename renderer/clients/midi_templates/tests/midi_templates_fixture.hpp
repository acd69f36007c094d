/*
 * Builds a client on doubles that act at once on the calling thread and record what they are told,
 * so a test can send an action and check its effect on the next line. The fixture's members are
 * the client's collaborators; its constructor fills the settings with two templates, Keys and
 * Bass, and turns device actions into text. A test normally calls open_editor_on first, then sends
 * input through press, push, move and turn, and reads view, active, delegate and the counters.
 */
#pragma once

#include "clients/midi_templates/midi_templates_client.hpp"
#include "device/client_manager/testing/recording_firmware_controller.hpp"
#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/global_state/pmx_joycoder_text_keyboard_model.hpp"
#include "device/pmx_mk3/delegates/testing/recording_led_controller.hpp"
#include "models/midi_mappings/default_midi_template.hpp"
#include "qml/screen/device_display_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A MIDI templates client on a settings model holding one template, with
// recording doubles of its delegate, the display and the firmware.
namespace vq::odr::renderer::testing {

class display_controller final : public AbstractDeviceDisplayController {
public:
    // Runs the change before returning, so the model can be read right after the client's call.
    // Only changes made this way count in posts; withDeviceModel leaves the count alone.
    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override
    {
        ++posts;
        change(model);
    }
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override { use(model); }

    DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "SN-7"), nullptr};
    int posts = 0;
};

class templates_delegate final : public abstract_midi_templates_device_specific_delegate {
public:
    void refresh_leds() override { ++refreshes; }
    bool shift_held() const override { return shift; }
    void set_ring_active(bool active) override { rings.push_back(active); }
    void take_editor_state() override {}

    int refreshes = 0;
    bool shift = false;
    std::vector<bool> rings;
};

class templates_factory final : public stub_delegate_factory {
public:
    std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const override { return leds; }
    std::unique_ptr<abstract_midi_templates_device_specific_delegate> create_midi_templates_delegate(
        std::shared_ptr<const settings_model>, std::shared_ptr<const midi_templates_view_state_model>,
        std::shared_ptr<const text_input_model>) override
    {
        auto made = std::make_unique<templates_delegate>();
        // The pointer is kept before ownership passes to the caller. Every creation overwrites it,
        // so when two clients share the factory it names the delegate made last, and it is valid
        // only while that delegate's owner keeps it.
        delegate = made.get();
        return made;
    }

    std::shared_ptr<recording_led_controller> leds = std::make_shared<recording_led_controller>();
    templates_delegate* delegate = nullptr;
};

class notification_counter final : public odr::pmx::settings::settings_model::observer {
public:
    void model_changed(const odr::pmx::settings::settings_model_data&) override {}
    // Counts changes of the active template alone; model_changed is ignored, so a count of 0 does
    // not mean that nothing else was reported.
    void active_midi_template_changed(const odr::pmx::settings::settings_model_data&) override { ++count; }
    int count = 0;
};

// Page 0 has an empty buttons group and no knob assignments; page 1 is the
// default template's first page.
inline midi_mappings::midi_template editing_template(const std::string& name)
{
    midi_mappings::midi_template result = midi_mappings::make_default_midi_template();
    result.template_name = name;
    // Replaces the whole first page, which drops its default assignments.
    result.pages[0] = midi_mappings::midi_template_page{};
    // Gives the page a buttons group that is present but holds default content; without this the
    // optional would have no value.
    result.pages[0].buttons.emplace();
    return result;
}

class MidiTemplatesClientFixture : public ::testing::Test {
protected:
    MidiTemplatesClientFixture()
    {
        // The members, client included, are already built when this body runs, so the client is
        // constructed before the two templates are in the settings and meets them later, for
        // instance in focus_acquired.
        auto& data = settings->data();
        data.midi_templates = {editing_template("Keys"), editing_template("Bass")};
        data.active_midi_template = "Keys";
        settings->add_observer(notifications);
        client.set_action_callback([this](const device_action& action) { actions.push_back(fmt::format("{}", action)); });
    }

    // Sends the action as to a focused client. Tests of an unfocused one call handle_client_action
    // with false themselves.
    void act(const client_action& action) { client.handle_client_action(action, true); }
    // Sends both halves, as a real button would. A test that must tell the press from the release
    // uses act.
    void press(std::uint8_t button)
    {
        act(client_actions::display_button{true, button});
        act(client_actions::display_button{false, button});
    }
    void push()
    {
        act(client_actions::joycoder_push_event{true});
        act(client_actions::joycoder_push_event{false});
    }
    template <typename Direction>
    void move()
    {
        act(Direction{true});
        act(Direction{false});
    }
    // Whole steps of an encoder: coarse steps are 0.1, fine ones 0.025.
    void turn(std::uint8_t encoder, int steps, bool fine = false)
    {
        // The touch encloses the steps, and these go out one by one: turn(2, -3) sends a touch,
        // three events of -0.1 and the end of the touch, not one event of -0.3. Zero steps leave
        // just the touch.
        act(client_actions::erp_touch_event{encoder, true});
        const float step = fine ? 0.025F : 0.1F;
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
            act(client_actions::erp_event{encoder, steps < 0 ? -step : step});
        }
        act(client_actions::erp_touch_event{encoder, false});
    }
    // Reaches the tab by pressing screen button 2 as often as the tab's number, so the editor has
    // to open on the first tab: keyzones, for example, takes three presses.
    void open_editor_on(midi_template_editor_tab tab)
    {
        client.focus_acquired();
        client.open_editor();
        for (int i = 0; i < static_cast<int>(tab); ++i) {
            press(2);
        }
        // A failed ASSERT leaves this function and not the calling test, which would go on with
        // the counters below uncleared.
        ASSERT_EQ(view().editor_tab, tab);
        // Forgets what opening the editor caused. The delegate's refreshes and the display's posts
        // are not reset, so tests compare those with an earlier value.
        notifications->count = 0;
        actions.clear();
    }
    const midi_templates_view_state_model& view() const { return client.view_state(); }
    // Looks the template up by the active name at each call and gives write access to the
    // settings' own data.
    midi_mappings::midi_template& active() { return settings->data().get_active_midi_template(); }
    templates_delegate& delegate() { return *factory.delegate; }

    // The order of the members matters: Qt's application comes before the objects that use it, and
    // the client comes after the collaborators and the factory its initialiser takes. Destruction
    // runs the other way, so the client goes before them.
    qt_application qt;
    std::shared_ptr<display_controller> display = std::make_shared<display_controller>();
    std::shared_ptr<recording_firmware_controller> firmware = std::make_shared<recording_firmware_controller>();
    std::shared_ptr<odr::pmx::settings::settings_model> settings = std::make_shared<odr::pmx::settings::settings_model>();
    std::shared_ptr<pmx::joycoder_text_keyboard_model> keyboard = std::make_shared<pmx::joycoder_text_keyboard_model>();
    std::shared_ptr<notification_counter> notifications = std::make_shared<notification_counter>();
    templates_factory factory;
    // The last argument in the braces is the accessibility hub, null here; a test that needs one
    // builds another client with it.
    midi_templates_client client{{display, nullptr, firmware, settings, keyboard,
                                  std::make_shared<joycoder_text_keyboard_controller>(keyboard), nullptr, nullptr},
                                 factory};
    std::vector<std::string> actions;
};

}  // namespace vq::odr::renderer::testing
