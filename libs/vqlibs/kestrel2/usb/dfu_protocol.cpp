#include "kestrel2/usb/dfu_protocol.hpp"

#include <array>

namespace VQ::Kestrel2::DFU {

namespace {

constexpr char const* kUnknown = "?unknown?";

constexpr std::array<char const*, 16> kStatusNames = {
    "OK (No error condition is present)",
    "errTARGET (File is not targeted for use by this device)",
    "errFILE (File is for this device but fails some vendor-specific verification test)",
    "errWRITE (Device is unable to write memory)",
    "errERASE (Memory erase function failed)",
    "errCHECK_ERASED (Memory erase check failed)",
    "errPROG (Program memory function failed)",
    "errVERIFY (Programmed memory failed verification)",
    "errADDRESS (Cannot program memory due to received address that is out of range)",
    "errNOTDONE (Received DFU_DNLOAD with wLength = 0, but device does not think it has all of the data yet)",
    "errFIRMWARE (Device's firmware is corrupt. It cannot return to run-time (non-DFU) operations)",
    "errVENDOR (iString indicates a vendor-specific error)",
    "errUSBR (Device detected unexpected USB reset signaling)",
    "errPOR (Device detected unexpected power on reset)",
    "errUNKNOWN (Something went wrong, but the device does not know what it was)",
    "errSTALLEDPKT (Device stalled an unexpected request)",
};

constexpr std::array<char const*, 11> kStateNames = {
    "appIDLE",          "appDETACH",   "dfuIDLE",    "dfuDNLOAD_SYNC",         "dfuDNBUSY",       "dfuDNLOAD_IDLE",
    "dfuMANIFEST_SYNC", "dfuMANIFEST", "dfuMANIFEST_WAIT_RESET", "dfuUPLOAD_IDLE", "dfuERROR",
};

}  // namespace

GetStatus GetStatus::fromBytes(std::uint8_t const (&bytes)[kSize])
{
    GetStatus status;
    status.bStatus = bytes[0];
    status.bwPollTimeout = static_cast<std::uint32_t>(bytes[1] | bytes[2] << 8 | bytes[3] << 16);
    status.bState = bytes[4];
    status.iString = bytes[5];
    return status;
}

char const* statusName(unsigned status)
{
    return status < kStatusNames.size() ? kStatusNames[status] : kUnknown;
}

char const* stateName(unsigned state)
{
    return state < kStateNames.size() ? kStateNames[state] : kUnknown;
}

}  // namespace VQ::Kestrel2::DFU
