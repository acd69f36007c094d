// What each LED shows, read back from the simulated driver chips through the
// model's wiring table: the channel values the chips latched.
#pragma once

#include <cstdint>
#include <ostream>

extern "C" {
#include "leds/leds_frame_buffer.h"
#include "leds/leds_mapping.h"
#include "sim/sim_leds.h"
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
  LedsWiring wiring;
  LEDs_Mapping_vDecode(entry, &wiring);
  ShownLed shown;
  if (wiring.uKind == LEDS_KIND_RGB || wiring.uKind == LEDS_KIND_RGB_WHITE) {
    shown.red = SimLeds_uShownChannel(wiring.uRgbDriver, wiring.uRgbLine, wiring.uRgbTriple, 0);
    shown.green = SimLeds_uShownChannel(wiring.uRgbDriver, wiring.uRgbLine, wiring.uRgbTriple, 1);
    shown.blue = SimLeds_uShownChannel(wiring.uRgbDriver, wiring.uRgbLine, wiring.uRgbTriple, 2);
  }
  if (wiring.uKind == LEDS_KIND_SINGLE || wiring.uKind == LEDS_KIND_RGB_WHITE) {
    shown.single = SimLeds_uShownChannel(wiring.uDriver, wiring.uLine, wiring.uTriple, wiring.uChannel - 1u);
  }
  return shown;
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
