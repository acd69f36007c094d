// Walks a configuration descriptor from the input as the DFU device does on
// connect: every descriptor length is the device's claim. The walk must stay
// inside the bytes it was given (they sit in a buffer of exactly their size)
// and end; every sanitizer report is a finding.

#include "kestrel2/usb/dfu_device.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Malformed lengths are reported on standard output.
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto configuration = std::make_unique<std::uint8_t[]>(size);
    std::copy(data, data + size, configuration.get());
    const auto found = VQ::Kestrel2::DFUDevice::findInterface(configuration.get(), static_cast<std::uint32_t>(size));
    static volatile std::uint32_t sink;
    sink = found ? found->transferSize + found->mode : 0;
    return 0;
}
