#pragma once

#include "device/actions/client_action.hpp"
#include "device/pmx_mk3/button_states.hpp"
#include "kestrel2/hid/device_event.hpp"

#include <memory>
#include <optional>

// Turns the keyboard's device events into client actions, with the Shift
// layer chosen by the Shift button's state at the moment of the event (the
// device application updates the button states first). Events without a
// meaning for the clients give nothing. Never throws, never allocates.
namespace vq::odr::renderer::pmx_mk3 {

class modal_event_converter {
public:
    // Property events name these symbols; made here once, before any event.
    struct property_names {
        vq::symbol pedal_sustain_connected;
        vq::symbol pedal_expression_connected;
        vq::symbol pedal_assign1_connected;
        vq::symbol pedal_assign2_connected;
        vq::symbol root_key;
    };
    static const property_names& properties();

    explicit modal_event_converter(std::shared_ptr<const button_states> buttons);

    std::optional<client_action> convert(const VQ::Kestrel2::DeviceEvent& event) const;
    // The parts with names of their own; each logs an error for an id outside
    // its range, which only a caller other than convert can hand it.
    std::optional<client_action> convert_display_button_event(const VQ::Kestrel2::DeviceEvent& event) const;
    std::optional<client_action> convert_touch_event(const VQ::Kestrel2::DeviceEvent& event) const;
    std::optional<client_action> convert_erp_event(const VQ::Kestrel2::DeviceEvent& event) const;

private:
    std::optional<client_action> convert_button_event(const VQ::Kestrel2::DeviceEvent& event) const;
    std::optional<client_action> convert_property_event(const VQ::Kestrel2::DeviceEvent& event) const;

    std::shared_ptr<const button_states> buttons_;
};

}  // namespace vq::odr::renderer::pmx_mk3
