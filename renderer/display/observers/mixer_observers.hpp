#pragma once

#include "device/pmx_mk3/display_observers.hpp"
#include "display/observers/rate_limited_observer.hpp"
#include "models/mixer/mixer_viewmodel.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

// Carry the focused instance's mixer to the mixer page in 10 ms batches,
// from a mirror of the model that each notification refreshes in part.
//
// The full observer serves the mixer page: whole model, whole tracks, single
// track properties, meters, the selected track's parameters and parameter
// pages, the view state and the preset name, each applied only when it
// changed; eight whole tracks in one batch become one whole model, and a
// whole track absorbs its own properties and meters. The limited observer serves the other pages and keeps only the
// channels' names, selection and colours (and whole models) current.
// Tracks and parameters outside the eight channels are ignored.
namespace vq::odr::renderer {

using MixerDisplayObserver = pmx_mk3::rate_limited_display_observer<models::mixer_viewmodel::observer>;

// The page's own state in the model: what the encoders change, what the track
// buttons do, the DAW's style and its tempo.
struct MixerViewState {
    std::uint8_t focus = 0;
    std::uint8_t trackControlMode = 0;
    std::uint8_t pageStyle = 0;
    float dawTempo = 0.0F;

    static MixerViewState of(const models::mixer_viewmodel& model);
};

class DeviceDisplayMixerModelObserver final : public AbstractRateLimitedDeviceDisplayObserver,
                                              public MixerDisplayObserver {
    Q_OBJECT

public:
    explicit DeviceDisplayMixerModelObserver(std::shared_ptr<AbstractDeviceDisplayController> controller);

    bool hasPendingChanges() const override;
    void flush() override;

    // Event thread.
    void model_changed(const models::mixer_viewmodel& model) override;
    void meters_changed(const models::mixer_viewmodel& model) override;
    void track_changed(const models::mixer_viewmodel& model, std::int32_t track) override;
    void track_property_changed(const models::mixer_viewmodel& model, std::int32_t track,
                                models::track_info_property property) override;
    void selected_track_parameter_changed(const models::mixer_viewmodel& model, std::int32_t slot) override;
    void parameter_pages_changed(const models::mixer_viewmodel& model) override;
    // The view state; a second one in the same batch replaces the first.
    void property_changed(const models::mixer_viewmodel& model) override;
    void preset_name_changed(const models::mixer_viewmodel& model) override;

protected:
    void performModelUpdates() override;

private:
    mutable std::mutex mutex_;
    models::mixer_model_track_data pending_;
    MixerViewState viewState_;
    bool full_ = false;
    bool viewStatePending_ = false;
    std::uint32_t wholeTracks_ = 0;
    std::array<std::uint32_t, 8> trackProperties_{};
    std::uint32_t parameters_ = 0;
    bool meters_ = false;
    bool pages_ = false;
    bool preset_ = false;
};

class DeviceDisplayMixerModelLimitedObserver final : public AbstractRateLimitedDeviceDisplayObserver,
                                                     public MixerDisplayObserver {
    Q_OBJECT

public:
    explicit DeviceDisplayMixerModelLimitedObserver(std::shared_ptr<AbstractDeviceDisplayController> controller);

    bool hasPendingChanges() const override;
    void flush() override;

    // Event thread.
    void model_changed(const models::mixer_viewmodel& model) override;
    void meters_changed(const models::mixer_viewmodel&) override {}
    void track_changed(const models::mixer_viewmodel& model, std::int32_t track) override;
    // Properties other than name, selection and colour return at once.
    void track_property_changed(const models::mixer_viewmodel& model, std::int32_t track,
                                models::track_info_property property) override;
    // Only the mixer page shows the view state.
    void property_changed(const models::mixer_viewmodel&) override {}

protected:
    void performModelUpdates() override;

private:
    mutable std::mutex mutex_;
    models::mixer_model_track_data pending_;
    MixerViewState viewState_;
    bool full_ = false;
    std::array<std::uint32_t, 8> trackProperties_{};
};

}  // namespace vq::odr::renderer
