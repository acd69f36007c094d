#include "kestrel2/usb/dfu_device.hpp"

#include "kestrel2/logging.hpp"
#include "kestrel2/usb/usb_descriptor.hpp"

#include <thread>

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

DFUDevice::DFUDevice() : wait_([](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }) {}

char const* DFUDevice::modeName(std::uint8_t mode)
{
    switch (mode) {
    case eModeNone: return "No DFU interface available.";
    case eModeRuntime: return "App / Runtime";
    case eModeDFU: return "DFU";
    default: return "?unknown?";
    }
}

std::string DFUDevice::attributesName(std::uint8_t attributes)
{
    static constexpr std::pair<std::uint8_t, char const*> kNames[] = {
        {eCanDownload, "Download"},
        {eCanUpload, "Upload"},
        {eManifestationTolerant, "Manifestation tolerant"},
        {eWillDetach, "Will detach"},
    };
    std::string names;
    for (auto const& [bit, name] : kNames)
        if (attributes & bit)
            names += (names.empty() ? "" : ", ") + std::string(name);
    return names.empty() ? "?none?" : names;
}

bool DFUDevice::connect(USBDeviceOSHandle const& handle)
{
    return USBDevice::connect(handle) && mode != eModeNone;
}

void DFUDevice::postConnect()
{
    USBDevice::postConnect();
    queryDFUInfo();
}

std::optional<DFUDevice::Interface> DFUDevice::findInterface(std::uint8_t const* configuration, std::uint32_t size)
{
    unsigned remaining = size;
    // getNext checks the length of every descriptor it steps to; the first
    // one's is checked here.
    auto const* descriptor = configuration && size >= sizeof(USB::DescriptorHeader) && configuration[0] <= size
                                 ? reinterpret_cast<USB::DescriptorHeader const*>(configuration)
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
            Interface found;
            found.number = interface->bInterfaceNumber;
            switch (interface->bInterfaceProtocol) {
            case 1: found.mode = eModeRuntime; break;
            case 2: found.mode = eModeDFU; break;
            default: found.mode = found.number == 0 ? eModeDFU : eModeRuntime; break;
            }
            found.attributes = f[2];
            found.detachTimeout = static_cast<std::uint16_t>(f[3] | f[4] << 8);
            found.transferSize = static_cast<std::uint16_t>(f[5] | f[6] << 8);
            return found;
        }
        // The descriptor after a counting interface is not examined itself.
        descriptor = functional ? USB::Descriptor::getNext(functional, remaining) : nullptr;
    }
    return std::nullopt;
}

bool DFUDevice::queryDFUInfo()
{
    std::uint32_t size = 0;
    std::uint8_t const* bytes = getConfigurationDescriptor(size);
    if (!bytes)
        return false;
    if (const auto found = findInterface(bytes, size)) {
        interfaceNumber = found->number;
        mode = found->mode;
        attributes = found->attributes;
        detachTimeout = found->detachTimeout;
        transferSize = found->transferSize;
        return true;
    }
    // The interface number stays.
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

bool DFUDevice::fitsBlockNumbers(std::uint32_t length, std::uint64_t blocks)
{
    if (blocks <= kMaxBlocks)
        return true;
    KESTREL2_TRACE(Logging::error, "%s: image of %u bytes needs more than %u blocks\n", "DFUDevice", length,
                   kMaxBlocks);
    return false;
}

bool DFUDevice::appendWithin(std::vector<std::uint8_t>& data, std::uint8_t const* block, std::size_t count,
                             std::size_t limit)
{
    if (count > limit - data.size()) {
        KESTREL2_TRACE(Logging::error, "%s: device sends more than %zu bytes\n", "DFUDevice", limit);
        return false;
    }
    data.insert(data.end(), block, block + count);
    return true;
}

void DFUDevice::wait(std::chrono::milliseconds duration)
{
    wait_(duration);
}

}  // namespace VQ::Kestrel2
