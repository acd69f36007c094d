/*
 * Emulates a device that answers vendor control requests from a specification held in memory. The
 * constructor plugs the device in and installs a handler, which passes each request to
 * State::control; from there it goes by direction and then by request number to a small answering
 * method. A reply is data, a stall, or nullopt for request types the emulation does not handle.
 * Handler and accessors share one State and its mutex, so a test can read the blocks and the LED
 * while the bus delivers requests.
 */
#include "kestrel2/usb/testing/emulated_vendor_device.hpp"

#include <algorithm>
#include <mutex>

namespace VQ::Kestrel2::Testing {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kVendorIn = 0xC0;
constexpr std::uint8_t kVendorOut = 0x40;
constexpr std::uint8_t kUserData = 0x12;
constexpr std::uint8_t kDeviceData = 0x13;
constexpr std::uint8_t kSetUSBLED = 0xB2;
constexpr std::uint8_t kGetInfo = 0xB3;
constexpr std::uint8_t kGetDeviceId = 0xDD;
constexpr std::uint16_t kFirmwareVersion = 0x1C;

// An empty vector still gives a reply without data; only nullopt stalls.
std::optional<ControlReply> answer(std::optional<Bytes> const& bytes)
{
    return bytes ? ControlReply::withData(*bytes) : ControlReply::stall();
}

}  // namespace

// Shared with the control handler, which runs on the bus's thread.
struct EmulatedVendorDevice::State {
    mutable std::mutex mutex;
    EmulatedVendorSpec spec;
    bool usbLED = false;
    unsigned deviceDataWrites = 0;

    // Takes the mutex for the whole request. The methods below rely on that and must not lock it
    // again, since std::mutex is not recursive.
    std::optional<ControlReply> control(ControlSetup const& setup, std::span<std::uint8_t const> out)
    {
        std::lock_guard lock(mutex);
        if (setup.requestType == kVendorIn)
            return read(setup);
        if (setup.requestType == kVendorOut)
            return write(setup, out);
        return std::nullopt;
    }

    std::optional<ControlReply> read(ControlSetup const& setup)
    {
        switch (setup.request) {
        case kGetInfo: return information(setup.index);
        case kGetDeviceId: return answer(spec.deviceId);
        case kUserData: return readBlock(spec.userData, spec.userDataDelivered, setup);
        case kDeviceData: return readBlock(spec.deviceData, spec.deviceDataDelivered, setup);
        default: return unknown();
        }
    }

    std::optional<ControlReply> information(std::uint16_t selector) const
    {
        switch (selector) {
        case 0: return answer(spec.productionDate);
        case 1: return answer(spec.flashId);
        case 2: return answer(spec.hardwareRevision);
        default: break;
        }
        // Unsigned arithmetic: selector 0x1D gives version 1, while selector 5 wraps to a huge
        // number. The comparison with kFirmwareVersion below states the lower bound explicitly.
        const std::size_t version = selector - std::size_t(kFirmwareVersion);
        if (selector >= kFirmwareVersion && version < spec.firmwareVersions.size())
            return ControlReply::withData(spec.firmwareVersions[version]);
        return ControlReply::stall();
    }

    static std::optional<ControlReply> readBlock(Bytes const& block, std::size_t delivered, ControlSetup const& setup)
    {
        // Clamps both ends, so the iterators stay inside the block. With 100 of 256 bytes
        // delivered, index 96 and length 16 give bytes 96 to 99; index 200 gives begin and end
        // 100, an empty reply.
        const std::size_t available = std::min(delivered, block.size());
        const std::size_t begin = std::min<std::size_t>(setup.index, available);
        const std::size_t end = std::min<std::size_t>(available, begin + setup.length);
        return ControlReply::withData(Bytes(block.begin() + std::ptrdiff_t(begin), block.begin() + std::ptrdiff_t(end)));
    }

    std::optional<ControlReply> write(ControlSetup const& setup, std::span<std::uint8_t const> out)
    {
        switch (setup.request) {
        case kSetUSBLED:
            if (!spec.hasUSBLED)
                return ControlReply::stall();
            // Every value other than 1 turns the LED off.
            usbLED = setup.value == 1;
            return ControlReply::withData({});
        case kDeviceData: return writeDeviceData(setup.index, out);
        default: return unknown();
        }
    }

    std::optional<ControlReply> writeDeviceData(std::uint16_t offset, std::span<std::uint8_t const> out)
    {
        // With a limit of 2, the first two accepted writes succeed and the third stalls; without a
        // limit the count is ignored.
        if (spec.deviceDataWritesBeforeStall && deviceDataWrites >= *spec.deviceDataWritesBeforeStall)
            return ControlReply::stall();
        // A write must fit completely: in a block of 256, 16 bytes at offset 240 are taken, at 241
        // they stall and nothing is stored or counted.
        if (offset + out.size() > spec.deviceData.size())
            return ControlReply::stall();
        // Dropped writes count towards the limit too, as the host sees them acknowledged.
        ++deviceDataWrites;
        if (!spec.dropsDeviceDataWrites)
            std::copy(out.begin(), out.end(), spec.deviceData.begin() + offset);
        return ControlReply::withData({});
    }

    std::optional<ControlReply> unknown() const
    {
        return spec.acceptsUnknownRequests ? ControlReply::withData({}) : ControlReply::stall();
    }
};

// The device part of the spec is read here, before the body moves the spec into the state.
EmulatedVendorDevice::EmulatedVendorDevice(USBTestbed& testbed, EmulatedVendorSpec spec)
    : device_(testbed.plug(spec.device)), state_(std::make_shared<State>())
{
    state_->spec = std::move(spec);
    // The handler holds its own shared_ptr to the state, not `this`, so the state stays valid for
    // as long as the handler exists.
    device_->setControlHandler([state = state_](ControlSetup const& setup, std::span<std::uint8_t const> out) {
        return state->control(setup, out);
    });
}

std::vector<std::uint8_t> EmulatedVendorDevice::userData() const
{
    std::lock_guard lock(state_->mutex);
    return state_->spec.userData;
}

std::vector<std::uint8_t> EmulatedVendorDevice::deviceData() const
{
    std::lock_guard lock(state_->mutex);
    return state_->spec.deviceData;
}

bool EmulatedVendorDevice::isUSBLEDOn() const
{
    std::lock_guard lock(state_->mutex);
    return state_->usbLED;
}

}  // namespace VQ::Kestrel2::Testing
