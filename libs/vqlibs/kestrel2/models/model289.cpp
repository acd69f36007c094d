#include "kestrel2/models/model289.hpp"

#include "kestrel2/logging.hpp"
#include "kestrel2/models/model_device_support.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace VQ::Kestrel2::Model289 {
namespace {

using namespace ModelDevices;

constexpr const char* kCategory = "Model289";
constexpr const char* kDisplayName = "Model 289";
constexpr std::uint8_t kFactoryReportId = 0xD8;

std::uint32_t roundedPercent(double value)
{
    return std::uint32_t(std::clamp<long>(std::lround(value), 0, 100));
}

}  // namespace

Device::Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback)
    : InterfaceImpl(ControllerUIConfig{}, std::move(handlers), callback),
      // One display of a custom format, which takes no pictures.
      HIDDisplayImplementation(*this, 1, 0, 0, Display::kCustom),
      m_eventCallback(std::move(callback)),
      m_userData({kCategory, kFamilyId, 1, UserDataRecord::ReadFailureTrace::InfoWithCategory, false, false})
{
    setMaxLevel(127);
    FlagHandler::Layout layout;
    layout.status = FlagHandler::StatusByte{
        4, &m_status,
        {{3, fourCC("FS01"), "%s: Footswitch detect changed to %d\n"}, {4, fourCC("Pdl1"), "%s: Pedal detect changed to %d\n"}}};
    layout.rootKey = FlagHandler::RootKey{36, &m_rootKey, &m_keyCount};
    layout.clearedOnReset = {&m_factoryValue};
    addHandler(kStatusReportId, 0, std::make_shared<FlagHandler>(std::move(layout), nullptr));
}

Device::~Device()
{
    disconnect();
}

bool Device::firmwareAbove(std::uint16_t version) const
{
    return isConnected() && getUSBDeviceInfo().version > version;
}

bool Device::extendedPedal() const
{
    return firmwareAbove(70) && m_factoryValue > 2;
}

bool Device::getParameter(std::uint32_t code, std::uint32_t& value)
{
    const auto orDefault = [](std::uint8_t setting) -> std::uint32_t { return setting == kUnset ? 5 : setting; };
    switch (code) {
    case fourCC("CPag"): value = m_keyPage; return true;
    case fourCC("Keys"): value = m_keyCount; return true;
    case fourCC("RKey"): value = m_rootKey; return true;
    case fourCC("LED1"): value = brightnessPercent(); return true;
    case fourCC("LED0"): value = dimPercent(); return true;
    case fourCC("ETSn"): value = orDefault(m_ets); return true;
    case fourCC("TSSn"): value = orDefault(m_tss); return true;
    case fourCC("FS01"): value = (m_status >> 3) & 1; return true;
    case fourCC("Pdl1"): value = (m_status >> 4) & 1; return true;
    case fourCC("Pdl2"): value = m_pedalFlags & 1; return true;
    case fourCC("PdlP"): value = (m_pedalFlags >> 1) & 1; return true;
    case fourCC("FS02"): value = m_footswitchFlags & 1; return true;
    case fourCC("FS0P"): value = (m_footswitchFlags >> 1) & 1; return true;
    case fourCC("FS0C"): value = (m_footswitchFlags >> 2) & 1; return true;
    case fourCC("PdlV"): value = firmwareAbove(67) ? (extendedPedal() ? 3 : 2) : 1; return true;
    default: return false;
    }
}

