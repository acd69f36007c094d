#include "macos/usb_identity.hpp"

#include "macos/io_return_text.hpp"

#include <array>
#include <cstdio>

namespace VQ::Kestrel2::MacOS {

namespace {

constexpr std::uint8_t kStandardDeviceIn = 0x80;
constexpr std::uint8_t kGetDescriptor = 6;
constexpr std::uint16_t kDeviceDescriptor = 0x0100;
constexpr std::uint16_t kStringDescriptor = 0x0300;
constexpr std::uint8_t kStringType = 3;
constexpr std::uint16_t kUSEnglish = 0x0409;
constexpr std::size_t kDeviceDescriptorLength = 18;

void appendUTF8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Little-endian UTF-16 code units; a lone surrogate becomes U+FFFD.
std::string utf8FromUTF16(std::uint8_t const* bytes, std::size_t units)
{
    std::string text;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t unit = static_cast<char32_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            const char32_t next = static_cast<char32_t>(bytes[2 * i + 2] | bytes[2 * i + 3] << 8);
            if (next >= 0xDC00 && next < 0xE000) {
                appendUTF8(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUTF8(text, unit >= 0xD800 && unit < 0xE000 ? char32_t(0xFFFD) : unit);
    }
    return text;
}

}  // namespace

bool readDescriptorString(MacPlatform::DeviceInterface& device, std::uint8_t index, std::string& text)
{
    std::array<std::uint8_t, 512> buffer{};
    USBDevice::Request request{kStandardDeviceIn, kGetDescriptor,
                               static_cast<std::uint16_t>(kStringDescriptor | index), kUSEnglish,
                               static_cast<std::uint16_t>(buffer.size()), buffer.data(), 0};
    if (device.deviceRequest(request) != 0 || buffer[1] != kStringType || buffer[0] < 2)
        return false;
    text = utf8FromUTF16(buffer.data() + 2, (buffer[0] - 2u) / 2);
    return true;
}

bool readInterfaceIdentity(MacPlatform::DeviceInterface& device, USBDeviceInfo& info, bool withStrings)
{
    info.vendorId = device.vendorId();
    info.productId = device.productId();
    info.version = device.releaseNumber();
    if (!withStrings)
        return true;

    std::array<std::uint8_t, 256> descriptor{};
    USBDevice::Request request{kStandardDeviceIn, kGetDescriptor, kDeviceDescriptor, 0,
                               static_cast<std::uint16_t>(descriptor.size()), descriptor.data(), 0};
    if (const IOReturn status = device.deviceRequest(request); status != 0) {
        std::printf("getDeviceDescriptor() failed with status 0x%x (%s)\n", static_cast<unsigned>(status),
                    ioReturnText(status));
        return false;
    }
    if (request.transferred < kDeviceDescriptorLength)
        return false;

    auto readString = [&device](std::uint8_t index, std::string& text) {
        text.clear();
        if (index != 0 && !readDescriptorString(device, index, text))
            text.clear();
    };
    readString(descriptor[14], info.manufacturer);
    readString(descriptor[15], info.product);
    readString(descriptor[16], info.serialNumber);
    return true;
}

std::unique_ptr<MacPlatform::DeviceInterface> openDeviceInterface(MacPlatform& platform, IOObject service)
{
    IOReturn status = 0;
    auto device = platform.openDeviceInterface(service, status);
    if (!device)
        std::printf("Couldn't create a USB device interface (%08x)\n", static_cast<unsigned>(status));
    return device;
}

bool readServiceIdentity(MacPlatform& platform, IOObject service, USBDeviceInfo& info, bool withStrings)
{
    const auto device = openDeviceInterface(platform, service);
    return device && readInterfaceIdentity(*device, info, withStrings);
}

}  // namespace VQ::Kestrel2::MacOS
