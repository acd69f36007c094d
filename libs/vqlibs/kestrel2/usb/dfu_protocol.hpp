#pragma once

#include <cstdint>
#include <string>

// The host's view of USB DFU 1.1: request numbers, device states and status
// codes, the answer of DFU_GETSTATUS and one download block.
namespace VQ::Kestrel2::DFU {

enum eRequest : std::uint8_t {
    eDetach = 0,
    eDownload = 1,
    eUpload = 2,
    eGetStatus = 3,
    eClearStatus = 4,
    eGetState = 5,
    eAbort = 6,
};

enum eState : std::uint8_t {
    appIDLE = 0,
    appDETACH = 1,
    dfuIDLE = 2,
    dfuDNLOAD_SYNC = 3,
    dfuDNBUSY = 4,
    dfuDNLOAD_IDLE = 5,
    dfuMANIFEST_SYNC = 6,
    dfuMANIFEST = 7,
    dfuMANIFEST_WAIT_RESET = 8,
    dfuUPLOAD_IDLE = 9,
    dfuERROR = 10,
};

enum eStatus : std::uint8_t {
    OK = 0,
    errTARGET = 1,
    errWRITE = 3,
    errUNKNOWN = 14,
};

// The 6-byte answer of DFU_GETSTATUS. The host puts codes of its own into
// bStatus when an operation fails before the device could answer: errTARGET
// for an empty image, errWRITE outside DFU mode, errUNKNOWN for an unusable
// transfer size or a failed end of download.
struct GetStatus {
    static constexpr std::uint16_t kSize = 6;

    std::uint8_t bStatus = OK;
    std::uint32_t bwPollTimeout = 0;  // milliseconds, 24 bits on the wire
    std::uint8_t bState = appIDLE;
    std::uint8_t iString = 0;

    static GetStatus fromBytes(std::uint8_t const (&bytes)[kSize]);
};

// "OK (No error condition is present)", "errTARGET (...)", ...; "?unknown?"
// beyond 15.
char const* statusName(unsigned status);
// "appIDLE" ... "dfuERROR"; "?unknown?" beyond 10.
char const* stateName(unsigned state);

}  // namespace VQ::Kestrel2::DFU

namespace VQ::Kestrel2::DFUClient {

// One download block.
struct Payload {
    static constexpr std::uint16_t kMaxLength = 8192;

    std::uint16_t blockNumber = 0;
    std::uint16_t length = 0;
    std::uint8_t data[kMaxLength];
};

}  // namespace VQ::Kestrel2::DFUClient
