#pragma once

namespace vq::odr::renderer {

// True only on the main (GUI) thread, once main has marked it.
extern thread_local bool this_thread_is_main;

}  // namespace vq::odr::renderer
