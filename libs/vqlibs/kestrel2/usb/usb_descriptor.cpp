#include "kestrel2/usb/usb_descriptor.hpp"

#include <cstdio>

namespace VQ::Kestrel2::USB::Descriptor {

DescriptorHeader const* getNext(DescriptorHeader const* descriptor, unsigned& remainingSize)
{
    if (!descriptor)
        return nullptr;
    if (descriptor->bLength == 0 || descriptor->bLength > remainingSize) {
        std::printf("invalid descriptor size: pStart->bLength = %d, uRemainingSize = %d\n", descriptor->bLength,
                    remainingSize);
        return nullptr;
    }
    remainingSize -= descriptor->bLength;
    if (remainingSize == 0)
        return nullptr;
    auto const* next =
        reinterpret_cast<DescriptorHeader const*>(reinterpret_cast<std::uint8_t const*>(descriptor) + descriptor->bLength);
    // A single byte left cannot hold a descriptor header.
    if (next->bLength > remainingSize || remainingSize < sizeof(DescriptorHeader)) {
        std::printf("invalid descriptor size: pNext->bLength = %d, uRemainingSize = %d\n", next->bLength,
                    remainingSize);
        remainingSize = 0;
        return nullptr;
    }
    return next;
}

}  // namespace VQ::Kestrel2::USB::Descriptor
