#pragma once

#include "kestrel2/usb/testing/emulated_hardware.hpp"
#include "kestrel2/usb/testing/virtual_usb_device.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VQ::Kestrel2::Testing {

class VirtualUSBBus;

// The DFU functional descriptor.
struct DFUFunctional {
    std::uint8_t attributes = 0x0F;  // download, upload, manifestation tolerant, will detach
    std::uint16_t detachTimeout = 255;
    std::uint16_t transferSize = 1024;
    std::uint16_t version = 0x0110;

    std::vector<std::uint8_t> bytes() const;
};

struct EmulatedDFUSpec {
    // The device in application mode. Its DFU run-time interface (class 0xFE,
    // subclass 1) gets the functional descriptor below; without one, one is
    // appended. In DFU mode the device enumerates under (product id & 0xFFF0)
    // | 2 with the same strings and a single DFU interface 0.
    DeviceSpec application;
    DFUFunctional functional;
    bool startInDFUMode = false;
    // From leaving the bus (10 ms after answering the request that makes it
    // leave) to coming back in the other mode.
    std::chrono::milliseconds reenumerationDelay{100};
    // From the first status request after the end of a download until the
    // image is in flash.
    std::chrono::milliseconds manifestationTime{50};
    // Answers of vendor request 0xB3: with wIndex 1 the flash id (nullopt
    // stalls), with wIndex 2 one byte (nullopt stalls).
    std::optional<std::vector<std::uint8_t>> flashId = std::vector<std::uint8_t>{'s', 't', '3', '2'};
    std::optional<std::uint8_t> flashByte = 0;
    // The wIndex that the SF2R image requests must carry.
    std::uint16_t sf2rGuard = 0;
    // dfuDNBUSY answers before a download block is taken, with this poll
    // time-out.
    unsigned busyPolls = 0;
    std::uint32_t pollTimeout = 0;
};

// A device with a USB DFU 1.1 interface on a bus: in application mode
// (appIDLE, appDETACH) under its product id, in DFU mode (dfuIDLE ...
// dfuMANIFEST_WAIT_RESET, dfuERROR) under the product id with bit 1 set. It
// leaves the bus and comes back in the other mode after a detach, the reset
// requests 0xF0 to 0xF3, and, when it is not manifestation tolerant, after a
// manifestation. A download fills its flash; uploads read the upload source.
// It also answers the maker's vendor requests: the flash id, and vendor and
// SF2R images in blocks of 256 bytes.
//
// Every control transfer is logged as one line:
//   "21 01 0002 0000 0400 DFU_DNLOAD -> 1024 bytes"
// (bmRequestType, bRequest, wValue, wIndex, wLength, a name, and the bytes
// moved, "stall" or "no reply").
class EmulatedDFUDevice : public EmulatedHardware {
public:

    struct Block {
        std::uint16_t number;
        std::uint16_t length;
        bool operator==(Block const&) const = default;
    };

    EmulatedDFUDevice(VirtualUSBBus& bus, EmulatedDFUSpec spec, Timing timing = Timing::Manual);
    // Unplugs the device; its time stops.
    ~EmulatedDFUDevice() override;

    bool inDFUMode() const;
    std::uint8_t state() const;

    std::vector<std::string> log() const;
    void clearLog();
    // The blocks of the last download, the end block included.
    std::vector<Block> downloadBlocks() const;
    // The image of the last completed manifestation.
    std::vector<std::uint8_t> flash() const;
    void setUploadSource(std::vector<std::uint8_t> bytes);
    // Vendor images 0..7, and the SF2R image: what the host wrote, and what a
    // read sends back.
    std::vector<std::uint8_t> vendorImage(std::uint8_t index) const;
    void setVendorImage(std::uint8_t index, std::vector<std::uint8_t> bytes);
    std::vector<std::uint8_t> sf2rImage() const;

    // Scripted faults: such requests stall after `after` further answers;
    // status answers are cut to `length` bytes; every status poll answers
    // dfuDNBUSY; manifestation never ends.
    void stallRequests(std::uint8_t requestType, std::uint8_t request, unsigned after = 0);
    void cutStatusAnswers(std::size_t length);
    void stayBusy(bool busy);
    void keepManifesting(bool manifesting);

    class Core;

private:
    void install(VirtualUSBDevice& device) override;

    std::shared_ptr<Core> core_;
};

}  // namespace VQ::Kestrel2::Testing
