#pragma once

// The housekeeping 5 seconds after start: this start counts as successful
// (the boot loader's boot counter goes back to 0) and the swap area is
// switched on.
namespace vq::odr::renderer {

// Queues runHousekeeping on the global thread pool; the functor of the
// 5-second timer.
void housekeepingTimeout();

// Resets the boot counter, then switches on swap. Failures are only logged.
void runHousekeeping();

}  // namespace vq::odr::renderer
