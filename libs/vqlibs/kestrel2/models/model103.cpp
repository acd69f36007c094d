/*
 * Runs both 103-LED models with one class, told apart by a Variant. Status reports write the
 * detect fields through a FlagHandler, while parameter calls change the settings and send them to
 * the device. The user data record loads and saves those same settings, and reset puts back their
 * defaults. LED bytes wait in m_state until flush sends them as two reports.
 */
#include "kestrel2/models/model103.hpp"

#include "kestrel2/models/model_device_support.hpp"

#include <span>

namespace VQ::Kestrel2::Model103 {
namespace {

using namespace ModelDevices;

constexpr const char* kCategory = "Model103";
constexpr const char* kCategoryD = "Model103D";

}  // namespace

Device::Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback)
    : Device(Variant{kCategory, kFamilyId, 2, false}, std::move(handlers), std::move(callback))
{
}

Device::Device(const Variant& variant, ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback)
    : InterfaceImpl(ControllerUIConfig{}, std::move(handlers), std::move(callback)),
      BulkDisplayImplementation(*this, 2, 480, 272, Display::kRGB565RLE),
      m_variant(variant),
      m_userData({variant.category, variant.familyId, variant.version, UserDataRecord::ReadFailureTrace::Error, true,
                  true})
{
    // The handler keeps pointers to this object's detect fields, so it must not process reports
    // once the device is gone.
    FlagHandler::Layout layout;
    layout.flags = {{0, {1, fourCC("Pdl "), "%s: Pedal detect changed to %d\n"}, &m_pedalDetect},
                    {4, {0, fourCC("Mic "), "%s: Mic detect changed to %d\n"}, &m_micDetect}};
    if (variant.hasDCInput)
        layout.flags.push_back({7, {7, fourCC("DCIn"), "%s: DC IN detect changed to %d\n"}, &m_dcInDetect});
    addHandler(kStatusReportId, 0, std::make_shared<FlagHandler>(std::move(layout), nullptr));
}

Device::~Device()
{
    // Has to happen here: virtual calls made from a base class destructor would no longer reach
    // the overrides of this class.
    disconnect();
}

bool Device::getParameter(std::uint32_t code, std::uint32_t& value)
{
    switch (code) {
    case fourCC("Pdl "): value = m_pedalDetect; return true;
    case fourCC("Mic "): value = m_micDetect; return true;
    case fourCC("LED1"): value = m_ledBrightness; return true;
    // A pedal byte of 0x06 reads as PdlM 2 and PdlI 1.
    case fourCC("PdlM"): value = m_pedalConfiguration & 3; return true;
    case fourCC("PdlI"): value = (m_pedalConfiguration >> 2) & 1; return true;
    case fourCC("HPM "): value = m_headphoneMode != 0 ? 1 : 0; return true;
    case fourCC("DCIn"):
        if (!m_variant.hasDCInput)
            return false;
        value = m_dcInDetect;
        return true;
    default: return false;
    }
}

bool Device::setParameter(std::uint32_t code, std::uint32_t value)
{
    // PdlM and PdlI share one byte, so a change to either sends both.
    const auto sendPedal = [this] { sendConfiguration(*this, {0x22, 0x00, 0x03, m_pedalConfiguration}); };
    switch (code) {
    case kParameterSave:
        if (value != 0)
            writeUserData();
        return true;
    case fourCC("DCIn"):
        return m_variant.hasDCInput;
    // Detect states come from the device's reports; setting one is accepted but changes nothing.
    case fourCC("Pdl "):
    case fourCC("Mic "):
        return true;
    case fourCC("LED1"):
        if (percent(value) != m_ledBrightness) {
            m_ledBrightness = percent(value);
            sendBrightness(*this, {m_ledBrightness});
        }
        return true;
    case fourCC("PdlM"):
        // Only the two low bits count, so 5 acts as 1. A zero there is ignored, though the call
        // still returns true, which keeps PdlM from ever being 0.
        if ((value & 3) != 0 && (value & 3) != (m_pedalConfiguration & 3)) {
            m_pedalConfiguration = std::uint8_t((m_pedalConfiguration & ~3u) | (value & 3));
            sendPedal();
        }
        return true;
    case fourCC("PdlI"): {
        // Replaces bit 2 alone: 0x03 becomes 0x07 for a nonzero value.
        const auto configuration = std::uint8_t((m_pedalConfiguration & ~4u) | (value != 0 ? 4 : 0));
        if (configuration != m_pedalConfiguration) {
            m_pedalConfiguration = configuration;
            sendPedal();
        }
        return true;
    }
    case fourCC("HPM "):
        if (value != m_headphoneMode) {
            m_headphoneMode = value != 0 ? 1 : 0;
            sendConfiguration(*this, {0x23, 0x4D, 0x01, m_headphoneMode});
        }
        return true;
    default:
        return false;
    }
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
    // Forgets what the device acknowledged, so the next flush that gets as far as sending does not
    // skip a report as unchanged.
    m_sent.invalidate();
    // The same defaults stand as member initialisers in the class; change both together.
    m_pedalConfiguration = 0x03;
    m_headphoneMode = 1;
    m_padSensitivity = 75;
    m_ledBrightness = 100;
}

