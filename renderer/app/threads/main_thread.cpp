/*
 * Defines the per-thread flag; each new thread begins with it false.
 */
#include "app/threads/main_thread.hpp"

namespace vq::odr::renderer {

thread_local bool this_thread_is_main = false;

}  // namespace vq::odr::renderer
