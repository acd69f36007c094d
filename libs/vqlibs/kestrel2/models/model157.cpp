#include "kestrel2/models/model157.hpp"

#include "kestrel2/models/model_device_support.hpp"

#include <span>

namespace VQ::Kestrel2::Model157 {
namespace {

using namespace ModelDevices;

constexpr const char* kCategory = "Model157";
constexpr const char* kDisplayName = "Model 157";

}  // namespace

Device::Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback)
    : InterfaceImpl(ControllerUIConfig{}, std::move(handlers), callback),
      BulkDisplayImplementation(*this, 2, 480, 272, Display::kRGB565RLE),
      m_eventCallback(std::move(callback)),
      m_userData({kCategory, kFamilyId, 1, UserDataRecord::ReadFailureTrace::InfoWithCategory, false, true})
{
    FlagHandler::Layout layout;
    layout.status = FlagHandler::StatusByte{8,
                                            &m_status,
                                            {{0, fourCC("PdlA"), "%s: Expression pedal detect changed to %d\n"},
                                             {3, fourCC("PdlB"), "%s: Sustain pedal detect changed to %d\n"}}};
    layout.rootKey = FlagHandler::RootKey{30, &m_rootKey};
    addHandler(kStatusReportId, 0, std::make_shared<FlagHandler>(std::move(layout), nullptr));
}

Device::~Device()
{
    disconnect();
}

bool Device::getParameter(std::uint32_t code, std::uint32_t& value)
{
    switch (code) {
    case fourCC("CPag"): value = m_keyPage; return true;
    case fourCC("Keys"): value = m_keyCount; return true;
    case fourCC("RKey"): value = m_rootKey; return true;
    case fourCC("LED1"): value = m_ledBrightness; return true;
    case fourCC("PdlA"): value = m_status & 1; return true;
    case fourCC("PdlB"): value = (m_status >> 3) & 1; return true;
    case fourCC("PdAM"): value = m_pedalA & 3; return true;
    case fourCC("PdBM"): value = m_pedalB & 3; return true;
    case fourCC("PdAI"): value = (m_pedalA >> 2) & 1; return true;
    case fourCC("PdBI"): value = (m_pedalB >> 2) & 1; return true;
    default: return false;
    }
}

bool Device::setParameter(std::uint32_t code, std::uint32_t value)
{
    const auto setMode = [&](bool pedalA) {
        const auto current = pedalConfiguration(pedalA);
        if ((value & 3) != 0 && (value & 3) != (current & 3))
            setPedal(pedalA, std::uint8_t((current & ~3u) | (value & 3)));
    };
    const auto setInvert = [&](bool pedalA) {
        const auto current = pedalConfiguration(pedalA);
        const auto wanted = std::uint8_t((current & ~4u) | (value != 0 ? 4 : 0));
        if (wanted != current)
            setPedal(pedalA, wanted);
    };
    switch (code) {
    case kParameterSave:
        if (value != 0)
            writeUserData();
        return true;
    case fourCC("CPag"):
    case fourCC("Keys"):
    case fourCC("RKey"):
    case fourCC("PdlA"):
    case fourCC("PdlB"):
        return true;
    case fourCC("LED1"):
        if (percent(value) != m_ledBrightness) {
            m_ledBrightness = percent(value);
            sendBrightness(*this, {m_ledBrightness});
        }
        return true;
    case fourCC("PdAM"): setMode(true); return true;
    case fourCC("PdBM"): setMode(false); return true;
    case fourCC("PdAI"): setInvert(true); return true;
    case fourCC("PdBI"): setInvert(false); return true;
    default: return false;
    }
}

void Device::setPedal(bool pedalA, std::uint8_t configuration)
{
    (pedalA ? m_pedalA : m_pedalB) = configuration;
    sendConfiguration(*this, {0x22, std::uint8_t(pedalA ? 1 : 0), 0x03, configuration});
}

void Device::setMode(std::uint32_t mode)
{
    if (mode == kModeApp)
        sendOutputReport(HIDReport(std::vector<std::uint8_t>{0xA0, 0x00, 0x10}));
    else if (mode == kModeMIDI)
        sendOutputReport(HIDReport(std::vector<std::uint8_t>{0xA0, 0x93, 0x00}));
    else
        return;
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

void Device::reset()
{
    ControllerDevice::reset();
    m_userData.invalidate();
    m_sent.invalidate();
    m_deviceId = 0;
    m_keyPage = 0;
    m_ledBrightness = 100;
    m_pedalB = 0x01;
    m_pedalA = 0x03;
}

void Device::readUserData()
{
    backlight_ = 100;
    m_userData.read(*this, [this](const UserDataRecord::Bytes& bytes) {
        m_deviceId = bytes[5] <= 3 ? bytes[5] : 0;
        backlight_ = percent(bytes[6]);
        if (bytes[7] <= 100)
            m_ledBrightness = bytes[7];
        if (bytes[15] != 0xFF)
            m_pedalB = std::uint8_t((bytes[15] & 7) | ((bytes[15] & 3) == 0 ? 1 : 0));
        if (bytes[16] != 0xFF)
            m_pedalA = std::uint8_t((bytes[16] & 7) | ((bytes[16] & 3) == 0 ? 3 : 0));
    });
}

void Device::writeUserData()
{
    m_userData.write(*this, [this](UserDataRecord::Bytes& bytes) {
        bytes[5] = m_deviceId;
        bytes[6] = std::uint8_t(backlight_);
        bytes[7] = m_ledBrightness;
        bytes[15] = m_pedalB;
        bytes[16] = m_pedalA;
    });
}

void Device::postConnect()
{
    m_keyCount = keyCountFor(getUSBDeviceInfo().productId, {{kProductId61, 61}, {kProductId88, 88}});
    connectDisplays();
    ControllerDevice::postConnect();
}

void Device::beforeDisconnect()
{
    disconnectDisplays();
}

void Device::requestInputState()
{
    ModelDevices::requestInputState(*this, 32);
}

void Device::handleInputReport(const HIDReport& report)
{
    switch (report.id()) {
    case 0x0F:
        handleKeyPage(report, m_keyPage, kCategory, m_eventCallback);
        return;
    case 0xAA:
        // Only a report with all 50 data bytes.
        if (m_rawReportCallback && report.byteCount() >= 51)
            m_rawReportCallback(report.data() + 1);
        return;
    default:
        ControllerDevice::handleInputReport(report);
    }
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
    const std::vector<std::uint8_t> state = m_state;
    const std::span<const std::uint8_t> bytes(state);
    const auto keys = std::min<std::size_t>(m_keyCount, kLEDCount - kFirstKeyLED);
    bool failed = m_sent.send(*this, 0x80, 0, bytes.subspan(0, kFirstKeyLED), force) == LEDReportCopy::Result::Failed;
    failed |= m_sent.send(*this, 0x81, kFirstKeyLED, bytes.subspan(kFirstKeyLED, keys), force) ==
              LEDReportCopy::Result::Failed;
    if (failed)
        markDirty();  // sent again by the next flush
}

}  // namespace VQ::Kestrel2::Model157
