/*
 * Answers the play-assist page's questions about the scale engine and the arpeggiator, and carries
 * the page's actions back into the engine model. Reading and writing share one numbering: the
 * count methods tell how many choices a parameter has, the value methods turn a model field into
 * the number of its choice, and the store methods turn such a number back into the field. An
 * action enters through apply, goes to the handler for its alternative, is written to the model
 * and only then announced, so that an observer reading the model finds the new state.
 */
#include "device/play_assist/play_assist_event_controller.hpp"

#include "device/data_tracking/focus_changed_event.hpp"
#include "base/util/overloaded.hpp"
#include "engines/scales/scale_selection.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr float hundredth = 0.01F;
// Returned where a field has no place in its list. Real indices start at 0, so a negative number
// can't be mistaken for one.
constexpr std::int32_t invalid_value = -1;

// Thrown for a value of the wrong kind; caught before it leaves the handler.
struct wrong_value_kind {};

// Gets the value only when the variant holds exactly this kind, with no conversion: an integer 1
// sent to a switch throws and doesn't count as true. The store methods call this before they write
// a field, so a throw leaves the model unchanged.
template <class Kind>
Kind value_of(const parameter_value& value)
{
    if (const auto* held = std::get_if<Kind>(&value)) {
        return *held;
    }
    throw wrong_value_kind{};
}

// The value as one of an enumeration's `count` values, when it is one.
template <class Enum>
std::optional<Enum> choice(std::int32_t value, std::int32_t count)
{
    if (value < 0 || value >= count) {
        return std::nullopt;
    }
    return static_cast<Enum>(value);
}

template <class Field>
bool fits(std::int64_t value)
{
    return value >= std::numeric_limits<Field>::min() && value <= std::numeric_limits<Field>::max();
}

// Stored only when the value fits the field: never wrapped.
template <class Field>
void store_fitting(Field& field, std::int64_t value)
{
    if (fits<Field>(value)) {
        field = static_cast<Field>(value);
    }
}

// Moves the field by one hundredth whatever the size of the turn: only the sign of direction
// matters, and zero counts as down. The clamp comes after the step, so 0.995 turned up lands on a
// high of 1.0 and not on 1.005.
void step_clamped(float& field, float direction, float low, float high)
{
    field = std::clamp(direction > 0.0F ? field + hundredth : field - hundredth, low, high);
}

bool is_first_main_scale(const scale_selection& scale)
{
    const auto* main = std::get_if<main_scale>(&scale);
    return main != nullptr && static_cast<std::uint32_t>(*main) == 0;
}

// The chord list behind the one type parameter. The lists differ in field and length, so counting,
// reading and storing must all ask chord_kind_of, or an index of one list would land in another.
enum class chord_kind : std::uint8_t { none, chromatic, diatonic, chord_set };

// Which chords the type parameter chooses from.
chord_kind chord_kind_of(const models::scale_model_data& scale)
{
    switch (scale.scale_mode) {
    case models::scale_mode::harmonizer:
        // Main scale 0 gets the chromatic chords and any other selection the diatonic ones, so a
        // change of scale can change what the type parameter chooses from.
        return is_first_main_scale(scale.scale) ? chord_kind::chromatic : chord_kind::diatonic;
    case models::scale_mode::chord_set:
        return chord_kind::chord_set;
    default:
        return chord_kind::none;
    }
}

// An enumerator read from a settings file may lie past any table: such a
// value reads as invalid (negative), never wrapped into range.
template <class Enum>
std::int32_t encoded(Enum value)
{
    // The unsigned 64-bit cast turns a negative enumerator into a huge number, so the one upper
    // check catches it too. A smaller stray number, such as 22 in a list of 22, passes through as
    // it is and has to be refused by comparing it with the count.
    const auto number = static_cast<std::uint64_t>(value);
    return number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
               ? invalid_value
               : static_cast<std::int32_t>(number);
}

// Saturates: 256 becomes 255, where a plain cast would give 0 and pass for the first enumerator.
std::uint8_t narrowed(std::uint32_t value)
{
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(value, std::numeric_limits<std::uint8_t>::max()));
}

}  // namespace

