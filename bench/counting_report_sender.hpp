#pragma once

#include "board/hid/hid_seams.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace vq::bench {

// Counts the HID output reports the LEDs send.
class counting_report_sender final : public vq::stm32mp1::pmx_mk3::hid_report_sender {
public:
    void sendHIDReport(const std::vector<std::uint8_t>& report) override
    {
        ++reports;
        benchmark::DoNotOptimize(report.data());
    }
    std::uint64_t reports = 0;
};

}  // namespace vq::bench
