#pragma once

#include <cstddef>

// Counts the texts QML asks the StringCropper to crop, for tests and
// benchmarks of the pages: a program that links vq_display_crop_counter has
// the linker send every call of QMLStringCropper::cropString through the
// counter first, so the product keeps no count of its own. GUI thread.
namespace vq::odr::renderer::testing {

// The calls of cropString since the program started.
std::size_t crop_calls();

}  // namespace vq::odr::renderer::testing
