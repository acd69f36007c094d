#pragma once

#include <cstdint>

namespace vq::odr::renderer {

// The lights the firmware controller sets for the active template. Event thread.
class abstract_template_lights {
public:
    virtual ~abstract_template_lights() = default;
    // The ring and the two template LEDs in the template's colour code (off for 0).
    virtual void show_template_color(std::uint8_t color) = 0;
    // On: the remembered key lights show again; off: every key light goes
    // dark. Nothing when unchanged.
    virtual void set_key_lights_enabled(bool enabled) = 0;
};

}  // namespace vq::odr::renderer