play_assist_event_controller::play_assist_event_controller(
    std::shared_ptr<models::fluxplay_engine_model> engine, std::shared_ptr<models::global_play_assist_model> global,
    std::shared_ptr<abstract_play_assist_device_specific_delegate> delegate,
    std::shared_ptr<abstract_data_tracker> tracker, client_odr_client_name client)
    : abstract_common_play_assist_filter(std::move(global)),
      engine_(std::move(engine)),
      delegate_(std::move(delegate)),
      tracker_(std::move(tracker)),
      client_(client)
{
    // Has to wait for the constructor's body: the quantizers are filled through this class's
    // overrides, which read engine_, and neither the overrides nor the member are ready while the
    // base is being constructed.
    refresh_quantizers();
}

// The result points into the live model and isn't a copy. The bounds check lets arp_value report a
// shortcut past the table as invalid instead of indexing with it.
const models::arpeggiator_shortcut_data* play_assist_event_controller::valid_shortcut() const
{
    const auto& arpeggiator = engine_->data().arpeggiator_model;
    return arpeggiator.current_shortcut < arpeggiator.shortcuts.size()
               ? &arpeggiator.shortcuts[arpeggiator.current_shortcut]
               : nullptr;
}

// The lowest choice for the max key, so that its range starts at the min key and not at 0. With a
// min key of 60, arp_value_count gives 68 choices and the range is 60 to 127.
std::int32_t play_assist_event_controller::max_key_floor() const
{
    return engine_->data().arpeggiator_model.current_shortcut_settings().min_key;
}

std::int32_t play_assist_event_controller::scale_value_count(scale_engine_parameter parameter) const
{
    using enum scale_engine_parameter;
    switch (parameter) {
    case enabled:
        return 2;
    case rootnote_selected:
        return 12;
    case scale_bank_selected:
        return static_cast<std::int32_t>(scale_bank_count);
    case scale_type_selected:
        return static_cast<std::int32_t>(scales_per_bank());
    case key_mapping_selected:
        return 4;
    case scale_mode_selected:
        return 3;
    case type_selected:
        // Depends on the mode and scale held now, so the count can change when either is edited; 0
        // means that the mode has no chord to choose.
        switch (chord_kind_of(engine_->data().scale_model)) {
        case chord_kind::chromatic:
            return 15;
        case chord_kind::diatonic:
            return 7;
        case chord_kind::chord_set:
            return 16;
        default:
            return 0;
        }
    default:
        // The position: automatic at either end and 17 places by hand between them, which makes
        // 19.
        return 19;
    }
}

std::int32_t play_assist_event_controller::arp_value_count(arp_engine_parameter parameter) const
{
    using enum arp_engine_parameter;
    const auto& shortcut = engine_->data().arpeggiator_model.current_shortcut_settings();
    switch (parameter) {
    case enabled:
    case engine_mode:
    case arp_hold_changed:
    case note_repeat_hold_changed:
        return 2;
    case arp_type_selected:
        return 5;
    case arp_rate_selected:
    case note_repeat_rate_selected:
        return 22;
    case arp_swing_change_by:
    case arp_dynamic_change_by:
    case arp_gate_change_by:
    case note_repeat_swing_change_by:
    case note_repeat_gate_change_by:
        return 1;
    case arp_octaves_selected:
    case arp_repeat_selected:
        return 8;
    case arp_retrigger_selected:
    case arp_offset_selected:
        return 17;
    case arp_min_key_change:
        // The min key runs from 0 up to and including the max key, so a max key of 60 gives 61
        // choices.
        return shortcut.max_key + 1;
    case arp_max_key_change:
        return 128 - shortcut.min_key;
    default:
        // Sequence and inversion. For the sequence, 0 is no sequence and 1 to 8 stand for the
        // stored numbers 0 to 7.
        return 9;
    }
}

std::int32_t play_assist_event_controller::scale_value(scale_engine_parameter parameter) const
{
    using enum scale_engine_parameter;
    const auto& scale = engine_->data().scale_model;
    switch (parameter) {
    case enabled:
        return scale.enabled ? 1 : 0;
    case rootnote_selected:
        return encoded(scale.root_note);
    case scale_bank_selected:
        return static_cast<std::int32_t>(scale.scale.index());
    case scale_type_selected:
        return encoded(scale_variant_value(scale.scale));
    case key_mapping_selected:
        return encoded(scale.mapping_mode);
    case scale_mode_selected:
        return encoded(scale.scale_mode);
    case type_selected:
        // Reads the field that belongs to the current kind. The chords of the other kinds stay
        // stored and show again when their mode or scale returns.
        switch (chord_kind_of(scale)) {
        case chord_kind::chromatic:
            return encoded(scale.chromatic_chord);
        case chord_kind::diatonic:
            return encoded(scale.diatonic_chord);
        case chord_kind::chord_set:
            return encoded(scale.chord_set);
        default:
            return 0;
        }
    case position_selected:
        if (scale.auto_position) {
            return scale.position < 0 ? 0 : 18;
        }
        // A position past -9..9 is no value of the list.
        return scale.position >= -9 && scale.position <= 9 ? scale.position + 9 : invalid_value;
    default:
        return invalid_value;
    }
}

