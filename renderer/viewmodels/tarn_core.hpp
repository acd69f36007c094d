#pragma once

// Registers the view-model types of the QML module TarnCore 1.0 with QML.
// Call before a QML engine imports the module; calling it again is harmless.
namespace vq::odr::renderer {

void registerTarnCoreTypes();

}  // namespace vq::odr::renderer
