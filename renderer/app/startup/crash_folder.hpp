#pragma once

namespace vq::odr::renderer {

// Tidies the crash folder once the renderer has started: with usage-data
// tracking on, the dumps stay until together they exceed 50 MiB, then all go;
// with tracking off, they always go.
void tidyCrashFolder(bool usageDataTracking);

}  // namespace vq::odr::renderer
