#pragma once

#include "device/leds/led_pairs.hpp"
#include "device/pmx_mk3/button_states.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"

// The plug-in chain's slots on the eight screen buttons: one plug-in a
// button up to eight plug-ins; with more, buttons 1 and 2 scroll a window of
// six. The focused slot is bright.
namespace vq::odr::renderer::pmx_mk3 {

void append_slot_leds(led_pairs& pairs, const button_states& buttons,
                      const models::device_plugin_chain_model_data& chain);

}  // namespace vq::odr::renderer::pmx_mk3
