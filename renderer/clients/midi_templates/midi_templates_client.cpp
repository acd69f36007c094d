/*
 * Routes each action to the text entry, the browser or the editor's current tab, and keeps the
 * page on screen in step. The browser, the tabs and the delegate share one view state object, and
 * a change made here reaches the screen once it is published. Page changes and focus requests
 * leave through perform_action, while a text entry switches pages through an observer. Losing the
 * focus cleans up and remembers the active template, which the next gain of focus compares.
 */
#include "clients/midi_templates/midi_templates_client.hpp"

#include "clients/midi_template_browser/template_navigation_texts.hpp"
#include "clients/midi_templates/midi_template_browser_event_handler.hpp"
#include "clients/utilities/joycoder_focus.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>
#include <variant>

namespace vq::odr::renderer {

namespace device_actions = actions::device_actions;

namespace {

// Runs from the initialiser of textInput_, the second member, so a missing link throws before the
// delegate, the tabs or the controllers are built from it. The tracker, parser and accessibility
// links are not checked.
std::shared_ptr<text_input_model> checked_text_input(const midi_templates_client::links& links)
{
    if (!links.display || !links.firmware || !links.settings || !links.keyboard || !links.keyboard_controller) {
        throw std::invalid_argument(
            "midi_templates_client: needs a display controller, the firmware controller, the settings model and the "
            "on-screen keyboard");
    }
    return std::make_shared<text_input_model>(links.keyboard);
}

}  // namespace

// Holds a plain reference to the client, which is why the client's destructor has to unregister
// it.
class midi_templates_client::entry_observer final : public text_input_observer {
public:
    explicit entry_observer(midi_templates_client& client) : client_(client) {}

