#pragma once

#include "device/pmx_mk3/display_observers.hpp"
#include "display/observers/rate_limited_observer.hpp"
#include "clients/standalone_midi/parameter_pages_model.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// Carries the standalone MIDI page's template to the screen, one batch per
// 10 ms. It mirrors the whole template (name, picture, the controls of every
// page) and sends the largest record its changes ask for: the whole template
// with the current page's controls, the current page's controls, or only the
// knob values and button states of the current page that changed, each once
// with its last value, in ascending index order. A pending template or page
// absorbs the single changes. The mutex is released before the view model is
// updated. Notifications on the Event thread, batches on the GUI thread.
namespace vq::odr::renderer {

class DeviceDisplayMIDIParameterModelObserver final
    : public AbstractRateLimitedDeviceDisplayObserver,
      public pmx_mk3::rate_limited_display_observer<pmx::midi::parameter_pages_model::observer> {
    Q_OBJECT

public:
    explicit DeviceDisplayMIDIParameterModelObserver(std::shared_ptr<AbstractDeviceDisplayController> controller);

    bool hasPendingChanges() const override;
    void flush() override;

    // Event thread.
    void model_changed(const pmx::midi::parameter_pages_model& model) override;
    void page_changed(const pmx::midi::parameter_pages_model& model) override;
    // Only for the current page; indexes outside the template are ignored.
    void button_changed(const pmx::midi::parameter_pages_model& model, std::uint8_t page,
                        std::uint8_t button) override;
    void knob_changed(const pmx::midi::parameter_pages_model& model, std::uint8_t page, std::uint8_t knob) override;

protected:
    void performModelUpdates() override;

private:
    // Under the mutex.
    bool pending() const;
    void requestIfIdle(bool wasPending);
    const MidiPageControls& currentControls() const;

    mutable std::mutex mutex_;
    bool templateDirty_ = false;
    bool pageDirty_ = false;
    std::uint32_t changedKnobs_ = 0;
    std::uint32_t changedButtons_ = 0;
    std::string templateName_;
    std::string imageData_;
    bool hideName_ = false;
    // Written under the mutex; a single change reads it before locking too.
    std::atomic<std::uint8_t> currentPage_{0};
    std::array<MidiPageControls, midi_mappings::max_pages> pages_{};
    std::uint32_t pageCount_ = 0;
};

}  // namespace vq::odr::renderer
