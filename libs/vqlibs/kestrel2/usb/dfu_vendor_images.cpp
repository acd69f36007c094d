// Images that are not DFU images (FPGA, PIC, picture, SF2R), moved with
// vendor requests in blocks of 256 bytes.

#include "kestrel2/logging.hpp"
#include "kestrel2/usb/dfu_device.hpp"

#include <algorithm>

#ifndef VQ_DFU_SF2R_GUARD
#error "VQ_DFU_SF2R_GUARD (the wIndex guard of the SF2R requests) must be set by the build"
#endif

namespace VQ::Kestrel2 {

const std::uint16_t DFUDevice::kSF2RGuard = VQ_DFU_SF2R_GUARD;

namespace {

constexpr std::uint8_t kVendorInterfaceOut = 0x41;
constexpr std::uint8_t kVendorInterfaceIn = 0xC1;
constexpr std::uint8_t kVendorDeviceOut = 0x40;
constexpr std::uint8_t kVendorDeviceIn = 0xC0;
constexpr std::uint8_t kFirstImageRequest = 0x1C;
constexpr std::uint8_t kSF2RRequest = 0x62;
constexpr std::size_t kDefaultReadBuffer = 64 * 1024;

}  // namespace

bool DFUDevice::writeVendorImage(std::uint8_t const* data, std::uint32_t length, std::uint8_t imageIndex)
{
    if (imageIndex > kMaxImageIndex)
        return false;
    return writeVendorBlocks(kVendorInterfaceOut, static_cast<std::uint8_t>(kFirstImageRequest + imageIndex),
                             interfaceNumber, data, length);
}

bool DFUDevice::writeSF2RImage(std::uint8_t const* data, std::uint32_t length)
{
    return writeVendorBlocks(kVendorDeviceOut, kSF2RRequest, kSF2RGuard, data, length);
}

bool DFUDevice::readVendorImage(std::vector<std::uint8_t>& data, std::uint8_t imageIndex, std::size_t limit)
{
    data.clear();
    if (imageIndex > kMaxImageIndex)
        return false;
    return readVendorBlocks(kVendorInterfaceIn, static_cast<std::uint8_t>(kFirstImageRequest + imageIndex),
                            interfaceNumber, data, limit);
}

bool DFUDevice::readSF2RImage(std::vector<std::uint8_t>& data, std::size_t limit)
{
    return readVendorBlocks(kVendorDeviceIn, kSF2RRequest, kSF2RGuard, data, limit);
}

bool DFUDevice::writeVendorBlocks(std::uint8_t requestType, std::uint8_t bRequest, std::uint16_t wIndex,
                                  std::uint8_t const* data, std::uint32_t length)
{
    // The full blocks and always one short block after them.
    if (mode != eModeDFU || !data || length == 0 || !fitsBlockNumbers(length, length / kVendorBlockSize + 1))
        return false;
    // The full blocks, then always one short block (empty after a multiple
    // of the block size) that ends the image.
    std::uint16_t blockNumber = 0;
    for (std::uint32_t offset = 0;; ++blockNumber) {
        const auto blockLength = static_cast<std::uint16_t>(std::min<std::uint32_t>(kVendorBlockSize, length - offset));
        Request out{requestType, bRequest, blockNumber, wIndex, blockLength, const_cast<std::uint8_t*>(data + offset), 0};
        if (!request(out, nullptr))
            return false;
        offset += blockLength;
        reportProgress(offset, length);
        if (blockLength < kVendorBlockSize)
            return true;
    }
}

bool DFUDevice::readVendorBlocks(std::uint8_t requestType, std::uint8_t bRequest, std::uint16_t wIndex,
                                 std::vector<std::uint8_t>& data, std::size_t limit)
{
    data.clear();
    data.reserve(std::min(std::max(data.capacity(), kDefaultReadBuffer), limit));
    std::uint8_t block[kVendorBlockSize];
    for (std::uint32_t blockNumber = 0; blockNumber < kMaxBlocks; ++blockNumber) {
        Request in{requestType, bRequest, static_cast<std::uint16_t>(blockNumber), wIndex, kVendorBlockSize, block, 0};
        if (!request(in, nullptr) || !appendWithin(data, block, in.transferred, limit))
            return false;
        if (in.transferred < kVendorBlockSize)
            return !data.empty();
    }
    KESTREL2_TRACE(Logging::error, "%s: device sends more than %u blocks\n", "DFUDevice", kMaxBlocks);
    return false;
}

}  // namespace VQ::Kestrel2
