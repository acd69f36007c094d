#pragma once

namespace VQ::Kestrel2::Interfaces {

// Marks the model controllers that have pads.
class PadControl {};

}  // namespace VQ::Kestrel2::Interfaces
