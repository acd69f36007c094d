#pragma once

#include "kestrel2/usb/dfu_protocol.hpp"
#include "kestrel2/usb/usb_device.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VQ::Kestrel2 {

// The host side of USB DFU 1.1 with the maker's extensions: the DFU class
// requests, download with status polling and the wait through manifestation,
// upload, the reset requests of the XMOS DFU family, image transfer by vendor
// requests, the flash-chip id, and the wait for a device that re-enumerates
// in DFU mode under its product id with bit 1 set (application id + 2) and
// the same serial number.
//
// Every operation runs on the caller's thread and blocks. The waits between
// polls and enumerations go through the wait function, which tests replace.
class DFUDevice : public USBDevice {
public:
    enum eMode : std::uint8_t {
        eModeNone = 0,     // no DFU interface found
        eModeRuntime = 1,  // application (run-time) mode
        eModeDFU = 2,      // DFU mode
    };

    // bmAttributes of the functional descriptor.
    enum eAttribute : std::uint8_t {
        eCanDownload = 0x01,
        eCanUpload = 0x02,
        eManifestationTolerant = 0x04,
        eWillDetach = 0x08,
    };

    // A DFU interface and its functional descriptor.
    struct Interface {
        std::uint8_t number = 0;
        std::uint8_t mode = eModeNone;
        std::uint8_t attributes = 0;
        std::uint16_t detachTimeout = 0;
        std::uint16_t transferSize = 0;
    };

    using WaitFunction = std::function<void(std::chrono::milliseconds)>;
    // Told after each block an image write has sent: bytes sent so far, of all.
    using ProgressFunction = std::function<void(std::uint64_t written, std::uint64_t total)>;

    // The largest usable wTransferSize.
    static constexpr std::uint16_t kMaxTransferSize = 8191;
    // Vendor and SF2R images travel in blocks of this size.
    static constexpr std::uint16_t kVendorBlockSize = 256;
    // Image indexes 0..7 of the vendor image requests.
    static constexpr std::uint8_t kMaxImageIndex = 7;
    // The wIndex guard of the SF2R requests, which the device firmware checks
    // (a build setting).
    static const std::uint16_t kSF2RGuard;
    // A device that keeps answering dfuDNBUSY, or keeps reporting dfuMANIFEST
    // while manifestation tolerant, is given up after this many polls.
    static constexpr unsigned kMaxStatusPolls = 300;
    // Block numbers are 16 bits wide: an image travels in at most this many
    // blocks, its end block included.
    static constexpr std::uint32_t kMaxBlocks = 65536;
    // Reads stop at this many bytes unless the caller gives the device's
    // flash size: 16 MiB, all that 65,536 vendor blocks of 256 bytes address.
    static constexpr std::size_t kDefaultReadLimit = std::size_t(kMaxBlocks) * kVendorBlockSize;

    DFUDevice();

    // Walks a configuration descriptor of `size` bytes for the DFU interface
    // (as queryDFUInfo below); nullopt when it has none.
    static std::optional<Interface> findInterface(std::uint8_t const* configuration, std::uint32_t size);

    // "No DFU interface available.", "App / Runtime", "DFU", "?unknown?".
    static char const* modeName(std::uint8_t mode);
    // The set bits of the low four: "Download, Upload, Manifestation
    // tolerant, Will detach"; "?none?" for none.
    static std::string attributesName(std::uint8_t attributes);

    // Connects through the base class; true only when the device has a DFU
    // interface.
    bool connect(USBDeviceOSHandle const& handle);
    void postConnect() override;
    // Finds the DFU interface: the first interface descriptor of class 0xFE,
    // subclass 1, protocol 0 to 2 that is directly followed by a functional
    // descriptor. Without one the mode and descriptor fields become 0. False
    // only when the configuration descriptor cannot be read.
    bool queryDFUInfo();

    // The four fields of the functional descriptor's interface; false when
    // the device has no DFU interface.
    bool getDFUInfo(std::uint8_t& mode, std::uint8_t& attributes, std::uint16_t& detachTimeout,
                    std::uint16_t& transferSize) const;
    std::uint8_t getInterfaceNumber() const { return interfaceNumber; }
    std::uint8_t getMode() const { return mode; }

    // Replaces the real sleep between polls and enumerations.
    void setWaitFunction(WaitFunction wait) { wait_ = std::move(wait); }
    // Follows writeImage, writeVendorImage and writeSF2RImage; none: not told.
    void setProgressFunction(ProgressFunction progress) { progress_ = std::move(progress); }

