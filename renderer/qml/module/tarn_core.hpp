#pragma once

// Links the QML module TarnCore 1.0 (its type registration and its plugin)
// into the program; the engine registers the types when a file first
// imports the module. Call before a QML engine imports it; harmless again.
namespace vq::odr::renderer {

void registerTarnCoreTypes();

}  // namespace vq::odr::renderer
