#include "kestrel2/models/model80.hpp"

#include "kestrel2/models/led_report_copy.hpp"
#include "kestrel2/models/model_device_support.hpp"

namespace VQ::Kestrel2::Model80 {
namespace {

using namespace ModelDevices;

constexpr const char* kCategory = "Model80";
constexpr std::uint32_t kLEDBrightness = fourCC("LED1");

std::uint8_t tenths(std::uint8_t percent)
{
    return std::uint8_t((percent + 5) / 10);
}

}  // namespace

Device::Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback)
    : InterfaceImpl(ControllerUIConfig{}, std::move(handlers), std::move(callback)),
      HIDDisplayImplementation(*this, 1, 128, 32, Display::kMonoColumns),
      m_userData({kCategory, kFamilyId, 1, UserDataRecord::ReadFailureTrace::Error, true, true})
{
}

Device::~Device()
{
    disconnect();
}

bool Device::getParameter(std::uint32_t code, std::uint32_t& value)
{
    if (code != kLEDBrightness)
        return false;
    value = m_ledBrightness;
    return true;
}

bool Device::setParameter(std::uint32_t code, std::uint32_t value)
{
    if (code == kParameterSave) {
        if (value != 0)
            writeUserData();
        return true;
    }
    if (code != kLEDBrightness)
        return false;
    const auto brightness = percent(value);
    if (brightness != m_ledBrightness) {
        m_ledBrightness = brightness;
        sendBrightness(*this, {tenths(brightness)});
    }
    return true;
}

bool Device::getParameter(std::uint32_t code, float& value)
{
    return getPadSensitivity(code, m_padSensitivity, value);
}

bool Device::setParameter(std::uint32_t code, float value)
{
    return setPadSensitivity(*this, code, m_padSensitivity, value);
}

void Device::reset()
{
    ControllerDevice::reset();
    m_userData.invalidate();
    m_padSensitivity = 75;
    m_ledBrightness = 100;
}

void Device::readUserData()
{
    m_userData.read(*this, [this](const UserDataRecord::Bytes& bytes) {
        if (bytes[5] <= 10)
            m_ledBrightness = std::uint8_t(bytes[5] * 10);
        if (bytes[6] <= 100)
            m_padSensitivity = bytes[6];
    });
}

void Device::writeUserData()
{
    m_userData.write(*this, [this](UserDataRecord::Bytes& bytes) {
        bytes[5] = tenths(m_ledBrightness);
        bytes[6] = m_padSensitivity;
    });
}

void Device::postConnect()
{
    connectDisplays();
    ControllerDevice::postConnect();
}

void Device::requestInputState()
{
    ModelDevices::requestInputState(*this, 14);
}

void Device::flush(bool force)
{
    if (!isConnected())
        return;
    if (!takeDirty() && !force)
        return;
    // No copy of what the device has: a failed report stays dirty so that the
    // next flush sends it again.
    if (!sendLEDReport(*this, 0x80, m_state))
        markDirty();
}

}  // namespace VQ::Kestrel2::Model80
