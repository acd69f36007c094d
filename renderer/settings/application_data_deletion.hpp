#pragma once

// Erasing the renderer's state for a factory reset. Both operations remove
// their files and folders (with everything below them) on the calling thread,
// log each path that cannot be removed and go on with the next; a missing
// path is no error. The models in memory keep their values.
namespace vq::odr::renderer {

// The settings files (but the preferred play-assist focus, which survives a
// factory reset), the first-handshake marker and the usage data.
void deleteApplicationData();

// The crash dumps, the asset cache and the usage data.
void deleteCacheAndCrashdumps();

}  // namespace vq::odr::renderer
