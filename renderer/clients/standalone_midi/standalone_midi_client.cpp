/*
 * Turns the active MIDI template into pages of knobs and buttons and keeps them in step with
 * incoming MIDI. Loading a template fills the shared page model, builds lookup lists from
 * controller, note and program numbers to controls, and paints the controls from a per-channel
 * mirror of received values. A handled packet is written to the mirror first and then to the
 * controls its list names. Focus does not affect that path; it decides whether client actions are
 * obeyed and whether MIDI or a new template refreshes the button lights.
 */
#include "clients/standalone_midi/standalone_midi_client.hpp"

#include "clients/midi_template_browser/template_navigation_texts.hpp"
#include "device/actions/device_action.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <variant>

namespace vq::odr::renderer::pmx {
namespace {

namespace device_actions = actions::device_actions;
using midi_mappings::knob_display_mode;

vq::symbol midi_parameter()
{
    static const vq::symbol name("midi_parameter");
    return name;
}

// The value a knob shows before anything was received for it.
std::uint8_t rest_value(knob_display_mode mode)
{
    switch (mode) {
    case knob_display_mode::unipolar_int:
    case knob_display_mode::unipolar_percent:
        return 0;
    case knob_display_mode::gm_volume_db:
        return 127;
    // The bipolar modes leave the switch and rest at 64, the middle of 0 to 127. There is no
    // default case, so a compiler that checks enum switches can point out a new mode.
    case knob_display_mode::bipolar_int:
    case knob_display_mode::bipolar_percent:
    case knob_display_mode::bipolar_percent_50:
        break;
    }
    return 64;
}

// The meaning of off depends on the behaviour, because button_entry_of also stores a trigger's
// value and an increment's step in that field.
bool button_lit(const midi::button_entry& button, std::uint8_t value)
{
    const int off = button.off;
    const int on = button.on;
    switch (button.behaviour) {
    case midi::button_behaviour_kind::toggle:
    case midi::button_behaviour_kind::gate:
        // The threshold lies halfway between off and on, rounded up. With off 0 and on 127 it is 0
        // + 128 / 2 = 64, so 63 is dark and 64 is lit.
        if (off < on) {
            return value >= off + (on - off + 1) / 2;
        }
        // An inverted range lights below the midpoint: with off 127 and on 0 the limit is 127 - 64
        // = 63, so 62 is lit and 63 is dark.
        if (off > on) {
            return value < off - (off - on + 1) / 2;
        }
        return value > off;
    case midi::button_behaviour_kind::trigger:
        return value == off;
    case midi::button_behaviour_kind::increment:
        return value > off;
    }
    return false;
}

// Flattens the behaviour variant into the plain fields that button_lit reads. Each branch replaces
// the whole entry, so it has to pass the label back in. The light itself is set later, by
// apply_mirror.
midi::button_entry button_entry_of(const midi_mappings::midi_template_button& button)
{
    midi::button_entry entry{button.label};
    std::visit(
        [&entry](const auto& behaviour) {
            using behaviour_type = std::decay_t<decltype(behaviour)>;
            if constexpr (std::is_same_v<behaviour_type, midi_mappings::toggle>) {
                entry = {entry.label, 0, behaviour.off, behaviour.on, midi::button_behaviour_kind::toggle};
            } else if constexpr (std::is_same_v<behaviour_type, midi_mappings::gate>) {
                entry = {entry.label, 0, behaviour.off, behaviour.on, midi::button_behaviour_kind::gate};
            } else if constexpr (std::is_same_v<behaviour_type, midi_mappings::trigger>) {
                entry = {entry.label, 0, behaviour.value, 0, midi::button_behaviour_kind::trigger};
            } else {
                entry = {entry.label, 0, static_cast<std::uint8_t>(behaviour.step), 0,
                         midi::button_behaviour_kind::increment};
            }
        },
        button.mapping.behaviour);
    return entry;
}

midi::knob_entry knob_entry_of(const midi_mappings::midi_template_knob& knob)
{
    midi::knob_entry entry{knob.label, 0, 0, midi::knob_behaviour_kind::absolute, knob.display_mode};
    if (const auto* relative = std::get_if<midi_mappings::relative>(&knob.mapping.behaviour)) {
        entry.step = relative->step;
        entry.behaviour = midi::knob_behaviour_kind::relative;
    } else if (const auto* offset = std::get_if<midi_mappings::relative_offset>(&knob.mapping.behaviour)) {
        entry.step = offset->step;
        entry.behaviour = midi::knob_behaviour_kind::relative_offset;
    }
    return entry;
}

// Group 4 carries the controls' own relative output.
constexpr std::uint8_t relative_group = 4;

// On the controls' own group a relative knob receives a movement, which is divided by the step and
// added to the current value. Any other group, and any absolute knob, delivers the position
// itself. A step of 0 would divide by zero, so it returns early.
std::uint8_t knob_value(const midi::knob_entry& knob, std::uint8_t value, std::uint8_t group)
{
    if (group != relative_group || knob.behaviour == midi::knob_behaviour_kind::absolute) {
        return value;
    }
    if (knob.step == 0) {
        return knob.value;
    }
    // relative reads the seven bits as two's complement, so 127 is -1 and 65 is -63;
    // relative_offset counts from 64, so 60 is -4.
    const int delta = knob.behaviour == midi::knob_behaviour_kind::relative ? (value > 63 ? value - 128 : value)
                                                                              : value - 64;
    // The division truncates towards zero, so a movement smaller than the step is lost: -1 / 2
    // adds 0, while 102 with -63 / 2 gives 102 - 31 = 71.
    return static_cast<std::uint8_t>(std::clamp(knob.value + delta / knob.step, 0, 127));
}

}  // namespace

// A missing firmware controller, settings model or delegate throws; accessibility may be null, and
// then no navigation texts are updated. ledPage_ is declared before delegate_, so it exists when
// the factory receives it. The factory is given settings_ because the parameter has been moved
// from by then.
standalone_midi_client::standalone_midi_client(std::shared_ptr<AbstractFirmwareController> firmware,
                                               std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                               std::shared_ptr<accessibility_hub> accessibility,
                                               pmx_device_specific_delegate_factory& factory)
    : odr_client(client_name(), factory),
      firmware_(firmware ? std::move(firmware)
                         : throw std::invalid_argument("standalone_midi_client: needs the firmware controller")),
      settings_(settings ? std::move(settings)
                         : throw std::invalid_argument("standalone_midi_client: needs the settings model")),
      accessibility_(std::move(accessibility)),
      delegate_(factory.create_standalone_midi_delegate(ledPage_, settings_))
{
    if (!delegate_) {
        throw std::invalid_argument("standalone_midi_client: needs a delegate");
    }
    delegate_->enable_page_leds();
}

client_odr_client_name standalone_midi_client::client_name()
{
    static const client_odr_client_name name(vq::symbol("standalone_midi"));
    return name;
}

// The page and preset buttons refresh the lights on press and release alike, but change the page
// or template on the press alone. Actions without a branch here have no effect.
void standalone_midi_client::handle_client_action(const client_action& action, bool focused)
{
    if (!focused) {
        return;
    }
    std::visit(
        [this](const auto& event) {
            using event_type = std::decay_t<decltype(event)>;
            if constexpr (std::is_same_v<event_type, client_actions::display_button>) {
                refresh_leds();
            } else if constexpr (std::is_same_v<event_type, client_actions::button_page_left> ||
                                 std::is_same_v<event_type, client_actions::button_page_right>) {
                refresh_leds();
                if (event.pressed) {
                    change_page(std::is_same_v<event_type, client_actions::button_page_left> ? -1 : 1);
                }
            } else if constexpr (std::is_same_v<event_type, client_actions::button_preset_previous> ||
                                 std::is_same_v<event_type, client_actions::button_preset_next>) {
                refresh_leds();
                if (event.pressed) {
                    step_template(std::is_same_v<event_type, client_actions::button_preset_previous> ? -1 : 1);
                }
            }
        },
        action);
}

// Moves without wrapping. The sum is an int, so going left from page 0 gives -1 and is refused
// instead of becoming 255. With page_count 0 every move is refused.
void standalone_midi_client::change_page(int step)
{
    const int page = pages_->current_page + step;
    if (page < 0 || page >= pages_->page_count) {
        return;
    }
    pages_->current_page = static_cast<std::uint8_t>(page);
    pages_->notify_page_changed();
    firmware_->setCurrentMIDIPage(pages_->current_page);
    refresh_leds();
}

// Selects the neighbouring template by writing its name to the settings and announcing the change.
// The pages are not rebuilt here; that takes a call of
// update_parameter_pages_from_active_template. Without an active template, or past either end of
// the list, nothing changes.
void standalone_midi_client::step_template(int step)
{
    auto& settings = settings_->data();
    const auto active = settings.get_active_midi_template_index();
    if (!active) {
        return;
    }
    const auto target = static_cast<std::int64_t>(*active) + step;
    if (target < 0 || target >= static_cast<std::int64_t>(settings.midi_templates.size())) {
        return;
    }
    settings.active_midi_template = settings.midi_templates[static_cast<std::size_t>(target)].template_name;
    settings_->notify_active_midi_template_changed();
    refresh_preset_texts();
}

// The delegate is called last because ledPage_ is what it shows. Clearing the buttons first keeps
// the previous page's lights from staying on.
void standalone_midi_client::refresh_leds()
{
    ledPage_.page_index = pages_->current_page;
    ledPage_.page_count = pages_->page_count;
    ledPage_.buttons = {};
    // current_page can lie beyond the count, since a template without pages leaves it as it was;
    // all buttons then stay unassigned.
    if (pages_->current_page < pages_->page_count) {
        const auto& page = pages_->pages[pages_->current_page];
        for (std::size_t k = 0; k < page.buttons.size(); ++k) {
            if (page.buttons[k]) {
                ledPage_.buttons[k] = {true, page.buttons[k]->state != 0};
            }
        }
    }
    delegate_->refresh_leds();
}

void standalone_midi_client::refresh_preset_texts()
{
    if (accessibility_) {
        update_template_navigation_texts(settings_->get_data(), *accessibility_);
    }
}

// The page gets its model before it is shown. The explicit refresh brings the lights up to date
// with whatever changed while unfocused, when MIDI updated the model but not the lights.
void standalone_midi_client::focus_acquired()
{
    focused_ = true;
    perform_action(device_actions::set_odr_model{midi_parameter(), pages_});
    perform_action(device_actions::set_page{midi_parameter()});
    refresh_leds();
    firmware_->setStandaloneMIDIEnabled(true);
    refresh_preset_texts();
}

void standalone_midi_client::focus_released()
{
    firmware_->setStandaloneMIDIEnabled(false);
    focused_ = false;
    if (accessibility_) {
        reset_template_navigation_texts(*accessibility_);
    }
}

// Gives each controller or program used by a knob its rest value, unless something was already
// received for it; that exception lets received values survive a template change. If two knobs
// share a channel and number, the later one decides for both.
void standalone_midi_client::seed_mirror(const midi_mappings::midi_template& active)
{
    for (const auto& page : active.pages) {
        for (const auto& knob : page.knobs) {
            if (!knob) {
                continue;
            }
            const std::uint8_t rest = rest_value(knob->display_mode);
            if (const auto* cc = std::get_if<midi_mappings::cc>(&knob->mapping.assignment)) {
                const std::uint8_t channel = cc->midi_channel & 0x0F;
                const std::uint8_t number = cc->midi_cc_number & 0x7F;
                if (!receivedControllers_[channel][number]) {
                    mirror_.channels[channel].controllers[number] = rest;
                }
            } else if (const auto* program = std::get_if<midi_mappings::program_change>(&knob->mapping.assignment)) {
                const std::uint8_t channel = program->midi_channel & 0x0F;
                if (!receivedProgram_[channel]) {
                    mirror_.channels[channel].program = rest;
                }
            }
        }
    }
}

// Builds the lookup from a MIDI number to the controls assigned to it, on all pages and not just
// the current one. Old routes are cleared first, since they could name controls the new template
// lacks. A number can have several routes, so each carries its channel for comparison on arrival.
void standalone_midi_client::rebuild_routes(const midi_mappings::midi_template& active)
{
    for (auto& routes : controllerRoutes_) {
        routes.clear();
    }
    for (auto& routes : noteRoutes_) {
        routes.clear();
    }
    programRoutes_.clear();
    for (std::size_t p = 0; p < active.pages.size(); ++p) {
        const auto& page = active.pages[p];
        const auto page_index = static_cast<std::uint8_t>(p);
        for (std::size_t k = 0; k < page.knobs.size(); ++k) {
            if (!page.knobs[k]) {
                continue;
            }
            const auto index = static_cast<std::uint8_t>(k);
            std::visit(
                [&](const auto& assignment) {
                    const route target{page_index, static_cast<std::uint8_t>(assignment.midi_channel & 0x0F),
                                       control_kind::knob, index};
                    if constexpr (std::is_same_v<std::decay_t<decltype(assignment)>, midi_mappings::cc>) {
                        controllerRoutes_[assignment.midi_cc_number & 0x7F].push_back(target);
                    } else {
                        programRoutes_.push_back(target);
                    }
                },
                page.knobs[k]->mapping.assignment);
        }
        if (!page.buttons) {
            continue;
        }
        for (std::size_t k = 0; k < page.buttons->size(); ++k) {
            const auto& button = (*page.buttons)[k];
            if (!button) {
                continue;
            }
            const auto index = static_cast<std::uint8_t>(k);
            std::visit(
                [&](const auto& assignment) {
                    const route target{page_index, static_cast<std::uint8_t>(assignment.midi_channel & 0x0F),
                                       control_kind::button, index};
                    using assignment_type = std::decay_t<decltype(assignment)>;
                    if constexpr (std::is_same_v<assignment_type, midi_mappings::cc>) {
                        controllerRoutes_[assignment.midi_cc_number & 0x7F].push_back(target);
                    } else if constexpr (std::is_same_v<assignment_type, midi_mappings::program_change>) {
                        programRoutes_.push_back(target);
                    } else {
                        // Only buttons get note routes, which is why readers of noteRoutes_ go
                        // straight to the page's buttons without checking the kind.
                        noteRoutes_[assignment.pitch & 0x7F].push_back(target);
                    }
                },
                button->mapping.assignment);
        }
    }
}

// The route must belong to the template now in pages_: at() and value() throw for a page or
// control that is not there. Loading a template passes notify as false, because one notice for the
// whole model follows.
void standalone_midi_client::apply_value(const route& target, std::uint8_t value, std::uint8_t group, bool notify)
{
    auto& page = pages_->pages.at(target.page);
    if (target.kind == control_kind::button) {
        auto& button = page.buttons.at(target.index).value();
        button.state = button_lit(button, value) ? 1 : 0;
        if (notify) {
            pages_->notify_button_changed(target.page, target.index);
        }
        return;
    }
    auto& knob = page.knobs.at(target.index).value();
    knob.value = knob_value(knob, value, group);
    if (notify) {
        pages_->notify_knob_changed(target.page, target.index);
    }
}

void standalone_midi_client::apply_mirror()
{
    for (std::uint8_t number = 0; number < 128; ++number) {
        for (const route& target : controllerRoutes_[number]) {
            apply_value(target, mirror_.channels[target.channel].controllers[number], 0, false);
        }
    }
    for (std::uint8_t number = 0; number < 128; ++number) {
        for (const route& target : noteRoutes_[number]) {
            // A note is simply on or off here, so the button's behaviour and its off and on values
            // play no part.
            pages_->pages.at(target.page).buttons.at(target.index).value().state =
                mirror_.channels[target.channel].notes[number] != 0 ? 1 : 0;
        }
    }
    for (const route& target : programRoutes_) {
        apply_value(target, mirror_.channels[target.channel].program, 0, false);
    }
}

// The order matters: the mirror is seeded, and pages and routes are replaced, before apply_mirror
// looks controls up through them. Notifications resume only when all of these agree.
void standalone_midi_client::update_parameter_pages_from_active_template(const midi_mappings::midi_template& active)
{
    midi::parameter_pages_model& model = *pages_;
    model.suspend_notifications(true);
    seed_mirror(active);
    model.template_name = active.template_name;
    model.image_data = active.image_data;
    model.hide_template_name = active.hide_template_name;
    model.page_count = static_cast<std::uint8_t>(active.pages.size());
    // Runs over all the model's pages, not just the template's, so that pages left from a longer
    // template are emptied.
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        midi::parameter_page shown;
        if (p < active.pages.size()) {
            const auto& page = active.pages[p];
            for (std::size_t k = 0; k < page.knobs.size(); ++k) {
                if (page.knobs[k]) {
                    shown.knobs[k] = knob_entry_of(*page.knobs[k]);
                }
            }
            if (page.buttons) {
                for (std::size_t k = 0; k < page.buttons->size(); ++k) {
                    if ((*page.buttons)[k]) {
                        shown.buttons[k] = button_entry_of(*(*page.buttons)[k]);
                    }
                }
            }
        }
        model.pages[p] = std::move(shown);
    }
    rebuild_routes(active);
    // A shorter template pulls the current page back: page 2 of three becomes page 1 when the new
    // template has two. Without pages there is no last page, so current_page stays and the
    // coprocessor is not told.
    if (model.page_count != 0 && model.current_page >= model.page_count) {
        model.current_page = static_cast<std::uint8_t>(model.page_count - 1);
        firmware_->setCurrentMIDIPage(model.current_page);
    }
    apply_mirror();
    model.suspend_notifications(false);
    model.notify_model_changed();
    if (focused_) {
        refresh_leds();
    }
}

