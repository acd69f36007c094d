#include "bootflash/cy_btldr_device.hpp"

#include <algorithm>

namespace VQ::Kestrel2 {

CyBtldrDevice::CyBtldrDevice(std::chrono::milliseconds responseTimeout) : responseTimeout_(responseTimeout)
{
    setInputReportCallback([inbox = inbox_](HIDReport const& report, Timestamp const&) { inbox->take(report); });
}

bootflash::Transport CyBtldrDevice::transport()
{
    return {[this] { return open(); }, [this] { return close(); },
            [this](std::uint8_t* buffer, std::size_t count) { return readResponse(buffer, count); },
            [this](std::uint8_t const* bytes, std::size_t count) { return write(bytes, count); }, kBufferSize};
}

void CyBtldrDevice::Inbox::take(HIDReport const& report)
{
    // Longer reports are no responses.
    if (report.size() > kBufferSize)
        return;
    std::lock_guard lock(mutex);
    std::copy_n(report.data() + 1, report.size(), buffer.begin());
    received = true;
    arrived.notify_all();
}

int CyBtldrDevice::open()
{
    if (!isConnected())
        return eNoDevice;
    startInputReports();
    return 0;
}

int CyBtldrDevice::close()
{
    if (!isConnected())
        return eNoDevice;
    stopInputReports();
    return 0;
}

int CyBtldrDevice::write(std::uint8_t const* bytes, std::size_t count)
{
    if (!isConnected())
        return eNoDevice;
    if (count > kBufferSize)
        return eTooLong;
    {
        std::lock_guard lock(inbox_->mutex);
        inbox_->received = false;
    }
    HIDReport report(static_cast<std::uint32_t>(count), 0);
    std::copy_n(bytes, count, report.data() + 1);
    return sendOutputReport(report) ? 0 : eNoDevice;
}

int CyBtldrDevice::readResponse(std::uint8_t* buffer, std::size_t count)
{
    if (!isConnected())
        return eNoDevice;
    Inbox& inbox = *inbox_;
    std::unique_lock lock(inbox.mutex);
    // The flag stays set until the next write.
    if (!inbox.arrived.wait_until(lock, std::chrono::steady_clock::now() + responseTimeout_,
                                  [&inbox] { return inbox.received; }))
        return eTimeout;
    std::copy_n(inbox.buffer.begin(), std::min(count, kBufferSize), buffer);
    return 0;
}

}  // namespace VQ::Kestrel2
