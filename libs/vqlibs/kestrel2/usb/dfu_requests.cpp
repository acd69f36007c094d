// The single requests of the DFU device: the DFU class requests, the reset
// requests and the flash-chip id.

#include "kestrel2/logging.hpp"
#include "kestrel2/usb/dfu_device.hpp"

namespace VQ::Kestrel2 {

namespace {

constexpr std::uint8_t kClassOut = 0x21;  // host to device, class, interface
constexpr std::uint8_t kClassIn = 0xA1;
constexpr std::uint8_t kVendorDeviceIn = 0xC0;
constexpr unsigned kRequestTimeoutMs = 5000;

enum eResetRequest : std::uint8_t {
    eResetDevice = 0xF0,
    eRevertFactory = 0xF1,
    eResetIntoDFU = 0xF2,
    eResetFromDFU = 0xF3,
};

constexpr std::uint8_t kFlashIdRequest = 0xB3;
constexpr std::uint16_t kFlashIdIndex = 1;

}  // namespace

bool DFUDevice::request(Request& request, char const* name)
{
    const Status status = controlTransfer(request, kRequestTimeoutMs);
    if (status == 0)
        return true;
    if (name)
        KESTREL2_TRACE(Logging::fault, "%s: %s failed with status 0x%x (%s)\n", "DFUDevice", name,
                       static_cast<unsigned>(status), statusAsString(status));
    return false;
}

bool DFUDevice::sendClassRequest(std::uint8_t bRequest, std::uint16_t wValue, char const* name)
{
    Request out{kClassOut, bRequest, wValue, interfaceNumber, 0, nullptr, 0};
    return request(out, name);
}

bool DFUDevice::sendDFUDetach()
{
    if (attributes & eWillDetach)
        return sendClassRequest(DFU::eDetach, detachTimeout, "DFU_DETACH");
    return resetIntoDFU();
}

bool DFUDevice::getDFUStatus(DFU::GetStatus& status)
{
    std::uint8_t bytes[DFU::GetStatus::kSize] = {};
    Request in{kClassIn, DFU::eGetStatus, 0, interfaceNumber, sizeof bytes, bytes, 0};
    if (!request(in, "DFU_GETSTATUS") || in.transferred != sizeof bytes)
        return false;
    status = DFU::GetStatus::fromBytes(bytes);
    return true;
}

bool DFUDevice::getDFUState(std::uint8_t& state)
{
    std::uint8_t byte = 0;
    Request in{kClassIn, DFU::eGetState, 0, interfaceNumber, 1, &byte, 0};
    if (!request(in, "DFU_GETSTATE") || in.transferred != 1)
        return false;
    state = byte;
    return true;
}

bool DFUDevice::sendDFUClearStatus()
{
    return sendClassRequest(DFU::eClearStatus, 0, "DFU_CLRSTATUS");
}

bool DFUDevice::sendDFUAbort()
{
    return sendClassRequest(DFU::eAbort, 0, "DFU_ABORT");
}

bool DFUDevice::resetDevice()
{
    return sendClassRequest(eResetDevice, 0, "XMOS_DFU_RESETDEVICE");
}

bool DFUDevice::revertFactory()
{
    return sendClassRequest(eRevertFactory, 0, "XMOS_DFU_REVERTFACTORY");
}

bool DFUDevice::resetIntoDFU()
{
    return sendClassRequest(eResetIntoDFU, 0, "XMOS_DFU_RESETINTODFU");
}

bool DFUDevice::resetFromDFU()
{
    return sendClassRequest(eResetFromDFU, 0, "XMOS_DFU_RESETFROMDFU");
}

bool DFUDevice::returnToAPPMode()
{
    if (isConnected() && mode == eModeRuntime)
        return true;
    if (attributes & eWillDetach)
        return sendClassRequest(DFU::eDetach, detachTimeout, "DFU_DETACH");
    return resetFromDFU();
}

std::uint32_t DFUDevice::getFlashId()
{
    std::uint8_t bytes[4] = {};
    Request in{kVendorDeviceIn, kFlashIdRequest, 0, kFlashIdIndex, sizeof bytes, bytes, 0};
    if (controlTransfer(in, 0) != 0 || in.transferred != sizeof bytes)
        return 0;
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace VQ::Kestrel2