// Records the value even if no control uses it, so that a template loaded later can show it.
// Channel and number index the arrays unchecked and must be below 16 and 128, which the masks in
// handle_midi_input ensure.
void standalone_midi_client::control_change(std::uint8_t group, std::uint8_t channel, std::uint8_t number,
                                            std::uint8_t value)
{
    receivedControllers_[channel][number] = true;
    mirror_.channels[channel].controllers[number] = value;
    bool lights = false;
    for (const route& target : controllerRoutes_[number]) {
        if (target.channel == channel) {
            apply_value(target, value, group, true);
            lights = lights || target.kind == control_kind::button;
        }
    }
    if (lights && focused_) {
        refresh_leds();
    }
}

// Programs share one route list because the program is the value, not the address: a trigger
// button with value 5 is lit by program 5 and darkened by program 6.
void standalone_midi_client::program_change(std::uint8_t group, std::uint8_t channel, std::uint8_t program)
{
    receivedProgram_[channel] = true;
    mirror_.channels[channel].program = program;
    bool lights = false;
    for (const route& target : programRoutes_) {
        if (target.channel == channel) {
            apply_value(target, program, group, true);
            lights = lights || target.kind == control_kind::button;
        }
    }
    if (lights && focused_) {
        refresh_leds();
    }
}

