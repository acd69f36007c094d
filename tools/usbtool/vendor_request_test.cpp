#include "usbtool/vendor_request_test.hpp"

#include "kestrel2/usb/usb_device.hpp"

#include <fmt/ostream.h>

#include <ctime>
#include <map>
#include <optional>
#include <vector>

namespace usbtool {

namespace {

using VQ::Kestrel2::USBDevice;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kVendorIn = 0xC0;
constexpr std::uint8_t kVendorOut = 0x40;

enum eVendorRequest : std::uint8_t {
    eUserDataBlock = 0x12,
    eDeviceDataBlock = 0x13,
    eUnsupportedRequest = 0x99,
    eSetUSBLED = 0xB2,
    eGetInfo = 0xB3,
    eGetDeviceID = 0xDD,
};

// wIndex of eGetInfo.
enum eInfoSelector : std::uint16_t {
    eProductionDate = 0,
    eFlashID = 1,
    eHardwareRevision = 2,
    eFirmwareVersion = 0x1C,  // + the version's index
};

constexpr unsigned kFirmwareVersionCount = 12;
// Products after this one must store their production date.
constexpr std::uint16_t kLastProductWithoutDate = 0x473;
constexpr std::size_t kBlockSize = 256;
constexpr std::uint16_t kBlockPartSize = 32;
// The part of the device-data block that the test writes and restores.
constexpr std::uint16_t kTestedOffset = 32;

std::uint32_t littleEndianWord(Bytes const& bytes, std::size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

// A 256-byte block read in parts of 32 bytes.
struct BlockRead {
    enum Outcome { eFailed, eInvalid, eShort, eComplete };
    Outcome outcome = eComplete;
    Bytes bytes = Bytes(kBlockSize);
    std::size_t received = 0;
};

class VendorRequestTest {
public:
    VendorRequestTest(USBDevice& device, std::ostream& out, std::ostream& errors)
        : device_(device), out_(out), errors_(errors)
    {
    }

    void run()
    {
        out_ << "\nTesting VQ Vendor specific device requests...\n\n";
        productionDate();
        flashID();
        hardwareRevision();
        firmwareVersions();
        deviceID();
        usbLED();
        userData();
        deviceData();
        stallCheck();
    }

private:
    // The bytes an IN request brought, or nullopt when it failed.
    std::optional<Bytes> read(std::uint8_t request, std::uint16_t index, std::uint16_t length)
    {
        Bytes bytes(length);
        USBDevice::Request transfer{kVendorIn, request, 0, index, length, bytes.data(), 0};
        if (device_.controlTransfer(transfer, 0) != 0)
            return std::nullopt;
        bytes.resize(transfer.transferred);
        return bytes;
    }

    bool write(std::uint8_t request, std::uint16_t value, std::uint16_t index, Bytes data = {})
    {
        USBDevice::Request transfer{kVendorOut, request, value, index, static_cast<std::uint16_t>(data.size()),
                                    data.data(), 0};
        return device_.controlTransfer(transfer, 0) == 0;
    }

    void productionDate()
    {
        out_ << "Get Production Date: ";
        const auto reply = read(eGetInfo, eProductionDate, 8);
        if (!reply) {
            out_ << (device_.getUSBDeviceInfo().productId > kLastProductWithoutDate
                         ? "  *** FAILED (mandatory but not implemented) ***"
                         : "  not supported");
        } else if (reply->size() != 8) {
            out_ << "  *** FAILED (no or invalid data) ***";
        } else if (const std::time_t seconds = littleEndianWord(*reply, 0); seconds == 0) {
            out_ << "  <none>";
        } else {
            std::tm utc{};
            gmtime_r(&seconds, &utc);
            fmt::print(out_, "  {:04}/{:02}/{:02} {:02}:{:02}:{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
        }
        out_ << '\n';
    }

    void flashID()
    {
        out_ << "Get Flash ID: ";
        const auto reply = read(eGetInfo, eFlashID, 4);
        if (!reply) {
            out_ << "         *** FAILED (mandatory but not implemented) ***";
        } else if (reply->size() != 4) {
            out_ << "         *** FAILED (no or invalid data) ***";
        } else {
            auto const& b = *reply;
            const std::uint32_t id = std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
            fmt::print(out_, "         0x{:08x} - ", id);
            flashChipName(out_, id);
        }
        out_ << '\n';
    }

    void hardwareRevision()
    {
        out_ << "Get Hardware Revision: ";
        const auto reply = read(eGetInfo, eHardwareRevision, 1);
        if (!reply)
            out_ << "*** FAILED (mandatory but not implemented) ***";
        else if (reply->empty())
            out_ << "*** FAILED (no data) ***";
        else
            out_ << unsigned((*reply)[0]);
        out_ << '\n';
    }

    // Up to the first index the device refuses.
    void firmwareVersions()
    {
        for (unsigned i = 0; i < kFirmwareVersionCount; ++i) {
            const auto reply = read(eGetInfo, static_cast<std::uint16_t>(eFirmwareVersion + i), 2);
            if (!reply)
                return;
            out_ << "Get PIC/FPGA(" << i << ") FW Version: ";
            if (reply->size() < 2) {
                out_ << "*** FAILED (device must deliver 2 bytes) ***\n";
                return;
            }
            const unsigned version = (*reply)[0] | (*reply)[1] << 8;
            fmt::print(out_, "0x{:04x} ({})\n", version, version);
        }
    }

    void deviceID()
    {
        out_ << "\nGet Device ID: ";
        const auto reply = read(eGetDeviceID, 0, 1);
        if (!reply)
            out_ << " not supported";
        else if (reply->empty())
            out_ << " *** FAILED (no data) ***";
        else
            out_ << ' ' << unsigned((*reply)[0]);
        out_ << '\n';
    }

    void usbLED()
    {
        out_ << "Set USB LED on: " << (write(eSetUSBLED, 1, 1) ? "succeeded" : "not supported") << "\n\n";
    }

    BlockRead readBlock(std::uint8_t request)
    {
        BlockRead block;
        for (std::uint16_t offset = 0; offset < kBlockSize; offset += kBlockPartSize) {
            const auto part = read(request, offset, kBlockPartSize);
            if (!part) {
                block.outcome = BlockRead::eFailed;
                return block;
            }
            if (part->size() == kBlockPartSize) {
                std::copy(part->begin(), part->end(), block.bytes.begin() + offset);
                block.received += kBlockPartSize;
                continue;
            }
            block.outcome = offset > 0 && part->empty() ? BlockRead::eShort : BlockRead::eInvalid;
            return block;
        }
        return block;
    }

    // The failure texts of a block read, or nothing when its words are shown.
    bool reportBlock(BlockRead const& block, char const* indent)
    {
        switch (block.outcome) {
        case BlockRead::eFailed: out_ << indent << "*** FAILED (mandatory but not implemented) ***\n"; return false;
        case BlockRead::eInvalid: out_ << indent << "*** FAILED (no or invalid data) ***\n"; return false;
        case BlockRead::eShort:
            out_ << indent << "*** Device delivered only " << block.received << " bytes (instead of 256) ***\n";
            return true;
        case BlockRead::eComplete: return true;
        }
        return false;
    }

    void userData()
    {
        out_ << "Get User Data block: ";
        const BlockRead block = readBlock(eUserDataBlock);
        if (reportBlock(block, "  "))
            fmt::print(out_, "  0x{:08x}\n", littleEndianWord(block.bytes, 0));
    }

    void deviceData()
    {
        out_ << "Get Device Data block: ";
        const BlockRead block = readBlock(eDeviceDataBlock);
        if (!reportBlock(block, ""))
            return;
        fmt::print(out_, "0x{:08x} 0x{:08x}\n", littleEndianWord(block.bytes, 0), littleEndianWord(block.bytes, 4));
        out_ << "Set Device Data block: ";
        // Writing back bytes that never arrived would overwrite the device's data.
        if (block.received < kTestedOffset + kBlockPartSize) {
            out_ << "*** not tested (bytes 32 to 63 were not delivered) ***\n";
            return;
        }
        const Bytes original(block.bytes.begin() + kTestedOffset, block.bytes.begin() + kTestedOffset + kBlockPartSize);
        writeDeviceData(original);
    }

    // True when the part of the device-data block reads back as `expected`.
    bool readsBack(Bytes const& expected) { return read(eDeviceDataBlock, kTestedOffset, kBlockPartSize) == expected; }

    void writeDeviceData(Bytes const& original)
    {
        Bytes changed = original;
        for (auto& byte : changed)
            byte = static_cast<std::uint8_t>(~byte);
        if (!write(eDeviceDataBlock, 0, kTestedOffset, changed)) {
            out_ << "*** FAILED (mandatory but not implemented) ***\n";
            return;
        }
        const bool verified = readsBack(changed);
        const bool restored = write(eDeviceDataBlock, 0, kTestedOffset, original) && readsBack(original);
        if (verified && restored)
            out_ << "succeeded (read/write/verify/restore)";
        if (!verified)
            out_ << "*** FAILED (data written couldn't be verified) ***";
        if (!restored)
            out_ << (verified ? "" : " ") << "*** FAILED (original data couldn't be restored) ***";
        out_ << '\n';
        if (!restored)
            reportLostData(original);
    }

    void reportLostData(Bytes const& original)
    {
        errors_ << "ERROR: bytes 32 to 63 of the device data block could not be restored. Write them back with:\n"
                << "ERROR:   VQUSBTool -d 0x" << fmt::format("{:04x}", device_.getUSBDeviceInfo().productId);
        if (!device_.getUSBDeviceInfo().serialNumber.empty())
            errors_ << " -s " << device_.getUSBDeviceInfo().serialNumber;
        fmt::print(errors_, " -w V D 0x{:02x} 0 {} {}", unsigned(eDeviceDataBlock), kTestedOffset, original.size());
        for (auto byte : original)
            fmt::print(errors_, " 0x{:02x}", byte);
        errors_ << std::endl;
    }

    void stallCheck()
    {
        out_ << "\nStall unsupported requests: ";
        if (write(eUnsupportedRequest, 5, 0x11))
            out_ << "*** FAILED write (should STALL) ***";
        else if (read(eUnsupportedRequest, 0x11, 1))
            out_ << "*** FAILED read(1) (should STALL) ***";
        else
            out_ << "succeeded";
        out_ << '\n';
    }

    USBDevice& device_;
    std::ostream& out_;
    std::ostream& errors_;
};

}  // namespace

void testVendorRequests(USBDevice& device, std::ostream& out, std::ostream& errors)
{
    VendorRequestTest(device, out, errors).run();
}

std::ostream& flashChipName(std::ostream& out, std::uint32_t id)
{
    static const std::map<std::uint32_t, char const*> kNames = {
        {0x00000000, "<invalid/error>"},
        {0x1F430000, "Atmel AT25DF021"},
        {0x1F440100, "Atmel AT25DF041"},
        {0x1F450101, "Atmel AT25DF081A"},
        {0x48502515, "Freescale MKL25Z (HanPin)"},
        {0x48505449, "Texas Instruments TMS320 (HanPin)"},
        {0x4850544A, "Texas Instruments TMS320 + iMXRT1011 (HanPin)"},
        {0x6E6F6E33, "non3 (GVM)"},
        {0x6E6F6E65, "none (n/a)"},
        {0x73743332, "STMicroelectronics STM32 Family"},
        {0x9D401400, "ISSI IS25LQ080"},
        {0x9D601400, "ISSI IS25LP080"},
        {0xC2201400, "Macronix MX25L8006E"},
        {0xC2201600, "Macronix MX25L3206E"},
    };
    const auto found = kNames.find(id);
    if (found != kNames.end())
        return out << found->second;
    fmt::print(out, "0x{:08x} (unknown)", id);
    return out;
}

}  // namespace usbtool
