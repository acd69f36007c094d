#pragma once

namespace vq::odr::renderer {

// The two settings the start-up reads, taken from the settings loaded at start.
struct startup_settings {
    bool usbMidi2Enabled = false;
    bool usageDataTrackingEnabled = true;
};

}  // namespace vq::odr::renderer
