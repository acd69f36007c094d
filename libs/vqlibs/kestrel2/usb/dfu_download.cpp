// DFU download with status polling and the wait through manifestation, and
// DFU upload.

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/usb/dfu_device.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"

#include <algorithm>
#include <memory>

namespace VQ::Kestrel2 {

namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kClassOut = 0x21;
constexpr std::uint8_t kClassIn = 0xA1;
constexpr unsigned kRequestTimeoutMs = 5000;
constexpr auto kMaxPollWait = 1000ms;
constexpr auto kTolerantManifestStep = 1s;
constexpr auto kManifestStep = 10s;
constexpr std::size_t kDefaultUploadBuffer = 64 * 1024;

#ifdef VQ_DFU_IDLE_ENDS_BLOCK
// The updater's build: the keyboard's boot loader may be back in dfuIDLE by
// the time the block's status is asked.
constexpr bool kIdleEndsBlock = true;
#else
constexpr bool kIdleEndsBlock = false;
#endif

bool hasTakenBlock(std::uint8_t state)
{
    return state == DFU::dfuDNLOAD_IDLE || state == DFU::dfuMANIFEST_SYNC || state == DFU::dfuMANIFEST ||
           state == DFU::dfuMANIFEST_WAIT_RESET || (kIdleEndsBlock && state == DFU::dfuIDLE);
}

std::uint16_t applicationProductId(std::uint16_t productId)
{
    return static_cast<std::uint16_t>(productId & 0xFFF0);
}

}  // namespace

bool DFUDevice::hasUsableTransferSize() const
{
    if (transferSize != 0 && transferSize <= kMaxTransferSize)
        return true;
    KESTREL2_TRACE(Logging::error, "%s: Unsupported wTransferSize (%d)\n", "DFUDevice", transferSize);
    return false;
}

bool DFUDevice::sendDFUData(DFUClient::Payload const& payload)
{
    Request out{kClassOut, DFU::eDownload, payload.blockNumber, interfaceNumber, payload.length,
                const_cast<std::uint8_t*>(payload.data), 0};
    return request(out, "DFU_DNLOAD");
}

bool DFUDevice::writeDFUData(DFUClient::Payload const& payload, DFU::GetStatus& status)
{
    if (!sendDFUData(payload))
        return false;
    for (unsigned poll = 0; poll < kMaxStatusPolls; ++poll) {
        if (!getDFUStatus(status) || status.bStatus != DFU::OK)
            return false;
        if (hasTakenBlock(status.bState))
            return true;
        if (status.bState != DFU::dfuDNBUSY)
            return false;
        const auto pollWait = std::min(std::chrono::milliseconds(status.bwPollTimeout), kMaxPollWait);
        if (pollWait.count() > 0)
            wait(pollWait);
    }
    KESTREL2_TRACE(Logging::error, "%s: block %u still busy after %u status polls\n", "DFUDevice",
                   payload.blockNumber, kMaxStatusPolls);
    status.bStatus = DFU::errUNKNOWN;
    return false;
}

bool DFUDevice::writeImage(std::uint8_t const* data, std::uint32_t length, DFU::GetStatus& status)
{
    status = DFU::GetStatus();
    if (!data || length == 0) {
        status.bStatus = DFU::errTARGET;
        return false;
    }
    if (mode != eModeDFU) {
        status.bStatus = DFU::errWRITE;
        return false;
    }
    // The data blocks and the end block after them.
    if (!hasUsableTransferSize() ||
        !fitsBlockNumbers(length, (std::uint64_t(length) + transferSize - 1) / transferSize + 1)) {
        status.bStatus = DFU::errUNKNOWN;
        return false;
    }

    const auto payload = std::make_unique<DFUClient::Payload>();
    std::uint16_t blockNumber = 0;
    for (std::uint32_t offset = 0; offset < length; offset += payload->length, ++blockNumber) {
        payload->blockNumber = blockNumber;
        payload->length = static_cast<std::uint16_t>(std::min<std::uint32_t>(transferSize, length - offset));
        std::copy_n(data + offset, payload->length, payload->data);
        if (!writeDFUData(*payload, status))
            return false;
        reportProgress(std::uint64_t{offset} + payload->length, length);
    }

    // The end of the data: a zero-length block numbered as the next block.
    payload->blockNumber = blockNumber;
    payload->length = 0;
    if (attributes & eManifestationTolerant) {
        if (!writeDFUData(*payload, status))
            return false;
    } else if (!sendDFUData(*payload)) {
        status.bStatus = DFU::errUNKNOWN;
        return false;
    }
    return waitForManifestation(status);
}

void DFUDevice::reportProgress(std::uint64_t written, std::uint64_t total) const
{
    if (progress_)
        progress_(written, total);
}