    void text_changed(const text_input_model&) override {}
    void text_input_started(const text_input_model&) override
    {
        client_.show_page("text_input");
        client_.delegate_->refresh_leds();
    }
    void text_input_finished(const text_input_model&) override
    {
        client_.show_page(client_.view_->editor_open ? "midi_template_editor" : "midi_template_browser");
        client_.delegate_->refresh_leds();
    }

private:
    midi_templates_client& client_;
};

midi_templates_client::midi_templates_client(links links, pmx::pmx_device_specific_delegate_factory& factory,
                                             const midi_template_browser_maker& make_browser)
    : abstract_midi_templates_client(client_name()),
      settings_(links.settings),
      textInput_(checked_text_input(links)),
      textInputController_(textInput_, std::move(links.keyboard)),
      keyboard_(std::move(links.keyboard_controller)),
      display_(links.display),
      view_(std::make_shared<midi_templates_view_state_model>()),
      accessibility_(links.accessibility),
      delegate_(factory.create_midi_templates_delegate(settings_, view_, textInput_)),
      buttonsAndKnobs_({settings_, display_, view_, delegate_},
                       [this](std::shared_ptr<rename_handler> handler) { start_rename(std::move(handler)); }),
      pedals_({settings_, display_, view_, delegate_}, std::move(links.firmware)),
      touchstripWheels_({settings_, display_, view_, delegate_}),
      keyzones_({settings_, display_, view_, delegate_}),
      general_({settings_, display_, view_, delegate_}),
      entryObserver_(std::make_shared<entry_observer>(*this))
{
    // Built in the body because the browser needs the finished delegate and callbacks into this
    // client. The values are matched by position, so their order must follow the fields of
    // midi_template_browser_links.
    midi_template_browser_links browser{settings_,
                                        textInput_,
                                        view_,
                                        display_,
                                        delegate_,
                                        std::move(links.tracker),
                                        accessibility_,
                                        std::move(links.parser),
                                        [this](const device_action& action) { perform_action(action); },
                                        [this] { open_editor(); }};
    browser_ = make_browser ? make_browser(std::move(browser))
                            : make_midi_template_browser_event_handler(std::move(browser));
    // Later calls use browser_ without a null check, so a maker that returns null is refused here.
    if (!browser_) {
        throw std::invalid_argument("midi_templates_client: the browser maker made no browser");
    }
    // Registered last: when the constructor throws earlier, the destructor does not run and could
    // not remove the observer.
    textInput_->add_observer(entryObserver_);
}

midi_templates_client::~midi_templates_client()
{
    textInput_->remove_observer(entryObserver_.get());
}

client_odr_client_name midi_templates_client::client_name()
{
    static const client_odr_client_name name(vq::symbol("midi_templates"));
    return name;
}

void midi_templates_client::publish()
{
    publish_midi_templates_view_state(*display_, *view_);
}

void midi_templates_client::show_page(std::string_view page)
{
    perform_action(device_actions::set_page{vq::symbol(page)});
}

void midi_templates_client::handle_client_action(const client_action& action, bool focused)
{
    // The keyboard is asked first and the entry's controller only if it declines. An action
    // neither takes goes on below like any other.
    if (textInput_->is_active() &&
        (keyboard_->handle_event(action) || textInputController_.handle_event(action))) {
        delegate_->refresh_leds();
        return;
    }
    if (!focused) {
        return;
    }
    if (const auto* button = std::get_if<client_actions::button_midi_templates>(&action)) {
        if (button->pressed) {
            // A press restarts the visit: it cancels a text entry, closes the editor and returns
            // to the browser page. The release stores the active template's name just before the
            // gain compares it, so the selection and the editor position are kept. Letting the
            // button go is taken without effect.
            focus_released();
            focus_acquired();
        }
        return;
    }
    if (!view_->editor_open) {
        browser_->handle(action);
        return;
    }
    handle_editor_action(action);
}

// Decides whether screen buttons 1, 2 and 8 belong to the tab switcher. A running calibration
// keeps them for the tab, and so does the buttons and knobs tab while Shift is held or its delete
// question shows; on the other tabs Shift makes no difference.
bool midi_templates_client::takes_tab_switch() const
{
    if (view_->calibration_step != 0) {
        return false;
    }
    return view_->editor_tab != midi_template_editor_tab::buttons_and_knobs ||
           (!delegate_->shift_held() && !view_->delete_page_confirmation);
}

void midi_templates_client::handle_editor_action(const client_action& action)
{
    if (const auto* button = std::get_if<client_actions::display_button>(&action);
        button && takes_tab_switch() && switch_tab(*button)) {
        return;
    }
    switch (view_->editor_tab) {
    case midi_template_editor_tab::buttons_and_knobs:
        buttonsAndKnobs_.handle(action);
        return;
    case midi_template_editor_tab::pedals:
        pedals_.handle(action);
        return;
    case midi_template_editor_tab::touchstrip_and_wheels:
        touchstripWheels_.handle(action);
        return;
    case midi_template_editor_tab::keyzones:
        keyzones_.handle(action);
        return;
    case midi_template_editor_tab::general:
        general_.handle(action);
        return;
    }
    spdlog::warn("Unknown midi template editor tab {}", static_cast<unsigned>(view_->editor_tab));
}

bool midi_templates_client::switch_tab(const client_actions::display_button& button)
{
    // The release is taken too, so the tab never sees half of a press.
    if (button.button == 8) {
        delegate_->refresh_leds();
        if (button.pressed) {
            static const client_odr_client_name standalone_midi(vq::symbol("standalone_midi"));
            perform_action(device_actions::request_focus{standalone_midi});
        }
        return true;
    }
    if (button.button != 1 && button.button != 2) {
        return false;
    }
    const int tab = static_cast<int>(view_->editor_tab);
    // The tabs do not wrap: button 1 on buttons_and_knobs gives a value below the first tab, the
    // range check rejects it, and the press is still taken. This relies on the enum running
    // without gaps from buttons_and_knobs to general.
    const int next = button.button == 1 ? tab - 1 : tab + 1;
    if (button.pressed && next >= static_cast<int>(midi_template_editor_tab::buttons_and_knobs) &&
        next <= static_cast<int>(midi_template_editor_tab::general)) {
        view_->editor_tab = static_cast<midi_template_editor_tab>(next);
        publish();
    }
    delegate_->refresh_leds();
    return true;
}

void midi_templates_client::open_editor()
{
    // Set before the page is shown, since action routing and the return from a text entry both
    // read it. The tab is left as it was.
    view_->editor_open = true;
    publish();
    show_page("midi_template_editor");
    delegate_->refresh_leds();
}

void midi_templates_client::start_rename(std::shared_ptr<rename_handler> handler)
{
    textInput_->begin(std::move(handler));
}

bool midi_templates_client::handle_unfocused_action(const client_action& action)
{
    // An empty result means the action was not about the joycoder focus. A result of false still
    // counts as taken: it turns the ring off and returns true.
    const auto held = follow_joycoder_focus(action, joycoderSecondaryFocus_);
    if (held) {
        delegate_->set_ring_active(*held);
    }
    return held.has_value();
}

void midi_templates_client::publish_text_input(bool shown)
{
    static const vq::symbol model_name("text_input");
    // Hiding sends an empty model under the same name, which replaces the one sent before.
    perform_action(device_actions::set_odr_model{
        model_name, shown ? device_actions::odr_model(textInput_) : device_actions::odr_model()});
}

void midi_templates_client::focus_acquired()
{
    publish_text_input(true);
    show_page("midi_template_browser");
    focused_ = true;
    const auto& settings = settings_->get_data();
    // True when the active template changed while the client was away. The selection then moves to
    // the active template, or to row 0 when none is found, and the editor position starts over.
    if (settings.active_midi_template != lastSeenTemplate_) {
        view_->selected_template = static_cast<std::int32_t>(settings.get_active_midi_template_index().value_or(0));
        reset_editor_position(*view_);
        publish();
    }
    delegate_->refresh_leds();
    if (accessibility_) {
        update_template_navigation_texts(settings, *accessibility_);
    }
}

void midi_templates_client::focus_released()
{
    publish_text_input(false);
    if (textInput_->is_active()) {
        textInput_->cancel();
    }
    if (view_->editor_open) {
        view_->editor_open = false;
        publish();
    }
    focused_ = false;
    lastSeenTemplate_ = settings_->get_data().active_midi_template;
    browser_->drop_pending_state();
    // Only these two tabs are told of the lost focus; a tab that begins to hold pending state
    // needs its own call here.
    buttonsAndKnobs_.focus_released();
    pedals_.focus_released();
    if (accessibility_) {
        reset_template_navigation_texts(*accessibility_);
    }
}

void midi_templates_client::set_agent_connected(bool connected)
{
    view_->agent_connected = connected;
    if (!connected) {
        // Cleared before publishing, so the lost agent and the end of the export mode reach the
        // screen in one update.
        view_->export_mode = false;
    }
    publish();
    // Without the focus the lights are left alone; focus_acquired refreshes them on return.
    if (focused_) {
        delegate_->refresh_leds();
    }
}

void midi_templates_client::handle_midi_template_transfer_response(const protocol::midi_template_transfer_event& event)
{
    // Passed on whether or not the client has the focus, as an answer can arrive after the user
    // has left the page.
    browser_->handle_midi_template_transfer_response(event);
}

}  // namespace vq::odr::renderer
