#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// A link-time stand-in for a few libusb calls, for the tests that need what
// the emulated bus cannot show: a failing libusb_init, opens refused with an
// access error, and the time-outs the library passes. Every other call goes
// to the real libusb. Linked only into the tests that use it.
namespace VQ::Kestrel2::Testing::LibUSBSpy {

// The next libusb_init calls fail with `error` (0 lets them through again).
void failInit(int error);
// The next `times` opens of the device at bus/address fail with
// LIBUSB_ERROR_ACCESS.
void denyOpen(std::uint8_t bus, std::uint8_t address, unsigned times);
// When each libusb_open of that device was called.
std::vector<std::chrono::steady_clock::time_point> openAttempts(std::uint8_t bus, std::uint8_t address);

struct ControlCall {
    std::uint8_t requestType;
    std::uint8_t request;
    std::uint16_t value;
    std::uint16_t index;
    std::uint16_t length;
    unsigned timeoutMs;
};
struct TransferCall {
    std::uint8_t endpoint;
    int length;
    unsigned timeoutMs;
};
std::vector<ControlCall> controlCalls();
std::vector<TransferCall> interruptCalls();
std::vector<TransferCall> bulkCalls();

}  // namespace VQ::Kestrel2::Testing::LibUSBSpy