bool DFUDevice::waitForManifestation(DFU::GetStatus& status)
{
    std::uint8_t state = DFU::dfuERROR;
    if (!getDFUState(state))
        state = DFU::dfuERROR;
    manifestationState_ = state;

    USBDeviceFactory factory;
    factory.setCallbacks([this](USBDeviceOSHandle const& handle, USBDeviceFilter const&) { onDeviceReturned(handle); },
                         nullptr);
    const bool tolerant = attributes & eManifestationTolerant;
    const std::chrono::milliseconds step = tolerant ? kTolerantManifestStep : kManifestStep;
    std::chrono::milliseconds waited{0};
    if (status.bStatus != DFU::OK)
        return false;

    for (unsigned round = 0; round < kMaxStatusPolls; ++round) {
        switch (manifestationState_) {
        case DFU::appIDLE:
        case DFU::dfuMANIFEST_WAIT_RESET:
            status.bState = manifestationState_;
            status.bStatus = DFU::OK;
            return true;
        case DFU::dfuIDLE: return getDFUStatus(status) && status.bStatus == DFU::OK;
        case DFU::dfuMANIFEST_SYNC:
            if (getDFUStatus(status) && status.bStatus != DFU::OK)
                return false;
            manifestationState_ = DFU::dfuMANIFEST;
            break;
        case DFU::dfuMANIFEST:
            wait(step);
            if (tolerant) {
                if (!getDFUStatus(status)) {
                    status.bStatus = DFU::errUNKNOWN;
                    return false;
                }
                if (status.bStatus != DFU::OK)
                    return false;
                manifestationState_ = status.bState;
            } else {
                if (std::chrono::milliseconds(detachTimeout) < waited) {
                    status.bStatus = DFU::errUNKNOWN;
                    return false;
                }
                // The device restarts in application mode.
                const std::uint16_t productId = applicationProductId(getUSBDeviceInfo().productId);
                USBDeviceFilter const* tableFilter = USBDeviceDB::getDeviceFilter(productId, eUSBDeviceTypeVendor);
                const USBDeviceFilter filter = tableFilter ? *tableFilter
                                                           : USBDeviceFilter(eUSBDeviceTypeUSB, USBDeviceDB::USBGUID,
                                                                             nullptr, getUSBDeviceInfo().vendorId,
                                                                             productId);
                factory.initWithDeviceFilter(filter, false);
            }
            waited += step;
            break;
        default: status.bStatus = DFU::errUNKNOWN; return false;
        }
    }
    KESTREL2_TRACE(Logging::error, "%s: manifestation not finished after %u status polls\n", "DFUDevice",
                   kMaxStatusPolls);
    status.bStatus = DFU::errUNKNOWN;
    return false;
}

void DFUDevice::onDeviceReturned(USBDeviceOSHandle const& handle)
{
    USBDeviceInfo found;
    if (!USBDevice::getDeviceInfoForOSHandle(handle, found, true))
        return;
    const USBDeviceInfo own = getUSBDeviceInfo();
    if (found.productId != applicationProductId(own.productId) ||
        !serialNumbersMatch(found.serialNumber, own.serialNumber))
        return;
    disconnect();
    connect(handle);
    manifestationState_ = DFU::dfuMANIFEST_WAIT_RESET;
}

bool DFUDevice::readImage(std::vector<std::uint8_t>& data, DFU::GetStatus& status, std::size_t limit)
{
    data.clear();
    data.reserve(std::min(std::max(data.capacity(), kDefaultUploadBuffer), limit));
    status = DFU::GetStatus();
    status.bStatus = DFU::errUNKNOWN;
    if (!hasUsableTransferSize())
        return false;

    std::vector<std::uint8_t> block(transferSize);
    for (std::uint32_t blockNumber = 0; blockNumber < kMaxBlocks; ++blockNumber) {
        Request in{kClassIn, DFU::eUpload, static_cast<std::uint16_t>(blockNumber), interfaceNumber, transferSize,
                   block.data(), 0};
        if (controlTransfer(in, kRequestTimeoutMs) != 0)
            return false;
        if (!getDFUStatus(status) || status.bStatus != DFU::OK)
            return false;
        if (in.transferred == 0)
            return !data.empty();
        if (!appendWithin(data, block.data(), in.transferred, limit)) {
            status.bStatus = DFU::errUNKNOWN;
            return false;
        }
    }
    KESTREL2_TRACE(Logging::error, "%s: device sends more than %u blocks\n", "DFUDevice", kMaxBlocks);
    status.bStatus = DFU::errUNKNOWN;
    return false;
}

}  // namespace VQ::Kestrel2
