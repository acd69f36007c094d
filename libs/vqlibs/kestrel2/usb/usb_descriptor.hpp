#pragma once

#include <cstdint>

namespace VQ::Kestrel2::USB {

// The first two bytes of every USB descriptor.
struct DescriptorHeader {
    std::uint8_t bLength;
    std::uint8_t bDescriptorType;
};

namespace Descriptor {

// Steps from `descriptor` to the next descriptor of a buffer; `remainingSize`
// counts the bytes from `descriptor` to the end and is reduced accordingly.
// Returns null at the end of the buffer and at the first malformed length,
// which is reported on standard output.
DescriptorHeader const* getNext(DescriptorHeader const* descriptor, unsigned& remainingSize);

}  // namespace Descriptor

}  // namespace VQ::Kestrel2::USB
