#pragma once

#include "models/observers/observer_storage.hpp"
#include "models/settings/settings_model_data.hpp"

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace vq::odr::pmx::settings {

// The device settings in use, with everyone who follows them: the device
// application, the client manager, the display observers and the settings
// saver. Event thread only.
class settings_model {
public:
    // Every notification but model_changed forwards to model_changed unless
    // overridden, so an observer that implements only model_changed hears
    // every change.
    class observer {
    public:
        virtual ~observer() = default;
        // The whole record was replaced, or a setting without a notification
        // of its own changed.
        virtual void model_changed(const settings_model_data& settings) = 0;
        // LED or display brightness.
        virtual void brightness_changed(const settings_model_data& settings) { model_changed(settings); }
        virtual void global_led_color_changed(const settings_model_data& settings) { model_changed(settings); }
        // Never raised; kept so that observers of the full interface compile.
        virtual void unassigned_notification(const settings_model_data& settings) { model_changed(settings); }
        // Templates were added or deleted.
        virtual void midi_templates_changed(const settings_model_data& settings) { model_changed(settings); }
        // Another template became active, or a label of the active one changed.
        virtual void active_midi_template_changed(const settings_model_data& settings) { model_changed(settings); }
        virtual void velocity_curve_changed(const settings_model_data& settings) { model_changed(settings); }
        virtual void aftertouch_mode_changed(const settings_model_data& settings) { model_changed(settings); }
        virtual void usage_data_tracking_changed(const settings_model_data& settings) { model_changed(settings); }
        virtual void accessibility_changed(const settings_model_data& settings) { model_changed(settings); }
        // Curve, sensitivity, threshold or delay.
        virtual void aftertouch_configuration_changed(const settings_model_data& settings)
        {
            model_changed(settings);
        }
        virtual void usb_midi_2_changed(const settings_model_data& settings) { model_changed(settings); }
        // Never raised by the model: the device application's observer
        // re-evaluates the MIDI output routing here.
        virtual void midi_output_routing_changed(const settings_model_data& settings) { model_changed(settings); }
        virtual void speak_browser_preset_changed(const settings_model_data& settings) { model_changed(settings); }
    };

    static constexpr std::size_t max_observers = 10;

    settings_model() = default;
    explicit settings_model(settings_model_data settings) : data_(std::move(settings)) {}

    const settings_model_data& get_data() const noexcept { return data_; }
    settings_model_data& data() noexcept { return data_; }

    // Appends, also an observer already attached. An eleventh observer is
    // refused with the container's allocation error; nothing is added.
    void add_observer(std::shared_ptr<observer> observer) { observers_.add(std::move(observer)); }
    // Removes every entry of the observer.
    void remove_observer(const std::shared_ptr<observer>& observer) { observers_.remove(observer); }

    // Each calls its slot on every observer, in the order they were added.
    void notify_model_changed() const { notify(&observer::model_changed); }
    void notify_brightness_changed() const { notify(&observer::brightness_changed); }
    void notify_global_led_color_changed() const { notify(&observer::global_led_color_changed); }
    void notify_midi_templates_changed() const { notify(&observer::midi_templates_changed); }
    void notify_active_midi_template_changed() const { notify(&observer::active_midi_template_changed); }
    void notify_velocity_curve_changed() const { notify(&observer::velocity_curve_changed); }
    void notify_aftertouch_mode_changed() const { notify(&observer::aftertouch_mode_changed); }
    void notify_usage_data_tracking_changed() const { notify(&observer::usage_data_tracking_changed); }
    void notify_accessibility_changed() const { notify(&observer::accessibility_changed); }
    void notify_aftertouch_configuration_changed() const { notify(&observer::aftertouch_configuration_changed); }
    void notify_usb_midi_2_changed() const { notify(&observer::usb_midi_2_changed); }
    void notify_speak_browser_preset_changed() const { notify(&observer::speak_browser_preset_changed); }

    // Give knob or button `control` (0 to 7) of page `page` of the active
    // template the user's label and raise active_midi_template_changed.
    // Throw missing_midi_template without an active template and
    // std::out_of_range when the page or control does not exist; nothing
    // changes then.
    void set_knob_label(std::size_t page, std::size_t control, std::string_view text);
    void set_button_label(std::size_t page, std::size_t control, std::string_view text);

private:
    void notify(void (observer::*slot)(const settings_model_data&)) const { observers_.notify(slot, data_); }

    settings_model_data data_;
    models::observer_list<observer, max_observers> observers_;
};

}  // namespace vq::odr::pmx::settings