std::int32_t play_assist_event_controller::arp_value(arp_engine_parameter parameter) const
{
    using enum arp_engine_parameter;
    const auto& arpeggiator = engine_->data().arpeggiator_model;
    // First the parameters that belong to the arpeggiator as a whole. They are answered before the
    // shortcut is looked up, so they can still be read when current_shortcut lies past the table.
    switch (parameter) {
    case enabled:
        return arpeggiator.enabled ? 1 : 0;
    case engine_mode:
        return encoded(arpeggiator.mode);
    case arp_hold_changed:
    case note_repeat_hold_changed:
        return arpeggiator.hold ? 1 : 0;
    case arp_swing_change_by:
    case arp_dynamic_change_by:
    case arp_gate_change_by:
    case note_repeat_swing_change_by:
    case note_repeat_gate_change_by:
        spdlog::warn("Trying to retrieve current value of an arp float parameter from a function that only returns "
                     "integer values");
        return 0;
    default:
        break;
    }
    const auto* shortcut = valid_shortcut();
    if (shortcut == nullptr) {
        return invalid_value;
    }
    switch (parameter) {
    case arp_type_selected:
        return encoded(shortcut->type);
    case arp_rate_selected:
    case note_repeat_rate_selected:
        return encoded(shortcut->rate);
    case arp_sequence_selected:
        // Shifted up by one because 0 is taken by the empty optional: sequence 0 reads as 1.
        return shortcut->sequence_number ? *shortcut->sequence_number + 1 : 0;
    case arp_octaves_selected:
        return shortcut->octaves - 1;
    case arp_retrigger_selected:
        return shortcut->retrigger;
    case arp_repeat_selected:
        return shortcut->repeat - 1;
    case arp_offset_selected:
        return shortcut->offset + 8;
    case arp_inversion_selected:
        return shortcut->inversion;
    case arp_min_key_change:
        return shortcut->min_key;
    case arp_max_key_change:
        return shortcut->max_key;
    default:
        return invalid_value;
    }
}

std::uint8_t play_assist_event_controller::current_scale_mode() const
{
    return narrowed(static_cast<std::uint32_t>(engine_->data().scale_model.scale_mode));
}

std::uint8_t play_assist_event_controller::view_focus() const
{
    return static_cast<std::uint8_t>(engine_->data().fluxplay_focus);
}

std::uint8_t play_assist_event_controller::current_engine_mode() const
{
    return static_cast<std::uint8_t>(engine_->data().arpeggiator_model.mode);
}

std::uint8_t play_assist_event_controller::arp_page() const
{
    return engine_->data().arpeggiator_model.page;
}

bool play_assist_event_controller::is_shift_pressed() const
{
    return delegate_->shift_held();
}

void play_assist_event_controller::apply(const play_assist_action& action)
{
    std::visit(util::overloaded{[this](const models::fluxplay_device_owned_viewstate& state) { apply_viewstate(state); },
                                [this](const scale_engine_change& change) { apply_scale_change(change); },
                                [this](const arp_engine_change& change) { apply_arp_change(change); },
                                [this](arp_engine_trigger trigger) { apply_trigger(trigger); },
                                [this](const engine_reset& reset) { apply_reset(reset); }},
               action);
}

void play_assist_event_controller::apply_viewstate(const models::fluxplay_device_owned_viewstate& state)
{
    auto& data = engine_->data();
    // Carried over by number, so the two focus enumerations must keep the same numbering.
    const auto focus = static_cast<models::fluxplay_focus_kind>(state.focus);
    // Focus and page are compared separately and each notifies only on a real change, so sending
    // the same view state twice does nothing the second time.
    if (focus != data.fluxplay_focus) {
        data.fluxplay_focus = focus;
        engine_->notify_focus_changed();
        if (tracker_) {
            auto event = make_focus_changed_tracking_event(
                client_, focus == models::fluxplay_focus_kind::scale ? "scale" : "arpeggiator",
                client_.value().view(), std::nullopt);
            tracker_->record_event(event);
        }
    }
    if (state.page != data.arpeggiator_model.page) {
        data.arpeggiator_model.page = state.page;
        engine_->notify_arpeggiator_changed();
    }
}

