#pragma once

namespace vq::odr::renderer {

// The two settings the start-up reads. Once the settings store is part of the
// application they come from its settings model; until then they hold the
// settings' initial values.
struct startup_settings {
    bool usbMidi2Enabled = false;
    bool usageDataTrackingEnabled = true;
};

}  // namespace vq::odr::renderer
