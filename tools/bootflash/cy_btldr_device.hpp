#pragma once

#include "bootflash/protocol.hpp"
#include "kestrel2/usb/hid_device.hpp"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace VQ::Kestrel2 {

// The HID transport of the bootloader protocol: command packets go out as
// output reports, responses arrive as input reports (a report id, then at
// most 64 bytes) and wait in a 64-byte buffer until the protocol reads them.
class CyBtldrDevice : public HIDDevice {
public:
    static constexpr std::size_t kBufferSize = 64;

    // The transport's error codes.
    enum eError : int {
        eTimeout = 2,     // no response in time
        eTooLong = 4,     // a packet longer than a report
        eNoDevice = 6,    // not connected, or the report could not be sent
    };

    explicit CyBtldrDevice(std::chrono::milliseconds responseTimeout = std::chrono::seconds(1));

    // The transport over this device, for one run of the protocol.
    bootflash::Transport transport();

    // Copies `count` bytes of the last response, waiting for one until the
    // response time-out has passed since the call.
    int readResponse(std::uint8_t* buffer, std::size_t count);

private:
    // Where responses wait; shared with the report callback, which the base
    // class may still run while this object goes.
    struct Inbox {
        std::mutex mutex;
        std::condition_variable arrived;
        std::array<std::uint8_t, kBufferSize> buffer{};
        bool received = false;

        void take(HIDReport const& report);
    };

    int open();
    int close();
    int write(std::uint8_t const* bytes, std::size_t count);

    const std::chrono::milliseconds responseTimeout_;
    const std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
};

}  // namespace VQ::Kestrel2