void play_assist_event_controller::apply_scale_change(const scale_engine_change& change)
{
    try {
        // False skips the notification: a scale number that the bank refuses, or a chord while the
        // mode has none.
        if (store_scale_change(change.parameter, change.value)) {
            engine_->notify_scale_changed();
        }
    } catch (const wrong_value_kind&) {
        spdlog::error("play_assist_event_controller: scale parameter {} refuses a value of kind {}",
                      static_cast<unsigned>(change.parameter), change.value.index());
    }
}

void play_assist_event_controller::apply_arp_change(const arp_engine_change& change)
{
    try {
        store_arp_change(change.parameter, change.value);
        engine_->notify_arpeggiator_changed();
    } catch (const wrong_value_kind&) {
        spdlog::error("play_assist_event_controller: arpeggiator parameter {} refuses a value of kind {}",
                      static_cast<unsigned>(change.parameter), change.value.index());
    }
}

void play_assist_event_controller::apply_trigger(arp_engine_trigger trigger)
{
    auto& arpeggiator = engine_->data().arpeggiator_model;
    // Handled first because the rest of the function takes the trigger's number as a shortcut
    // index.
    if (trigger == arp_engine_trigger::arp_gate_reset_triggered) {
        arpeggiator.current_shortcut_settings().gate = 1.0F;
        engine_->notify_arpeggiator_changed();
        return;
    }
    const auto shortcut = static_cast<std::uint8_t>(trigger);
    if (shortcut >= arpeggiator.shortcuts.size() || shortcut == arpeggiator.current_shortcut) {
        return;
    }
    arpeggiator.current_shortcut = shortcut;
    engine_->notify_arpeggiator_changed();
}

void play_assist_event_controller::apply_reset(const engine_reset& reset)
{
    auto& data = engine_->data();
    if (reset.scale) {
        models::scale_model_data defaults;
        // Copied over before the whole model is replaced, or a reset could also switch the engine
        // on or off.
        defaults.enabled = data.scale_model.enabled;
        defaults.scale = default_scale_selection(0);
        data.scale_model = defaults;
        engine_->notify_scale_changed();
        return;
    }
    const models::arpeggiator_model_data defaults;
    // Replaces the whole table, so each shortcut goes back to its defaults and not just the
    // current one, while current_shortcut keeps its number.
    data.arpeggiator_model.shortcuts = defaults.shortcuts;
    engine_->notify_arpeggiator_changed();
}

bool play_assist_event_controller::store_scale_change(scale_engine_parameter parameter, const parameter_value& value)
{
    auto& scale = engine_->data().scale_model;
    // The one scale parameter that takes a bool. It has to leave before the code below asks for an
    // integer and throws.
    if (parameter == scale_engine_parameter::enabled) {
        scale.enabled = value_of<bool>(value);
        delegate_->refresh_leds();
        return true;
    }
    const std::int32_t number = value_of<std::int32_t>(value);
    using enum scale_engine_parameter;
    switch (parameter) {
    case rootnote_selected:
        if (const auto note = choice<models::root_note>(number, 12)) {
            scale.root_note = *note;
        }
        return true;
    case scale_bank_selected:
        if (number >= 0 && static_cast<std::size_t>(number) < scale_bank_count) {
            // A selection holds bank and scale together, so a new bank starts from its own default
            // scale and the former scale isn't kept.
            scale.scale = default_scale_selection(static_cast<std::size_t>(number));
        }
        return true;
    case scale_type_selected:
        if (const auto chosen = with_scale_value(scale.scale, number)) {
            scale.scale = *chosen;
            return true;
        }
        spdlog::warn("Invalid index: no scale in bank of index {}", number);
        return false;
    case key_mapping_selected:
        if (const auto mode = choice<models::mapping_mode>(number, 4)) {
            scale.mapping_mode = *mode;
        }
        return true;
    case scale_mode_selected:
        if (const auto mode = choice<models::scale_mode>(number, 3)) {
            scale.scale_mode = *mode;
        }
        return true;
    case type_selected:
        // Limit and target field follow the current kind: 10 is stored as a chromatic chord but
        // ignored as a diatonic one.
        switch (chord_kind_of(scale)) {
        case chord_kind::none:
            return false;
        case chord_kind::chromatic:
            if (const auto chord = choice<models::chromatic_chord>(number, 15)) {
                scale.chromatic_chord = *chord;
            }
            return true;
        case chord_kind::diatonic:
            if (const auto chord = choice<models::diatonic_chord>(number, 7)) {
                scale.diatonic_chord = *chord;
            }
            return true;
        case chord_kind::chord_set:
            if (const auto chord = choice<models::chord_set>(number, 16)) {
                scale.chord_set = *chord;
            }
            return true;
        }
        return true;
    default:
        // The position: 1 to 17 are -8 to 8 by hand, beyond them automatic.
        scale.auto_position = number <= 0 || number >= 18;
        scale.position = number <= 0 ? -8 : number >= 18 ? 8 : number - 9;
        return true;
    }
}

