// Feeds random descriptor sets to the descriptor dump: a configuration, and
// what the device answers when the dump asks for strings, a HID report
// descriptor or MIDI 2.0 group terminal blocks. Every length is the input's
// claim; the dump must read only the bytes it was given (each answer sits in
// a buffer of exactly its size) and end. Every sanitizer report is a finding.

#include "kestrel2/usb/dump/descriptor_dump.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <memory>

namespace {

class FuzzedSource : public VQ::Kestrel2::USB::DescriptorSource {
public:
    explicit FuzzedSource(FuzzedDataProvider& input) : input_(input) {}

    bool string(std::uint8_t, std::string& text) override
    {
        if (!input_.ConsumeBool())
            return false;
        text = input_.ConsumeRandomLengthString(64);
        return true;
    }
    std::optional<std::vector<std::uint8_t>> hidReportDescriptor(std::uint8_t, std::uint16_t length) override
    {
        return answer(length);
    }
    std::optional<std::vector<std::uint8_t>> groupTerminalBlocks(std::uint8_t, std::uint8_t) override
    {
        return answer(1024);
    }

private:
    std::optional<std::vector<std::uint8_t>> answer(std::size_t maximum)
    {
        if (!input_.ConsumeBool())
            return std::nullopt;
        return input_.ConsumeBytes<std::uint8_t>(input_.ConsumeIntegralInRange<std::size_t>(0, maximum));
    }

    FuzzedDataProvider& input_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The dump writes to standard output.
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto configurationSize = input.ConsumeIntegralInRange<std::size_t>(0, 1024);
    const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(configurationSize);
    const auto configuration = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), configuration.get());
    FuzzedSource source(input);
    VQ::Kestrel2::USB::dumpDescriptorBlock(&source, configuration.get(), static_cast<std::uint32_t>(bytes.size()));
    return 0;
}
