#pragma once

#include "clients/text_input/text_input_model.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/button_states.hpp"

// The lights of a text entry on the screen keyboard, sent instead of the
// page's while the entry is in progress: the entry's screen buttons (delete
// only with text, commit only with an acceptable text) and the ring's four
// directions.
namespace vq::odr::renderer::pmx_mk3 {

void send_text_entry_leds(abstract_led_hardware_controller& leds, const button_states& buttons,
                          const text_input_model& input);

}  // namespace vq::odr::renderer::pmx_mk3
