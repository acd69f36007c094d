#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace VQ::Kestrel2 {

class HIDDevice;

// What the device last acknowledged of a controller's LED output reports:
// one byte per LED, 0xFF where nothing is known, so that a report is sent
// only when one of its bytes differs.
class LEDReportCopy {
public:
    explicit LEDReportCopy(std::size_t count) : m_sent(count, 0xFF) {}

    // The next send of every report goes out whole.
    void invalidate();
    const std::vector<std::uint8_t>& sent() const { return m_sent; }

    enum class Result { Unchanged, Sent, Failed };
    // Sends output report `id` carrying `bytes` for the LEDs from `first` on,
    // unless they equal the copy and `always` is false; the copy takes the
    // bytes only when the device acknowledged them.
    Result send(HIDDevice& device, std::uint8_t id, std::size_t first, std::span<const std::uint8_t> bytes,
                bool always = false);

private:
    std::vector<std::uint8_t> m_sent;
};

// Sends output report `id` with `bytes`; true when the device took it.
bool sendLEDReport(HIDDevice& device, std::uint8_t id, std::span<const std::uint8_t> bytes);

// The byte an LEDsV1 state byte is sent as: raw levels (below 0x80) are cut
// to `maxLevel`; a percentage 0x80 + p (0xE4 and above: 100) of the
// brightness goes from the dim level to the on level.
std::uint8_t scaledLevel(std::uint8_t state, std::uint32_t brightnessPercent, std::uint32_t dimPercent,
                         std::uint8_t maxLevel);

}  // namespace VQ::Kestrel2
