#include "kestrel2/models/model221.hpp"

#include "kestrel2/models/model_device_support.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace VQ::Kestrel2::Model221 {
namespace {

constexpr const char* kCategory = "Model221";
constexpr const char* kDisplayName = "Model 221";

// Percentages of report 0x80 as levels of 0 to 127, from 8 percent of the
// LED brightness up.
std::uint8_t meterLevel(std::uint8_t state, std::uint8_t brightnessPercent)
{
    if (state < 0x80)
        return state;
    const double x = brightnessPercent * 0.9 / 100.0 + 0.1;
    const double p = std::min<int>(state, 228) - 128;
    return std::uint8_t(std::lround(x * 127 * 0.08 + x * 0.92 * 127 / 100 * p));
}

}  // namespace

Device::Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback)
    : InterfaceImpl(ControllerUIConfig{}, std::move(handlers), std::move(callback)),
      m_userData({kCategory, kFamilyId, 1, UserDataRecord::ReadFailureTrace::None, false, true})
{
}

Device::~Device()
{
    disconnect();
}

bool Device::getDeviceID(std::uint8_t& id)
{
    id = m_deviceId;
    return true;
}

void Device::setDeviceID(std::uint8_t id)
{
    if (ModelDevices::changeDeviceID(*this, m_deviceId, id, kDisplayName))
        writeUserData();
}

void Device::reset()
{
    ControllerDevice::reset();
    m_userData.invalidate();
    m_sent.invalidate();
    m_deviceId = 0;
    m_ledBrightness = 100;
}

void Device::readUserData()
{
    m_userData.read(*this, [this](const UserDataRecord::Bytes& bytes) { m_deviceId = bytes[5] <= 3 ? bytes[5] : 0; });
}

void Device::writeUserData()
{
    m_userData.write(*this, [this](UserDataRecord::Bytes& bytes) { bytes[5] = m_deviceId; });
}

void Device::requestInputState()
{
    ModelDevices::requestInputState(*this, 17);
}

void Device::flush(bool force)
{
    if (!isConnected())
        return;
    if (!takeDirty() && !force)
        return;
    std::vector<std::uint8_t> state = m_state;
    std::transform(state.begin(), state.begin() + 53, state.begin(),
                   [this](std::uint8_t byte) { return meterLevel(byte, m_ledBrightness); });
    const std::span<const std::uint8_t> bytes(state);
    bool failed = m_sent.send(*this, 0x80, 0, bytes.subspan(0, 53)) == LEDReportCopy::Result::Failed;
    failed |= m_sent.send(*this, 0x81, 53, bytes.subspan(53, 80)) == LEDReportCopy::Result::Failed;
    failed |= m_sent.send(*this, 0x82, 133, bytes.subspan(133, 88)) == LEDReportCopy::Result::Failed;
    if (failed)
        markDirty();  // sent again by the next flush
}

}  // namespace VQ::Kestrel2::Model221