    // DFU class requests; a failed one is traced at level fault.
    // DFU_DETACH with wValue = wDetachTimeOut for a device that detaches by
    // itself, the reset into DFU mode (0xF2) for any other.
    bool sendDFUDetach();
    // True only when exactly 6 bytes came back.
    bool getDFUStatus(DFU::GetStatus& status);
    // True only when exactly 1 byte came back.
    bool getDFUState(std::uint8_t& state);
    bool sendDFUClearStatus();
    bool sendDFUAbort();
    // The reset requests 0xF0 to 0xF3.
    bool resetDevice();
    bool revertFactory();
    bool resetIntoDFU();
    bool resetFromDFU();
    // True at once in application mode; otherwise DFU_DETACH (will detach)
    // or the reset from DFU mode (0xF3).
    bool returnToAPPMode();
    // The four bytes of vendor request 0xB3 as a big-endian number ("st32" is
    // 0x73743332); 0 when the request fails or brings fewer bytes.
    std::uint32_t getFlashId();

    // One download block, then DFU_GETSTATUS until the device has taken it
    // (dfuDNLOAD_IDLE or one of the manifestation states).
    bool writeDFUData(DFUClient::Payload const& payload, DFU::GetStatus& status);
    // The DFU_DNLOAD alone, without polling.
    bool sendDFUData(DFUClient::Payload const& payload);
    // Downloads an image in DFU mode in blocks of wTransferSize, ends it with
    // a zero-length block numbered as the next block, and waits through the
    // manifestation (a device that is not manifestation tolerant restarts in
    // application mode; the object then reconnects to it). `status` holds
    // the device's last status or the host's own code.
    bool writeImage(std::uint8_t const* data, std::uint32_t length, DFU::GetStatus& status);
    // Uploads blocks of wTransferSize until an empty one; `data` holds what
    // was read, also on failure. A device that sends more than `limit` bytes
    // (or more blocks than the block numbers count) fails the upload.
    bool readImage(std::vector<std::uint8_t>& data, DFU::GetStatus& status, std::size_t limit = kDefaultReadLimit);

    // Vendor images (FPGA, PIC, picture images; index 0..7) and SF2R images,
    // in DFU mode, in blocks of 256 bytes ending with a short (possibly
    // empty) block. An image needing more than kMaxBlocks blocks is refused
    // before the first block.
    bool writeVendorImage(std::uint8_t const* data, std::uint32_t length, std::uint8_t imageIndex);
    bool writeSF2RImage(std::uint8_t const* data, std::uint32_t length);
    // Read until a block shorter than 256 bytes; `data` holds the bytes
    // actually transferred, also on failure. More than `limit` bytes fail
    // the read.
    bool readVendorImage(std::vector<std::uint8_t>& data, std::uint8_t imageIndex,
                         std::size_t limit = kDefaultReadLimit);
    bool readSF2RImage(std::vector<std::uint8_t>& data, std::size_t limit = kDefaultReadLimit);

    // After a detach: waits for the device to come back in DFU mode under
    // (product id & 0xFFF0) | 2 with the same serial number and connects to
    // it. True at once when already connected in DFU mode.
    bool reconnectInDFUMode();

protected:
    std::uint8_t mode = eModeNone;
    std::uint8_t attributes = 0;       // bmAttributes: download, upload, manifestation tolerant, will detach
    std::uint16_t detachTimeout = 0;   // wDetachTimeOut, milliseconds
    std::uint16_t transferSize = 0;    // wTransferSize
    std::uint8_t interfaceNumber = 0;  // wIndex of every DFU class request

private:
    // One control transfer with the 5000 ms time-out of the DFU requests;
    // `name` (or null) is traced at level fault when it fails.
    bool request(Request& request, char const* name);
    bool sendClassRequest(std::uint8_t bRequest, std::uint16_t wValue, char const* name);
    bool hasUsableTransferSize() const;
    bool waitForManifestation(DFU::GetStatus& status);
    void onDeviceReturned(USBDeviceOSHandle const& handle);
    bool writeVendorBlocks(std::uint8_t requestType, std::uint8_t bRequest, std::uint16_t wIndex,
                           std::uint8_t const* data, std::uint32_t length);
    bool readVendorBlocks(std::uint8_t requestType, std::uint8_t bRequest, std::uint16_t wIndex,
                          std::vector<std::uint8_t>& data, std::size_t limit);
    // False (and traced) when an image of `length` bytes needs more blocks
    // than the block numbers count.
    static bool fitsBlockNumbers(std::uint32_t length, std::uint64_t blocks);
    // Appends `count` bytes of a block unless that passes `limit`.
    static bool appendWithin(std::vector<std::uint8_t>& data, std::uint8_t const* block, std::size_t count,
                             std::size_t limit);
    void wait(std::chrono::milliseconds duration);

    void reportProgress(std::uint64_t written, std::uint64_t total) const;

    WaitFunction wait_;
    ProgressFunction progress_;
    std::uint8_t manifestationState_ = DFU::dfuERROR;
};

}  // namespace VQ::Kestrel2