bool Device::setParameter(std::uint32_t code, std::uint32_t value)
{
    const bool footswitch = value != 0 && m_keyCount >= 88;
    switch (code) {
    case kParameterSave:
        if (value != 0)
            writeUserData();
        return true;
    case fourCC("CPag"):
    case fourCC("Keys"):
    case fourCC("RKey"):
    case fourCC("FS01"):
    case fourCC("Pdl1"):
    case fourCC("PdlV"):
        return true;
    case fourCC("LED1"): setLEDPercent(false, value); return true;
    case fourCC("LED0"): setLEDPercent(true, value); return true;
    case fourCC("ETSn"): setTouchStripSetting(m_ets, value); return true;
    case fourCC("TSSn"): setTouchStripSetting(m_tss, value); return true;
    case fourCC("Pdl2"):
        if (setFlag(m_pedalFlags, 0, value != 0)) {
            if (firmwareAbove(70))
                sendPedalConfiguration();
            else
                writeUserData();
        }
        return true;
    case fourCC("PdlP"):
        if (setFlag(m_pedalFlags, 1, value != 0))
            sendPedalConfiguration();
        return true;
    case fourCC("FS02"):
    case fourCC("FS0P"):
    case fourCC("FS0C"): {
        const std::uint8_t bit = code == fourCC("FS02") ? 0 : code == fourCC("FS0P") ? 1 : 2;
        if (setFlag(m_footswitchFlags, bit, footswitch))
            sendPedalConfiguration();
        return true;
    }
    default:
        return false;
    }
}

bool Device::setFlag(std::uint8_t& flags, std::uint8_t bit, bool on)
{
    const auto wanted = std::uint8_t(on ? flags | (1u << bit) : flags & ~(1u << bit));
    if (wanted == flags)
        return false;
    flags = wanted;
    return true;
}

void Device::sendPedalConfiguration()
{
    if (extendedPedal())
        sendOutputReport(HIDReport(std::vector<std::uint8_t>{0xF5, m_pedalFlags, m_footswitchFlags, 0xFF, 0xFF}));
}

void Device::setTouchStripSetting(std::uint8_t& setting, std::uint32_t value)
{
    const auto wanted = std::uint8_t(std::clamp<std::uint32_t>(value, 1, 10));
    if (wanted == setting || (setting == kUnset && wanted == 5))
        return;
    setting = wanted;
    writeUserData();
}

void Device::setLEDPercent(bool dim, std::uint32_t value)
{
    const std::uint32_t wanted = percent(value);
    if (wanted == (dim ? dimPercent() : brightnessPercent()))
        return;
    if (dim)
        setDimPercent(wanted);
    else
        setBrightnessPercent(wanted);
    if (isConnected()) {
        const double b = dimPercent() / 100.0 * 0.4;
        const double c = brightnessPercent() * 0.9 / 100.0 + 0.1;
        m_onLevel = std::uint8_t(std::lround(c * maxLevel()));
        m_dimLevel = std::uint8_t(std::lround(c * maxLevel() * b));
        sendBrightness(*this, {m_onLevel, m_dimLevel});
    }
    // Every LED byte depends on the percentages.
    m_sent.invalidate();
    flush(true);
}

void Device::setMode(std::uint32_t mode)
{
    if (mode == kModeApp)
        sendOutputReport(HIDReport(std::vector<std::uint8_t>{0xA0, 0x00, 0x00}));
    else if (mode == kModeMIDI)
        sendOutputReport(HIDReport(std::vector<std::uint8_t>{0xA0, 0xD9, 0x00}));
    m_sent.invalidate();
}

bool Device::getDeviceID(std::uint8_t& id)
{
    id = m_deviceId;
    return true;
}

void Device::setDeviceID(std::uint8_t id)
{
    if (changeDeviceID(*this, m_deviceId, id, kDisplayName))
        writeUserData();
}

bool Device::getFactoryValue(std::int32_t& value)
{
    value = m_factoryValue;
    return true;
}

void Device::reset()
{
    ControllerDevice::reset();
    m_userData.invalidate();
    m_sent.invalidate();
    m_deviceId = 0;
    m_status = 0;
    m_factoryValue = 0;
    m_onLevel = 127;
    m_dimLevel = 0;
    m_ets = kUnset;
    m_tss = kUnset;
    m_pedalFlags = 0;
    m_footswitchFlags = 0;
    m_keyPage = 0;
}

bool Device::sendConfigCommand(CalibrationCommand command, std::uint8_t a, std::uint8_t b)
{
    if (a > 1 || b != 3)
        return false;
    std::uint8_t code = 0;
    switch (command) {
    case 1: code = 0x11; break;
    case 3: code = 0x13; break;
    case 21:
    case 22: code = std::uint8_t(command); break;
    default: return false;
    }
    return sendOutputReport(HIDReport(std::vector<std::uint8_t>{0xF4, code, a}));
}

