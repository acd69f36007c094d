/*
 * Reads a device's identity from the audio driver in three steps: open the user client, fetch the
 * raw record, decode it into fields. The driver can answer before it knows the device, so the call
 * is repeated with growing pauses while the version is 0. The caller's info is written only after
 * the last call has succeeded; every failure leaves it untouched.
 */
#include "macos/audio_driver_identity.hpp"

#include "kestrel2/logging.hpp"

#include <algorithm>

namespace VQ::Kestrel2::MacOS {

namespace {

constexpr std::uint32_t kUserClientType = 0;
constexpr std::uint32_t kGetDeviceInfoMethod = 3;
constexpr unsigned kRetries = 3;
constexpr std::chrono::milliseconds kRetryStep{100};
constexpr char kCategory[] = "FX2Device";

// The name fields lie back to back: 4 + 33 = 37 and 37 + 33 = 70. The last one ends at 103, so
// byte 103 is skipped before the version at 104.
constexpr std::size_t kSerialOffset = 4;
constexpr std::size_t kProductOffset = 37;
constexpr std::size_t kManufacturerOffset = 70;
constexpr std::size_t kNameSize = 33;
constexpr std::size_t kVersionOffset = 104;

// Low byte first: 0x34 0x12 gives 0x1234.
std::uint16_t littleEndian16(std::uint8_t const* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::string name(std::uint8_t const* field)
{
    // Without a zero byte, end is the field's end and all 33 bytes are taken, so the read never
    // runs into the next field.
    auto const* end = std::find(field, field + kNameSize, 0);
    return std::string(field, end);
}

bool callGetDeviceInfo(MacPlatform::UserClient& client, BrolanUSBDeviceInfo& record)
{
    std::array<std::uint8_t, BrolanUSBDeviceInfo::kSize> bytes{};
    std::size_t size = bytes.size();
    if (const IOReturn status = client.callMethod(kGetDeviceInfoMethod, bytes.data(), size); status != 0) {
        KESTREL2_TRACE_CATEGORY(Logging::info, kCategory, "%s: IOConnectCallMethod(GetDeviceInfo) failed with 0x%x\n",
                                kCategory, static_cast<unsigned>(status));
        return false;
    }
    // Reached only on success, so a failed call leaves the caller's record as it was.
    record = BrolanUSBDeviceInfo::fromBytes(bytes);
    return true;
}

}  // namespace

BrolanUSBDeviceInfo BrolanUSBDeviceInfo::fromBytes(std::array<std::uint8_t, kSize> const& bytes)
{
    BrolanUSBDeviceInfo record;
    record.vendorId = littleEndian16(bytes.data());
    record.productId = littleEndian16(bytes.data() + 2);
    record.serialNumber = name(bytes.data() + kSerialOffset);
    record.productName = name(bytes.data() + kProductOffset);
    record.manufacturerName = name(bytes.data() + kManufacturerOffset);
    record.firmwareVersion = littleEndian16(bytes.data() + kVersionOffset);
    return record;
}

bool getAudioDriverDeviceInfo(MacPlatform& platform, IOObject service, USBDeviceInfo& info, bool withStrings)
{
    const auto client = platform.openUserClient(service, kUserClientType);
    if (!client)
        return false;
    BrolanUSBDeviceInfo record;
    if (!callGetDeviceInfo(*client, record))
        return false;
    // With a version that stays 0 there are four calls in all: the first, then one after each wait
    // of 100, 200 and 300 ms. The fourth pass logs and leaves the loop, and the function still
    // returns true with version 0.
    for (unsigned attempt = 1; record.firmwareVersion == 0; ++attempt) {
        if (attempt > kRetries) {
            KESTREL2_TRACE_CATEGORY(Logging::info, kCategory,
                                    "%s: IOConnectCallMethod(GetDeviceInfo) timed out %d times -> gave up\n",
                                    kCategory, static_cast<int>(kRetries));
            break;
        }
        const auto wait = kRetryStep * attempt;
        KESTREL2_TRACE_CATEGORY(Logging::info, kCategory,
                                "%s: IOConnectCallMethod(GetDeviceInfo) timed out -> sleeping for %d ms\n", kCategory,
                                static_cast<int>(wait.count()));
        platform.sleep(wait);
        if (!callGetDeviceInfo(*client, record))
            return false;
    }
    info.vendorId = record.vendorId;
    info.productId = record.productId;
    info.version = record.firmwareVersion;
    // Without withStrings the caller's three strings keep their earlier values.
    if (withStrings) {
        info.serialNumber = record.serialNumber;
        info.product = record.productName;
        info.manufacturer = record.manufacturerName;
    }
    return true;
}

}  // namespace VQ::Kestrel2::MacOS
