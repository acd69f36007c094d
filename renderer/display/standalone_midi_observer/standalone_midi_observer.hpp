#pragma once

#include "app/application/abstract_device_display_controller.hpp"
#include "clients/standalone_midi/parameter_pages_model.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"

#include <cstdint>
#include <memory>
#include <utility>

// The standalone MIDI page's pages to the screen: a rebuild sends the
// template's name, picture and page count with the current page's controls, a
// page change that page's controls, a single value only that value. Each
// notification posts one GUI-thread job with its own copy. Event thread.
namespace vq::odr::renderer {

// The sixteen controls of one page as the page's view model takes them.
MidiPageControls midi_page_controls(const pmx::midi::parameter_page& page);

class DeviceDisplayStandaloneMidiObserver final : public pmx::midi::parameter_pages_model::observer {
public:
    explicit DeviceDisplayStandaloneMidiObserver(std::shared_ptr<AbstractDeviceDisplayController> display)
        : display_(std::move(display))
    {
    }

    void model_changed(const pmx::midi::parameter_pages_model& model) override;
    void page_changed(const pmx::midi::parameter_pages_model& model) override;
    void button_changed(const pmx::midi::parameter_pages_model& model, std::uint8_t page,
                        std::uint8_t button) override;
    void knob_changed(const pmx::midi::parameter_pages_model& model, std::uint8_t page, std::uint8_t knob) override;

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
};

}  // namespace vq::odr::renderer
