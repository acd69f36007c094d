// What each LED shows, read back from the simulated driver chips through the
// model's wiring table (sim/sim_leds_shown.h), for the tests' checks.
#pragma once

#include <cstdint>
#include <ostream>

extern "C" {
#include "leds/leds_frame_buffer.h"
#include "leds/leds_mapping.h"
#include "sim/sim_leds.h"
#include "sim/sim_leds_shown.h"
}

namespace m4_test {

struct ShownLed {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  uint16_t single = 0;  // the single-colour LED (of kinds 1 and 3)

  bool operator==(const ShownLed &other) const {
    return red == other.red && green == other.green && blue == other.blue && single == other.single;
  }
  bool lit() const { return red != 0 || green != 0 || blue != 0 || single != 0; }
};

inline std::ostream &operator<<(std::ostream &out, const ShownLed &led) {
  return out << "{rgb " << led.red << ", " << led.green << ", " << led.blue << "; single " << led.single << "}";
}

inline ShownLed shownEntry(const LedsMappingEntry *entry) {
  const SimShownLed shown = SimLeds_sShownEntry(entry);
  return {shown.uRed, shown.uGreen, shown.uBlue, shown.uSingle};
}

// A frame-buffer layer's entries.
inline const LedsFrameEntry *layerOf(uint32_t layer) {
  const LedsFrameEntry *frame = nullptr;
  (void)LEDs_FrameBuffer_eGetPtrFrame(layer, &frame);
  return frame;
}

inline ShownLed shownLed(uint32_t led) { return shownEntry(LEDs_Mapping_psGetItem(led)); }
inline ShownLed shownTwin(uint32_t index) { return shownEntry(LEDs_Mapping_psGetTwin(index)); }

}  // namespace m4_test
