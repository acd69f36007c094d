#pragma once

#include "kestrel2/timestamp.hpp"

#include <cstdint>
#include <iosfwd>

namespace displaytool {

// "<frames> frames took 00:00:05.123 (19.5 frames per second)"; without
// measurable elapsed time the rate is left out.
void frameReport(std::ostream& out, std::uint32_t frames, VQ::Kestrel2::Timestamp elapsed);

}  // namespace displaytool
