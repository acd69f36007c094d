/*
 * Routes the settings page's events in a fixed order: a running text entry first, then tab
 * navigation, the settings button, and last the handler of the current tab. view_ holds that tab
 * and is shared with the delegate and some of the handlers; switch_tab() also sends it to the
 * display in packed form. The text input model is published while the client has the focus, and an
 * observer on it swaps between the settings and text input pages.
 */
#include "clients/settings/settings_client.hpp"

#include "clients/utilities/joycoder_focus.hpp"
#include "device/actions/client_action_text.hpp"
#include "qml/screen/device_display_model.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace vq::odr::renderer {

namespace device_actions = actions::device_actions;

namespace {

// Publishing and clearing the model must use the same name, so both take it from here.
const vq::symbol& text_input_model_name()
{
    static const vq::symbol name("text_input");
    return name;
}

}  // namespace

// A running entry is shown on the text input page, the settings page again
// once it ends.
class settings_client::settings_text_input_observer final : public text_input_observer {
public:
    // Keeps a plain reference to the client, so it must be off the text input model before the
    // client is gone.
    explicit settings_text_input_observer(settings_client& client) : client_(client) {}

    void text_changed(const text_input_model& /*model*/) override {}
    void text_input_finished(const text_input_model& /*model*/) override { show("settings"); }
    void text_input_started(const text_input_model& /*model*/) override { show("text_input"); }

private:
    void show(const char* page)
    {
        client_.perform_action(device_actions::set_page{vq::symbol(page)});
        client_.delegate_->refresh_leds();
    }

    settings_client& client_;
};

// The keyboard is copied into the text input model and then moved into its controller, so
// textInput_ has to be initialised first. Likewise the delegate needs settings_, view_ and
// textInput_ ready, and the tab handlers need the delegate.
settings_client::settings_client(std::shared_ptr<AbstractDeviceDisplayController> display,
                                 std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                 std::shared_ptr<models::fluxplay_engine_model> engines,
                                 std::shared_ptr<joycoder_text_keyboard_model> keyboard,
                                 std::shared_ptr<joycoder_text_keyboard_controller> keyboard_controller,
                                 pmx::pmx_device_specific_delegate_factory& factory, factory_reset_function reset,
                                 settings_client_hardware_tab_event_handler::reboot_function reboot)
    : odr_client(client_name(), factory),
      settings_(std::move(settings)),
      textInput_(std::make_shared<text_input_model>(keyboard)),
      textInputController_(textInput_, std::move(keyboard)),
      keyboard_(std::move(keyboard_controller)),
      display_(std::move(display)),
      delegate_(factory.create_settings_delegate(settings_, view_, textInput_)),
      textInputObserver_(std::make_shared<settings_text_input_observer>(*this)),
      hardware_(settings_, display_, view_, engines, delegate_, factory.global_state(), std::move(reboot)),
      keybed_(settings_, display_),
      general_(settings_, display_, view_, delegate_, std::move(reset)),
      license_(display_),
      usageData_(settings_)
{
    // Members are tested where the parameters were moved from; engines was only copied, so the
    // parameter itself can still be tested. A throw here comes before the observer is added, which
    // matters because the destructor will not run.
    if (!settings_ || !display_ || !delegate_ || !engines || !keyboard_) {
        throw std::invalid_argument("settings_client: needs the settings model, the engines' model, a display "
                                    "controller, a delegate and the keyboard's controller");
    }
    textInput_->add_observer(textInputObserver_);
}

settings_client::~settings_client()
{
    // The delegate and the published model also share textInput_, so it may outlive the client and
    // must not keep an observer that refers back to it.
    textInput_->remove_observer(textInputObserver_.get());
}

client_odr_client_name settings_client::client_name()
{
    static const client_odr_client_name name(vq::symbol("settings"));
    return name;
}

void settings_client::switch_tab(settings_tab tab)
{
    view_->tab = tab;
    const std::uint32_t packed = pack_settings_view_state(*view_);
    // The lambda captures the packed number by value, so it depends on neither view_ nor the
    // client when it runs.
    display_->updateDeviceModel([packed](DeviceDisplayModel& model) { model.settings()->setViewState(packed); });
    delegate_->refresh_leds();
}