void Device::readUserData()
{
    if (!isConnected())
        return;
    m_userData.read(*this, [this](const UserDataRecord::Bytes& bytes) {
        m_deviceId = bytes[5] <= 3 ? bytes[5] : 0;
        m_onLevel = bytes[6];
        m_dimLevel = bytes[7];
        if (bytes[10] >= 1 && bytes[10] <= 10)
            m_tss = bytes[10];
        if (bytes[11] >= 1 && bytes[11] <= 10)
            m_ets = bytes[11];
        if (bytes[1] != 0) {
            m_pedalFlags = bytes[12];
            m_footswitchFlags = bytes[13];
        }
        // Levels from another firmware can be out of the percentages' range
        // (or 0, which they are divided by): those give the nearest percentage.
        setDimPercent(m_onLevel == 0 ? 0 : roundedPercent(double(m_dimLevel) / m_onLevel * 100.0 / 0.4));
        setBrightnessPercent(maxLevel() == 0 ? 100
                                             : roundedPercent((double(m_onLevel) / maxLevel() - 0.1) * 100.0 / 0.9));
    });
    readFactoryData();
}

void Device::readFactoryData()
{
    HIDReport report(32, kFactoryReportId);
    if (!getFeatureReport(report)) {
        KESTREL2_TRACE_CATEGORY(Logging::info, kCategory, "%s: Error reading factory data from device\n", kCategory);
        return;
    }
    if (report.size() < 17 || (report.byte(2) | report.byte(3) << 8) != getUSBDeviceInfo().productId) {
        KESTREL2_TRACE_CATEGORY(Logging::info, kCategory, "%s: Invalid factory data ID\n", kCategory);
        return;
    }
    m_factoryValue = report.byte(16);
}

void Device::writeUserData()
{
    m_userData.write(*this, [this](UserDataRecord::Bytes& bytes) {
        const bool extended = extendedPedal();
        bytes[5] = m_deviceId;
        bytes[6] = m_onLevel;
        bytes[7] = m_dimLevel;
        bytes[8] = 100;
        bytes[10] = m_tss;
        bytes[11] = m_ets;
        bytes[12] = extended ? m_pedalFlags : std::uint8_t(m_pedalFlags & 1);
        bytes[13] = extended && m_keyCount == 88 ? m_footswitchFlags : 0;
    });
}

void Device::postConnect()
{
    m_keyCount = keyCountFor(getUSBDeviceInfo().productId, {{0x1610, 25}, {0x1630, 61}, {0x1640, 88}});
    connectDisplays();
    ControllerDevice::postConnect();
}

void Device::requestInputState()
{
    ModelDevices::requestInputState(*this, 38);
}

void Device::handleInputReport(const HIDReport& report)
{
    if (report.id() == 0x0F)
        handleKeyPage(report, m_keyPage, kCategory, m_eventCallback);
    else if (report.id() != 0x20)
        ControllerDevice::handleInputReport(report);
}

void Device::setEventCallback(ControllerDevice::EventCallback callback)
{
    m_eventCallback = callback;
    ControllerDevice::setEventCallback(std::move(callback));
}

void Device::flush(bool force)
{
    if (!isConnected())
        return;
    if (!takeDirty() && !force)
        return;
    const auto keys = std::min<std::size_t>(m_keyCount, kMaxKeys);
    std::vector<std::uint8_t> bytes(m_state.begin(), m_state.begin() + std::ptrdiff_t(kFirstKeyLED + 3 * keys));
    for (auto& byte : bytes)
        byte = scaledLevel(byte, brightnessPercent(), dimPercent(), maxLevel());
    const std::span<const std::uint8_t> sent(bytes);
    bool failed = m_sent.send(*this, 0x80, 0, sent.subspan(0, kFirstKeyLED)) == LEDReportCopy::Result::Failed;
    failed |= m_sent.send(*this, 0x82, kFirstKeyLED, sent.subspan(kFirstKeyLED)) == LEDReportCopy::Result::Failed;
    if (failed)
        markDirty();  // sent again by the next flush
}

}  // namespace VQ::Kestrel2::Model289
