#include "kestrel2/usb/dfu_device.hpp"

#include "kestrel2/usb/usb_descriptor.hpp"

namespace VQ::Kestrel2 {

namespace {

constexpr std::uint8_t kInterfaceDescriptor = 4;
constexpr std::uint8_t kDFUFunctionalDescriptor = 0x21;
constexpr std::uint8_t kApplicationSpecificClass = 0xFE;
constexpr std::uint8_t kDFUSubclass = 1;

struct InterfaceDescriptor {
    std::uint8_t bLength, bDescriptorType, bInterfaceNumber, bAlternateSetting, bNumEndpoints, bInterfaceClass,
        bInterfaceSubClass, bInterfaceProtocol, iInterface;
};

bool isDFUInterface(USB::DescriptorHeader const* descriptor)
{
    if (descriptor->bDescriptorType != kInterfaceDescriptor || descriptor->bLength <= 8)
        return false;
    auto const* interface = reinterpret_cast<InterfaceDescriptor const*>(descriptor);
    return interface->bInterfaceClass == kApplicationSpecificClass && interface->bInterfaceSubClass == kDFUSubclass &&
           interface->bInterfaceProtocol <= 2;
}

}  // namespace

void DFUDevice::postConnect()
{
    USBDevice::postConnect();
    queryDFUInfo();
}

bool DFUDevice::queryDFUInfo()
{
    std::uint32_t size = 0;
    std::uint8_t const* bytes = getConfigurationDescriptor(size);
    if (!bytes)
        return false;

    unsigned remaining = size;
    auto const* descriptor = size >= sizeof(USB::DescriptorHeader)
                                 ? reinterpret_cast<USB::DescriptorHeader const*>(bytes)
                                 : nullptr;
    while (descriptor) {
        if (!isDFUInterface(descriptor)) {
            descriptor = USB::Descriptor::getNext(descriptor, remaining);
            continue;
        }
        auto const* interface = reinterpret_cast<InterfaceDescriptor const*>(descriptor);
        auto const* functional = USB::Descriptor::getNext(descriptor, remaining);
        if (functional && functional->bDescriptorType == kDFUFunctionalDescriptor && functional->bLength >= 7) {
            auto const* f = reinterpret_cast<std::uint8_t const*>(functional);
            interfaceNumber = interface->bInterfaceNumber;
            switch (interface->bInterfaceProtocol) {
            case 1: mode = eModeRuntime; break;
            case 2: mode = eModeDFU; break;
            default: mode = interfaceNumber == 0 ? eModeDFU : eModeRuntime; break;
            }
            attributes = f[2];
            detachTimeout = static_cast<std::uint16_t>(f[3] | f[4] << 8);
            transferSize = static_cast<std::uint16_t>(f[5] | f[6] << 8);
            return true;
        }
        // The descriptor after a counting interface is not examined itself.
        descriptor = functional ? USB::Descriptor::getNext(functional, remaining) : nullptr;
    }
    mode = eModeNone;
    attributes = 0;
    detachTimeout = 0;
    transferSize = 0;
    return true;
}

bool DFUDevice::getDFUInfo(std::uint8_t& modeOut, std::uint8_t& attributesOut, std::uint16_t& detachTimeoutOut,
                           std::uint16_t& transferSizeOut) const
{
    modeOut = mode;
    attributesOut = attributes;
    detachTimeoutOut = detachTimeout;
    transferSizeOut = transferSize;
    return mode != eModeNone;
}

}  // namespace VQ::Kestrel2