void play_assist_event_controller::store_arp_change(arp_engine_parameter parameter, const parameter_value& value)
{
    auto& arpeggiator = engine_->data().arpeggiator_model;
    auto& shortcut = arpeggiator.current_shortcut_settings();
    using enum arp_engine_parameter;
    switch (parameter) {
    case enabled:
        arpeggiator.enabled = value_of<bool>(value);
        delegate_->refresh_leds();
        return;
    case engine_mode:
        if (const auto mode = choice<models::arpeggiator_mode>(value_of<std::int32_t>(value), 2)) {
            arpeggiator.mode = *mode;
        }
        return;
    case arp_type_selected:
        if (const auto type = choice<models::arpeggiator_type>(value_of<std::int32_t>(value), 5)) {
            shortcut.type = *type;
        }
        return;
    case arp_rate_selected:
    case note_repeat_rate_selected:
        if (const auto rate = choice<models::arpeggiator_rate>(value_of<std::int32_t>(value), 22)) {
            shortcut.rate = *rate;
        }
        return;
    case arp_sequence_selected: {
        // Widened before 1 is taken away, as the smallest 32-bit integer would overflow.
        const std::int64_t number = value_of<std::int32_t>(value);
        if (number == 0) {
            shortcut.sequence_number.reset();
        } else if (fits<std::uint8_t>(number - 1)) {
            // 1 becomes sequence 0 and 256 becomes 255; a negative number fails the check and
            // leaves the sequence as it was.
            shortcut.sequence_number = static_cast<std::uint8_t>(number - 1);
        }
        return;
    }
    case arp_swing_change_by:
    case note_repeat_swing_change_by:
        step_clamped(shortcut.swing, value_of<float>(value), 0.0F, 1.0F);
        return;
    case arp_octaves_selected:
        // Undoes the shift in arp_value: index 0 is stored as 1 octave. The sum is made in 64
        // bits, so even the largest 32-bit integer doesn't overflow before the check.
        store_fitting(shortcut.octaves, std::int64_t{value_of<std::int32_t>(value)} + 1);
        return;
    case arp_dynamic_change_by:
        step_clamped(shortcut.dynamic, value_of<float>(value), hundredth, 2.0F);
        return;
    case arp_gate_change_by:
    case note_repeat_gate_change_by:
        step_clamped(shortcut.gate, value_of<float>(value), hundredth, 2.0F);
        return;
    case arp_retrigger_selected:
        store_fitting(shortcut.retrigger, value_of<std::int32_t>(value));
        return;
    case arp_repeat_selected:
        store_fitting(shortcut.repeat, std::int64_t{value_of<std::int32_t>(value)} + 1);
        return;
    case arp_offset_selected:
        // Index 0 is stored as -8, index 8 as 0 and index 16 as 8.
        store_fitting(shortcut.offset, std::int64_t{value_of<std::int32_t>(value)} - 8);
        return;
    case arp_inversion_selected:
        store_fitting(shortcut.inversion, value_of<std::int32_t>(value));
        return;
    case arp_min_key_change:
        store_fitting(shortcut.min_key, value_of<std::int32_t>(value));
        return;
    case arp_max_key_change:
        store_fitting(shortcut.max_key, value_of<std::int32_t>(value));
        return;
    default:
        // Both hold parameters land here and share one flag, so hold set in one engine mode is
        // also on in the other.
        arpeggiator.hold = value_of<bool>(value);
        delegate_->refresh_leds();
        return;
    }
}

}  // namespace vq::odr::renderer
