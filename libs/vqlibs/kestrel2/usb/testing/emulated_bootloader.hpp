#pragma once

#include "kestrel2/usb/testing/emulated_hardware.hpp"
#include "kestrel2/usb/testing/virtual_usb_device.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VQ::Kestrel2::Testing {

class VirtualUSBBus;

struct EmulatedBootloaderSpec {
    // The device while its coprocessor runs the application; its serial
    // number is 16 characters padded with blanks, as the coprocessor reports
    // it.
    DeviceSpec runtime;
    // wValue and wIndex that the switch request must carry.
    std::uint16_t switchValue = 0;
    std::uint16_t switchIndex = 0;
    // What Enter Bootloader answers.
    std::uint32_t siliconId = 0x1E9602AA;
    std::uint8_t siliconRevision = 0x11;
    std::uint32_t bootloaderVersion = 0x010214;
    // The packet checksum: false the byte sum, true CRC-16/X.25.
    bool crcChecksum = false;
    // First and last row of each flash array, by array id.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> arrays = {{0, 511}};
    // 0 for a bootloader without application slots (status 5 for Get
    // Application Status).
    unsigned applicationSlots = 0;
    // From the switch request to the bootloader's arrival, and from Exit
    // Bootloader to the application's.
    std::chrono::milliseconds reenumerationDelay{100};
    // Data bytes after the report id in each input report.
    std::size_t reportSize = 64;
};

// The Cypress PSoC bootloader of a device's coprocessor on a bus. The
// running device answers the maker's switch request (bmRequestType 0x42,
// bRequest 0x8F, with the guard values) by leaving the bus; it comes back as
// a HID device under the product id with bit 1 set and the same serial
// number, which takes command packets as output reports and answers them as
// input reports (a report id byte first). It programs, erases and verifies
// rows, keeps application slots, and goes back to the application after Exit
// Bootloader. The switch request and every command packet are logged as one
// line each:
//   "8f Switch to Bootloader 4254 4c44 -> restarting"
//   "39 Program Row 01 0005: 22 bytes -> 00"
// (command, name, the array and row where there is one, the data bytes, and
// the status answered or "no answer").
class EmulatedBootloader : public EmulatedHardware {
public:
    using Row = std::pair<std::uint8_t, std::uint16_t>;  // array id, row number

    static constexpr std::uint8_t kOutEndpoint = 0x02;
    static constexpr std::uint8_t kInEndpoint = 0x81;

    EmulatedBootloader(VirtualUSBBus& bus, EmulatedBootloaderSpec spec, Timing timing = Timing::Manual);
    ~EmulatedBootloader() override;

    bool inBootloader() const;

    std::vector<std::string> log() const;
    // The command packets as they arrived.
    std::vector<std::vector<std::uint8_t>> packets() const;
    // The rows programmed, and the rows erased.
    std::map<Row, std::vector<std::uint8_t>> rows() const;
    std::vector<Row> erasedRows() const;
    bool exited() const;
    std::uint8_t activeApplication() const;

    // Scripted faults: the command goes unanswered.
    void loseAnswerTo(std::uint8_t command);

    class Core;

private:
    void install(VirtualUSBDevice& device) override;

    std::shared_ptr<Core> core_;
};

}  // namespace VQ::Kestrel2::Testing
