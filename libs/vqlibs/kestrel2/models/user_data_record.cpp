#include "kestrel2/models/user_data_record.hpp"

#include "kestrel2/logging.hpp"
#include "kestrel2/usb/hid_device.hpp"

#include <algorithm>

namespace VQ::Kestrel2 {

void UserDataRecord::invalidate()
{
    m_cache.fill(0xFF);
    m_cache[0] = kReportId;
}

std::uint32_t UserDataRecord::idOf(const Bytes& bytes)
{
    return bytes[1] | std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]) << 16 | std::uint32_t(bytes[4]) << 24;
}

void UserDataRecord::setId(Bytes& bytes, std::uint32_t id)
{
    for (int i = 0; i < 4; ++i)
        bytes[1 + i] = std::uint8_t(id >> (8 * i));
}

std::unique_lock<std::mutex> UserDataRecord::lock()
{
    return m_traits.locked ? std::unique_lock(m_mutex) : std::unique_lock<std::mutex>();
}

bool UserDataRecord::read(HIDDevice& device, const std::function<void(const Bytes&)>& decode)
{
    const auto held = lock();
    HIDReport report(kSize - 1, kReportId);
    if (!device.getFeatureReport(report)) {
        switch (m_traits.readFailure) {
        case ReadFailureTrace::InfoWithCategory:
            KESTREL2_TRACE_CATEGORY(Logging::info, m_traits.category, "%s: Error reading user data from device\n",
                                    m_traits.category);
            break;
        case ReadFailureTrace::Error:
            KESTREL2_TRACE(Logging::error, "%s: Error reading user data from device\n", m_traits.category);
            break;
        case ReadFailureTrace::None:
            break;
        }
        return false;
    }
    // A short answer reads as an erased record.
    Bytes bytes;
    bytes.fill(0xFF);
    std::copy_n(report.data(), std::min<std::size_t>(report.byteCount(), kSize), bytes.begin());
    bytes[0] = kReportId;

    if ((idOf(bytes) >> 8) != std::uint32_t(m_traits.familyId) << 8) {
        const bool erased = bytes[1] == 0xFF && bytes[2] == 0xFF;
        if (!erased || m_traits.traceErasedRecord)
            KESTREL2_TRACE_CATEGORY(Logging::info, m_traits.category, "%s: Invalid user data ID\n", m_traits.category);
        return false;
    }
    m_cache = bytes;
    if (decode)
        decode(m_cache);
    return true;
}

bool UserDataRecord::write(HIDDevice& device, const std::function<void(Bytes&)>& encode)
{
    if (!device.isConnected())
        return false;
    const auto held = lock();
    Bytes bytes = m_cache;
    bytes[0] = kReportId;
    const std::uint32_t id = idOf(bytes);
    if ((id >> 8) != std::uint32_t(m_traits.familyId) << 8)
        setId(bytes, std::uint32_t(m_traits.familyId) << 16 | m_traits.version);
    else if (bytes[1] < m_traits.version)
        bytes[1] = m_traits.version;
    if (encode)
        encode(bytes);

    if (bytes == m_cache) {
        KESTREL2_TRACE_CATEGORY(Logging::info, m_traits.category,
                                "%s: User data not written because there weren't any changes\n", m_traits.category);
        return false;
    }
    if (!device.sendFeatureReport(HIDReport(std::vector<std::uint8_t>(bytes.begin(), bytes.end())))) {
        KESTREL2_TRACE(Logging::error, "%s: Error writing to device\n", m_traits.category);
        return false;
    }
    m_cache = bytes;
    return true;
}

}  // namespace VQ::Kestrel2
