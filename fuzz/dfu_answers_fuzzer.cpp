// Plays a device in DFU mode to the device access library's DFU host: every
// control transfer succeeds or fails as the input says, and what comes back
// (status answers, states, upload and vendor blocks, the flash id) is the
// input's, at most what was asked for. The download loop with its status
// polls and the wait through manifestation, uploads and vendor image reads
// run over it; they must end, keep what they read within the caller's limit
// and report success only for a finished transfer. Every sanitizer report is
// a finding.

#include "kestrel2/logging.hpp"
#include "kestrel2/usb/dfu_device.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using VQ::Kestrel2::DFUDevice;
namespace DFU = VQ::Kestrel2::DFU;

class FedDFUDevice final : public DFUDevice {
public:
    explicit FedDFUDevice(FuzzedDataProvider& input) : input_(input)
    {
        mode = eModeDFU;
        // A device that is not manifestation tolerant restarts and is looked
        // for on the bus: the fuzzer keeps off the bus.
        attributes = input.ConsumeIntegral<std::uint8_t>() | eManifestationTolerant;
        transferSize = input.ConsumeIntegralInRange<std::uint16_t>(0, kMaxTransferSize + 1);
        setWaitFunction([](std::chrono::milliseconds) {});
    }

    Status controlTransfer(Request& request, unsigned) override
    {
        if (!input_.ConsumeBool())
            return -1;
        if (request.bmRequestType & 0x80) {
            const auto answer =
                input_.ConsumeBytes<std::uint8_t>(input_.ConsumeIntegralInRange<std::size_t>(0, request.wLength));
            std::copy(answer.begin(), answer.end(), request.data);
            request.transferred = std::uint32_t(answer.size());
        } else {
            request.transferred = request.wLength;
        }
        return 0;
    }

private:
    FuzzedDataProvider& input_;
};

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The traces of failed requests are formatted and dropped.
    VQ::Kestrel2::Logging::setDestinationStream(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    FedDFUDevice device(input);
    std::vector<std::uint8_t> read;
    DFU::GetStatus status;
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            const std::vector<std::uint8_t> image(input.ConsumeIntegralInRange<std::size_t>(0, 3 * 8192), 0x5A);
            const bool written = device.writeImage(image.data(), std::uint32_t(image.size()), status);
            check(!written || status.bStatus == DFU::OK);
            break;
        }
        case 1: {
            const std::size_t limit = input.ConsumeIntegralInRange<std::size_t>(0, 1 << 20);
            const bool uploaded = device.readImage(read, status, limit);
            check(read.size() <= limit && (!uploaded || (status.bStatus == DFU::OK && !read.empty())));
            break;
        }
        case 2: {
            const std::size_t limit = input.ConsumeIntegralInRange<std::size_t>(0, 1 << 20);
            const auto index = input.ConsumeIntegralInRange<std::uint8_t>(0, DFUDevice::kMaxImageIndex + 1);
            if (input.ConsumeBool())
                device.readVendorImage(read, index, limit);
            else
                device.readSF2RImage(read, limit);
            check(read.size() <= limit);
            break;
        }
        case 3: {
            std::uint8_t state = 0;
            device.getDFUState(state);
            device.getDFUStatus(status);
            break;
        }
        case 4: {
            static volatile std::uint32_t sink;
            sink = device.getFlashId();
            break;
        }
        default: {
            const std::vector<std::uint8_t> image(input.ConsumeIntegralInRange<std::size_t>(0, 1024), 0xA5);
            device.writeVendorImage(image.data(), std::uint32_t(image.size()),
                                    input.ConsumeIntegralInRange<std::uint8_t>(0, DFUDevice::kMaxImageIndex + 1));
            break;
        }
        }
    }
    return 0;
}
