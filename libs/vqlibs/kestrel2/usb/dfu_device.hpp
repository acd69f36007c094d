#pragma once

#include "kestrel2/usb/usb_device.hpp"

#include <cstdint>

namespace VQ::Kestrel2 {

// The USB DFU 1.1 device class. Connecting reads the DFU interface and its
// functional descriptor from the configuration; the DFU requests, image
// transfers and re-enumeration belong to the DFU tools.
class DFUDevice : public USBDevice {
public:
    enum eMode : std::uint8_t {
        eModeNone = 0,     // no DFU interface found
        eModeRuntime = 1,  // application (run-time) mode
        eModeDFU = 2,      // DFU mode
    };

    DFUDevice() = default;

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

protected:
    std::uint8_t mode = eModeNone;
    std::uint8_t attributes = 0;       // bmAttributes: download, upload, manifestation tolerant, will detach
    std::uint16_t detachTimeout = 0;   // wDetachTimeOut, milliseconds
    std::uint16_t transferSize = 0;    // wTransferSize
    std::uint8_t interfaceNumber = 0;  // wIndex of every DFU class request
};

}  // namespace VQ::Kestrel2