void settings_client::handle_client_action(const client_action& action, bool focused)
{
    if (!focused) {
        return;
    }
    // The controller sees the event only if the keyboard refuses it. What both refuse goes on to
    // the normal handling below, even while the entry is running.
    if (textInput_->is_active() && (keyboard_->handle_event(action) || textInputController_.handle_event(action))) {
        delegate_->refresh_leds();
        return;
    }
    if (handle_tab_navigation(action)) {
        return;
    }
    // The release is consumed too, without effect; otherwise it would fall through to the error
    // log as an unhandled action.
    if (const auto* settings = std::get_if<client_actions::button_settings>(&action)) {
        if (settings->pressed) {
            perform_action(device_actions::release_focus{name()});
        }
        return;
    }
    auto* tab = current_tab();
    if (tab == nullptr) {
        return;
    }
    if (const auto* turn = std::get_if<client_actions::erp_event>(&action)) {
        tab->handle(*turn);
    } else if (const auto* touch = std::get_if<client_actions::erp_touch_event>(&action)) {
        tab->handle_touch(*touch);
    } else if (const auto* button = std::get_if<client_actions::display_button>(&action)) {
        tab->handle_display_button(*button);
    } else if (const auto* left = std::get_if<client_actions::joycoder_left_event>(&action)) {
        tab->handle_joycoder_left(left->pressed);
    } else if (const auto* right = std::get_if<client_actions::joycoder_right_event>(&action)) {
        tab->handle_joycoder_right(right->pressed);
    } else if (const auto* midi = std::get_if<client_actions::button_midi>(&action)) {
        tab->handle_midi_button(midi->pressed);
    } else if (const auto* shift = std::get_if<client_actions::button_shift>(&action)) {
        tab->handle_shift(shift->pressed);
    } else {
        spdlog::error("Unhandled action: {}", client_action_text(action).value_or(std::string()));
    }
}

bool settings_client::handle_tab_navigation(const client_action& action)
{
    const auto* button = std::get_if<client_actions::display_button>(&action);
    // Buttons 1 and 2 are consumed on press and release alike, so the tab handlers never get them;
    // other display buttons go on to the tab.
    if (button == nullptr || (button->button != 1 && button->button != 2)) {
        return false;
    }
    const auto tab = static_cast<int>(view_->tab);
    // Tabs are stepped by their enum value, so those from hardware to license must stay
    // consecutive and in display order. On hardware, button 1 gives a value below the lower bound,
    // so the tab stays and only the lights are refreshed.
    const int next = button->button == 2 ? tab + 1 : tab - 1;
    if (button->pressed && next >= static_cast<int>(settings_tab::hardware) &&
        next <= static_cast<int>(settings_tab::license)) {
        switch_tab(static_cast<settings_tab>(next));
    } else {
        delegate_->refresh_leds();
    }
    return true;
}

abstract_settings_client_tab_event_handler* settings_client::current_tab()
{
    switch (view_->tab) {
    case settings_tab::hardware:
        return &hardware_;
    case settings_tab::keybed:
        return &keybed_;
    case settings_tab::general:
        return &general_;
    case settings_tab::usage_data:
        return &usageData_;
    case settings_tab::license:
        return &license_;
    // This tab has no handler here; the null result makes handle_client_action() drop the event
    // without logging it.
    case settings_tab::access_midi_template:
        break;
    }
    return nullptr;
}

bool settings_client::handle_unfocused_action(const client_action& action)
{
    // An empty result means the event does not concern the joycoder focus and stays unhandled.
    // Otherwise the value sets the ring, and the lights are refreshed only when it is true.
    const auto held = follow_joycoder_focus(action, joycoderSecondaryFocus_);
    if (!held) {
        return false;
    }
    delegate_->set_ring_active(*held);
    if (*held) {
        delegate_->refresh_leds();
    }
    return true;
}

void settings_client::focus_acquired()
{
    // focus_released() sets an empty model under the same name, so the text input is published
    // only while the client is focused.
    perform_action(device_actions::set_odr_model{text_input_model_name(), device_actions::odr_model(textInput_)});
    perform_action(device_actions::set_page{client_name().value()});
    delegate_->refresh_leds();
}

void settings_client::focus_released()
{
    perform_action(device_actions::set_odr_model{text_input_model_name(), device_actions::odr_model()});
    // An entry left active would get the first events at the next focus, ahead of the tabs.
    if (textInput_->is_active()) {
        textInput_->cancel();
    }
}

}  // namespace vq::odr::renderer