void Device::readUserData()
{
    // Set before the read, so it stays 100 when the record's byte is above 100.
    backlight_ = 100;
    m_userData.read(*this, [this](const UserDataRecord::Bytes& bytes) {
        if (bytes[5] <= 100)
            backlight_ = bytes[5];
        if (bytes[6] <= 100)
            m_ledBrightness = bytes[6];
        if (bytes[7] <= 100)
            m_padSensitivity = bytes[7];
        // 0xFF keeps the current setting. Otherwise the three low bits are taken, and a PdlM of 0
        // becomes 3: 0x04 is read as 0x07, 0x02 stays 0x02.
        if (bytes[8] != 0xFF)
            m_pedalConfiguration = std::uint8_t((bytes[8] & 7) | ((bytes[8] & 3) == 0 ? 3 : 0));
        // Without a DC input, byte 9 counts only if byte 1 is at least 2; otherwise the current
        // headphone mode stays.
        if (m_variant.hasDCInput || bytes[1] >= 2)
            m_headphoneMode = bytes[9];
    });
}

void Device::writeUserData()
{
    // The byte places must match those in readUserData.
    m_userData.write(*this, [this](UserDataRecord::Bytes& bytes) {
        bytes[5] = std::uint8_t(backlight_);
        bytes[6] = m_ledBrightness;
        bytes[7] = m_padSensitivity;
        bytes[8] = m_pedalConfiguration;
        bytes[9] = m_headphoneMode;
    });
}

void Device::postConnect()
{
    connectDisplays();
    ControllerDevice::postConnect();
}

void Device::beforeDisconnect()
{
    disconnectDisplays();
}

void Device::requestInputState()
{
    // Qualified because the plain name would find this member function instead of the helper.
    ModelDevices::requestInputState(*this, 42);
}

void Device::flush(bool force)
{
    if (!isConnected())
        return;
    // takeDirty stands first so that it also runs on a forced flush; with the operands swapped,
    // force would skip it.
    if (!takeDirty() && !force)
        return;
    // Both reports are cut from this one copy, whatever happens to m_state while they are sent.
    const std::vector<std::uint8_t> state = m_state;
    const std::span<const std::uint8_t> bytes(state);
    // LEDs 0 to 61 go in report 0x80 and 62 to 102 in 0x81. The state must hold at least 103
    // bytes, as subspan does not check its range.
    const bool failed = m_sent.send(*this, 0x80, 0, bytes.subspan(0, 62)) == LEDReportCopy::Result::Failed;
    // Sent even if the first report failed. On a retry, a half that got through and has not
    // changed since is skipped by the copy.
    const bool failedToo = m_sent.send(*this, 0x81, 62, bytes.subspan(62, 41)) == LEDReportCopy::Result::Failed;
    if (failed || failedToo)
        markDirty();  // sent again by the next flush
}

}  // namespace VQ::Kestrel2::Model103

namespace VQ::Kestrel2::Model103D {

Device::Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback)
    : Model103::Device(Variant{Model103::kCategoryD, kFamilyId, 1, true}, std::move(handlers), std::move(callback))
{
}

}  // namespace VQ::Kestrel2::Model103D
