/*
 * Compares LED bytes with the acknowledged copy, sends them when needed and updates the copy last,
 * so a changed report that failed still differs and goes out at the next call.
 */
#include "kestrel2/models/led_report_copy.hpp"

#include "kestrel2/usb/hid_device.hpp"

#include <algorithm>
#include <cmath>

namespace VQ::Kestrel2 {

void LEDReportCopy::invalidate()
{
    std::fill(m_sent.begin(), m_sent.end(), 0xFF);
}

LEDReportCopy::Result LEDReportCopy::send(HIDDevice& device, std::uint8_t id, std::size_t first,
                                          std::span<const std::uint8_t> bytes, bool always)
{
    // Subtracting avoids the overflow that first + size could have: of 103 LEDs, a first of 62
    // leaves room for 41 bytes.
    if (first > m_sent.size() || bytes.size() > m_sent.size() - first)
        return Result::Failed;
    const auto copy = m_sent.begin() + std::ptrdiff_t(first);
    if (!always && std::equal(bytes.begin(), bytes.end(), copy))
        return Result::Unchanged;
    if (!sendLEDReport(device, id, bytes))
        return Result::Failed;
    std::copy(bytes.begin(), bytes.end(), copy);
    return Result::Sent;
}

bool sendLEDReport(HIDDevice& device, std::uint8_t id, std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> report;
    report.reserve(bytes.size() + 1);
    report.push_back(id);
    report.insert(report.end(), bytes.begin(), bytes.end());
    return device.sendOutputReport(HIDReport(std::move(report)));
}

std::uint8_t scaledLevel(std::uint8_t state, std::uint32_t brightnessPercent, std::uint32_t dimPercent,
                         std::uint8_t maxLevel)
{
    if (state < 0x80)
        return std::min(state, maxLevel);
    const double dim = dimPercent / 100.0 * 0.4;
    const double on = brightnessPercent * 0.9 / 100.0 + 0.1;
    const double percent = state < 0xE4 ? (state & 0x7F) : 100;
    // At brightness 100, dim 50 and maxLevel 100, dim is 0.2 and on is 1.0: state 0xB2 (50
    // percent) gives 20 + 40 = 60, and 0x80 still gives 20.
    const double level = on * maxLevel * dim + (1.0 - dim) * on * maxLevel / 100.0 * percent;
    return std::uint8_t(std::clamp<long>(std::lround(level), 0, 255));
}

}  // namespace VQ::Kestrel2
