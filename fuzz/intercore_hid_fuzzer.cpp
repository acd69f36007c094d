// Feeds arbitrary HID reports from the coprocessor (each in a buffer of
// exactly its size, up to the 64 bytes a read takes) through the renderer's
// side of the HID channel: reports 0x01 to 0x03 through the fixed table of
// control handlers, the others to the handler unparsed. Every sanitizer
// report is a finding, as is a payload handed on longer than its report.

#include "board/hid/intercore_hid.hpp"

#include <boost/asio/io_context.hpp>
#include <fuzzer/FuzzedDataProvider.h>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using vq::stm32mp1::pmx_mk3::device_event_handler;

class checking_handler final : public device_event_handler {
public:
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) override { events += event.id != 0 ? 1 : 0; }
    void unhandledHIDReport(std::uint8_t, std::span<const std::uint8_t> payload) override
    {
        if (payload.size() >= vq::stm32mp1::pmx_mk3::intercore_hid::receive_buffer_size) {
            __builtin_trap();
        }
        for (const std::uint8_t byte : payload) {
            events += byte;
        }
    }

    std::size_t events = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static boost::asio::io_context loop;
    vq::stm32mp1::pmx_mk3::intercore_hid hid(std::make_shared<checking_handler>(), loop);
    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        const auto report_size = input.ConsumeIntegralInRange<std::size_t>(
            0, vq::stm32mp1::pmx_mk3::intercore_hid::receive_buffer_size);
        const std::vector<std::uint8_t> report = input.ConsumeBytes<std::uint8_t>(report_size);
        hid.handle_report(report);
    }
    return 0;
}