// Notes need no received flag, since seed_mirror gives them no rest value.
void standalone_midi_client::note(std::uint8_t channel, std::uint8_t number, bool on)
{
    mirror_.channels[channel].notes[number] = on ? 1 : 0;
    bool lights = false;
    for (const route& target : noteRoutes_[number]) {
        if (target.channel == channel) {
            pages_->pages.at(target.page).buttons.at(target.index).value().state = on ? 1 : 0;
            pages_->notify_button_changed(target.page, target.index);
            lights = true;
        }
    }
    if (lights && focused_) {
        refresh_leds();
    }
}

void standalone_midi_client::handle_midi_input(const ::midi::universal_packet& packet)
{
    const std::uint8_t type = packet.message_type();
    // In other message types these bits mean something else, so such packets are dropped before
    // decoding.
    if (type != ::midi::message_type_midi1_channel_voice && type != ::midi::message_type_midi2_channel_voice) {
        return;
    }
    const bool midi2 = type == ::midi::message_type_midi2_channel_voice;
    const std::uint8_t group = packet.group();
    const std::uint8_t status = packet.status();
    const std::uint8_t channel = status & 0x0F;
    // MIDI 1.0 keeps both data bytes in the first word. MIDI 2.0 has the controller or note number
    // in the same place, but its values are in the second word.
    const auto first = static_cast<std::uint8_t>((packet.words[0] >> 8) & 0x7F);
    const auto second = static_cast<std::uint8_t>(packet.words[0] & 0x7F);
    switch (status >> 4) {
    case 0xB:
        // A 32-bit controller value is cut to its upper seven bits to fit the mirror: 0x40000000
        // >> 25 = 32.
        control_change(group, channel, first, midi2 ? static_cast<std::uint8_t>(packet.words[1] >> 25) : second);
        break;
    case 0xC:
        program_change(group, channel,
                       midi2 ? static_cast<std::uint8_t>((packet.words[1] >> 24) & 0x7F) : first);
        break;
    case 0x9:
        // A MIDI 1.0 note on with velocity 0 means note off, so it darkens the button.
        note(channel, first, midi2 ? (packet.words[1] >> 16) != 0 : second != 0);
        break;
    case 0x8:
        note(channel, first, false);
        break;
    default:
        break;
    }
}

}  // namespace vq::odr::renderer::pmx
