#pragma once

#include "kestrel2/usb/usb_device.hpp"

#include <cstdint>
#include <functional>
#include <mutex>

namespace VQ::Kestrel2 {

// The device class for a vendor-specific interface (class 255) reached through
// numbered pipes: bulk and interrupt writes, and one asynchronous bulk-IN
// reader that hands every received block to a callback on the libusb event
// thread.
class VQUCDevice : public USBDevice {
public:
    // Pipes by bit value; a set of pipes is their OR.
    enum ePipe : unsigned {
        ePipeBulkIn = 1,
        ePipeBulkOut = 2,
        ePipeInterruptIn = 4,
        ePipeInterruptOut = 8,
    };
    // Runs on the libusb event thread, must return quickly and must not call
    // this device's operations.
    using ReadCallback = std::function<void(std::uint8_t const* data, int length)>;

    VQUCDevice();
    // Cancels the read and releases the interfaces first.
    ~VQUCDevice() override;

    // Opens the requested pipes on the endpoints of the vendor interface with
    // `subclass`, claiming each interface once. The interrupt-IN pipe is
    // refused. False when a pipe cannot be opened or found (pipes opened
    // before stay open).
    virtual bool openPipes(int subclass, unsigned flags);
    virtual void closePipes();
    // Reading goes through the read callback; always 0.
    virtual int readPipe(unsigned pipe, std::uint8_t* data, int length);
    // Pipe 2 (bulk) or 8 (interrupt); true only when every byte went out.
    virtual bool writePipe(unsigned pipe, std::uint8_t const* data, int length);
    // Blocks read while no callback is set are dropped.
    virtual bool setReadCallback(ReadCallback callback);
    virtual void resetReadCallback();

    using USBDevice::osMutex;

    class OSImpl;

private:
    OSImpl& vqucOSImpl() const;
};

}  // namespace VQ::Kestrel2
