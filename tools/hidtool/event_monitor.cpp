#include "hidtool/options.hpp"
#include "hidtool/test_hid_device.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <sstream>

namespace hidtool {

namespace {

constexpr std::uint8_t kPadReport = 0x20;

// The last pad payload shown in silent mode; only the report thread touches it.
struct PadMemory {
    static constexpr std::size_t kSize = 64;
    std::array<std::uint8_t, kSize> bytes{};
    bool filled = false;
};
PadMemory padMemory;

// Whether the kinds in `flags` take a report of this id.
bool kindShown(std::uint8_t id, std::uint32_t flags)
{
    if (id >= 0x01 && id <= 0x0F)
        return flags & eMonitorControl;
    if (id == kPadReport)
        return flags & eMonitorPad;
    if (id >= 0x30 && id <= 0x3F)
        return flags & eMonitorJogwheel;
    if (id >= 0x40 && id <= 0x4F)
        return flags & eMonitorTouch;
    return false;
}

// In silent mode: false for a pad payload equal to the last one shown.
bool padChanged(VQ::Kestrel2::HIDReport const& report)
{
    const std::size_t n = std::min<std::size_t>(report.size(), PadMemory::kSize);
    std::uint8_t const* payload = report.data() + 1;
    if (padMemory.filled && std::equal(payload, payload + n, padMemory.bytes.begin()))
        return false;
    std::copy(payload, payload + n, padMemory.bytes.begin());
    padMemory.filled = true;
    return true;
}

}  // namespace

void waitForSignal()
{
    for (;;)
        pause();
}

void TestHIDDevice::startMonitoring(std::uint32_t flags)
{
    monitorFlags_ = flags;
    hidDevice_.setInputReportCallback(
        [this](VQ::Kestrel2::HIDReport const& report, VQ::Kestrel2::Timestamp const& timestamp) {
            onInputReport(report, timestamp);
        });
    hidDevice_.startInputReports();
}

void TestHIDDevice::startEventMonitor(std::uint32_t flags)
{
    startMonitoring(flags);
    waitForSignal();
}

void TestHIDDevice::stopEventMonitor()
{
    hidDevice_.stopInputReports();
}

void TestHIDDevice::onInputReport(VQ::Kestrel2::HIDReport const& report, VQ::Kestrel2::Timestamp const& timestamp)
{
    const std::uint8_t id = report.id();
    const std::uint32_t flags = monitorFlags_;
    const bool all = (flags & eMonitorAll) == eMonitorAll;
    const bool silentPad = (flags & eMonitorPad) && (flags & eMonitorSilent);
    if (id == kPadReport && silentPad && !padChanged(report))
        return;
    if (!all && !kindShown(id, flags))
        return;
    // One write a report, so that the line leaves whole.
    std::ostringstream line;
    line << timestamp.asString(VQ::Kestrel2::Timestamp::eFormatHoursMinutesSeconds, 3);
    printReport(line, report, layout_.find('I', id));
    out_ << line.str() << std::flush;
}

}  // namespace hidtool
