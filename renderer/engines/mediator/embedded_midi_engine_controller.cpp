/*
 * Turns changes of the settings model into engine records and passes them to the thread mediator.
 * Each callback first updates the controller's own copy and then publishes it, if a mediator is
 * set. Setting the mediator sends nothing by itself, so changes made before that reach it with the
 * next callback for the same part or with model_changed.
 */
#include "engines/mediator/embedded_midi_engine_controller.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {

void embedded_midi_engine_controller::model_changed(const models::fluxplay_engine_model_data& data)
{
    // A scale that cannot be converted leaves scale_ as it was; the previous scale is then
    // published again below, together with the new arpeggiator and MIDI configuration.
    if (auto scale = make_scale_engine_settings(data.scale_model)) {
        scale_ = *scale;
    }
    arpeggiator_ = convert_arpeggiator(data.arpeggiator_model);
    midiConfiguration_ = data.midi_configuration;
    if (mediator_) {
        mediator_->set_all_settings(scale_, arpeggiator_, midiConfiguration_);
    }
}

void embedded_midi_engine_controller::scale_changed(const models::fluxplay_engine_model_data& data)
{
    auto scale = make_scale_engine_settings(data.scale_model);
    // Nothing is published here, so the MIDI thread keeps playing the last valid scale.
    if (!scale) {
        return;
    }
    scale_ = *scale;
    if (mediator_) {
        mediator_->set_scale_settings(scale_);
    }
}

void embedded_midi_engine_controller::arpeggiator_changed(const models::fluxplay_engine_model_data& data)
{
    arpeggiator_ = convert_arpeggiator(data.arpeggiator_model);
    if (mediator_) {
        mediator_->set_arpeggiator_settings(arpeggiator_);
    }
}

void embedded_midi_engine_controller::midi_configuration_changed(const models::fluxplay_engine_model_data& data)
{
    midiConfiguration_ = data.midi_configuration;
    if (mediator_) {
        mediator_->set_midi_configuration(midiConfiguration_);
    }
}

arpeggiator_settings embedded_midi_engine_controller::convert_arpeggiator(
    const models::arpeggiator_model_data& arpeggiator)
{
    // Only warns; current_shortcut_settings() below does the fallback to set 0.
    if (arpeggiator.current_shortcut >= models::arpeggiator_model_data::shortcut_count) {
        spdlog::warn("embedded_midi_engine_controller::convert_arpeggiator: shortcut {} does not exist, using 0",
                     arpeggiator.current_shortcut);
    }
    const models::arpeggiator_shortcut_data& shortcut = arpeggiator.current_shortcut_settings();
    arpeggiator_settings settings;
    settings.enabled = arpeggiator.enabled;
    if (arpeggiator.mode == models::arpeggiator_mode::note_repeat) {
        settings.engine = note_repeat_engine_settings{shortcut.rate, shortcut.swing, shortcut.gate, arpeggiator.hold};
    } else {
        // The values are matched by position, so their order has to follow the members of
        // arpeggiator_engine_settings. `hold` comes from the model, not from the selected set.
        settings.engine = arpeggiator_engine_settings{
            shortcut.type,      shortcut.rate,   shortcut.sequence_number, shortcut.swing,   shortcut.octaves,
            shortcut.dynamic,   shortcut.gate,   shortcut.retrigger,       shortcut.repeat,  shortcut.offset,
            shortcut.inversion, shortcut.min_key, shortcut.max_key,        arpeggiator.hold,
        };
    }
    return settings;
}

}  // namespace vq::odr::renderer
