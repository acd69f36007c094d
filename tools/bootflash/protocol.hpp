#pragma once

#include "bootflash/packets.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The host side of the Cypress PSoC bootloader protocol: a bootloadable file
// is checked against the bootloader's silicon, its rows are erased,
// programmed or verified one by one, the application is activated or its
// checksum verified, and the bootloader is told to exit. One run at a time,
// on the caller's thread.
namespace bootflash {

// What the protocol is given to reach the bootloader. Every entry returns 0
// or an error code of the transport.
struct Transport {
    std::function<int()> open;
    std::function<int()> close;
    // Exactly `count` bytes of the last response.
    std::function<int(std::uint8_t* buffer, std::size_t count)> read;
    std::function<int(std::uint8_t const* bytes, std::size_t count)> write;
    std::size_t maxTransfer = 64;
};

enum Action : std::uint8_t {
    eProgram = 0,
    eErase = 1,
    eVerify = 2,
};

// Called after each row done, with the row's count of data bytes.
using Progress = std::function<void(std::uint8_t arrayId, std::uint16_t rowNumber, std::size_t bytes)>;

// Runs the action over the file; a result code of result_codes.hpp.
int programFile(Action action, std::string const& path, Transport const& transport, Progress const& progress = {});

// Ends the running programFile before its next row (with eAborted).
void requestAbort();

// Sends Exit Bootloader, which needs no response.
int exitBootloader(Transport const& transport, ChecksumType type = eSumChecksum);

}  // namespace bootflash
