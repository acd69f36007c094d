/*
 * Holds one mixer page's state and passes change notices to the one attached observer. Setters and
 * the mutable data() only store, so a caller writes first and then calls the notify function that
 * fits the change. The observer gets the model itself by reference and reads the new state back
 * through the getters. With no observer attached a notice does nothing.
 */
#pragma once

#include "models/mixer/mixer_records.hpp"
#include "models/observers/observer_storage.hpp"

#include <cstdint>
#include <memory>
#include <utility>

namespace vq::odr::models {

// A host instance's mixer page.
class mixer_viewmodel {
public:
    // Nothing on the device raises the notifications that forward to
    // model_changed; the display observer implements them.
    class observer {
    public:
        virtual ~observer() = default;
        // The catch-all: an observer that leaves the forwarding functions alone gets their notices
        // here, without the track or slot number.
        virtual void model_changed(const mixer_viewmodel& model) = 0;
        // Pure, like track_property_changed, so an implementer must decide how to treat these
        // apart from a change of the whole model.
        virtual void meters_changed(const mixer_viewmodel& model) = 0;
        virtual void track_changed(const mixer_viewmodel& model, std::int32_t /*track*/) { model_changed(model); }
        virtual void track_property_changed(const mixer_viewmodel& model, std::int32_t track,
                                            track_info_property property) = 0;
        virtual void tracks_changed(const mixer_viewmodel& model) { model_changed(model); }
        virtual void selected_track_parameter_changed(const mixer_viewmodel& model, std::int32_t /*slot*/)
        {
            model_changed(model);
        }
        virtual void selected_track_parameters_changed(const mixer_viewmodel& model) { model_changed(model); }
        virtual void parameter_pages_changed(const mixer_viewmodel& model) { model_changed(model); }
        // The focus, control mode, page style or DAW tempo.
        virtual void property_changed(const mixer_viewmodel& model) { model_changed(model); }
        virtual void preset_name_changed(const mixer_viewmodel& model) { model_changed(model); }
    };

    // What the encoders change: 0 volume, 1 pan, 2 the selected track's
    // parameters.
    std::uint8_t focus() const noexcept { return focus_; }
    // Stores the number as given, with no range check and no notice; notify_property_changed is
    // the matching call.
    void set_focus(std::uint8_t focus) noexcept { focus_ = focus; }
    // What the display buttons do to a track: 0 mute, 1 solo.
    std::uint8_t track_control_mode() const noexcept { return track_control_mode_; }
    void set_track_control_mode(std::uint8_t mode) noexcept { track_control_mode_ = mode; }
    // The DAW's kind, as the page's style.
    std::uint8_t page_style() const noexcept { return page_style_; }
    void set_page_style(std::uint8_t style) noexcept { page_style_ = style; }
    float daw_tempo() const noexcept { return daw_tempo_; }
    void set_daw_tempo(float tempo) noexcept { daw_tempo_ = tempo; }

    const mixer_model_track_data& get_data() const noexcept { return data_; }
    // Gives write access to the live data, for example as the target of apply_track_property or
    // apply_meters. Those report a change through their result or the log, not to the observer, so
    // the notice is left to the caller.
    mixer_model_track_data& data() noexcept { return data_; }

    // Shares ownership of the observer and releases the previous one; a null pointer detaches it.
    void set_observer(std::shared_ptr<observer> observer) noexcept { observer_.set(std::move(observer)); }
    void notify_model_changed() const { observer_.notify(&observer::model_changed, *this); }
    void notify_meters_changed() const { observer_.notify(&observer::meters_changed, *this); }
    void notify_track_property_changed(std::int32_t track, track_info_property property) const
    {
        observer_.notify(&observer::track_property_changed, *this, track, property);
    }
    void notify_track_changed(std::int32_t track) const { observer_.notify(&observer::track_changed, *this, track); }
    void notify_parameter_changed(std::int32_t slot) const
    {
        observer_.notify(&observer::selected_track_parameter_changed, *this, slot);
    }
    void notify_parameter_pages_changed() const { observer_.notify(&observer::parameter_pages_changed, *this); }
    void notify_property_changed() const { observer_.notify(&observer::property_changed, *this); }
    void notify_preset_name_changed() const { observer_.notify(&observer::preset_name_changed, *this); }

private:
    mixer_model_track_data data_;
    std::uint8_t focus_ = 0;
    std::uint8_t track_control_mode_ = 0;
    std::uint8_t page_style_ = 0;
    // Reported until the first set_daw_tempo.
    float daw_tempo_ = 120.0F;
    // Its copy operations are deleted, which makes the whole view model neither copyable nor
    // movable.
    single_observer<observer> observer_;
};

}  // namespace vq::odr::models
