#include "kestrel2/models/model21.hpp"

#include "kestrel2/models/led_report_copy.hpp"
#include "kestrel2/models/model_device_support.hpp"

namespace VQ::Kestrel2::Model21 {
namespace {

using namespace ModelDevices;

constexpr const char* kCategory = "Model21";
constexpr const char* kCategoryK = "Model21K";

UserDataRecord::Traits userDataTraits(const char* category, std::uint16_t familyId)
{
    return {category, familyId, 1, UserDataRecord::ReadFailureTrace::InfoWithCategory, false, true};
}

}  // namespace

Device::Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback, std::uint32_t keyCount)
    : Device(Variant{kCategory, kFamilyId, 38, 36, 0, false, true}, std::move(handlers), std::move(callback), keyCount)
{
}

Device::Device(const Variant& variant, ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback,
               std::uint32_t keyCount)
    : InterfaceImpl(ControllerUIConfig{}, std::move(handlers), std::move(callback)),
      HIDDisplayImplementation(*this, 1, 128, 32, Display::kMonoColumns),
      m_variant(variant),
      m_keyCount(keyCount),
      m_pedalConfiguration(variant.defaultPedalConfiguration),
      m_userData(userDataTraits(variant.category, variant.familyId))
{
    FlagHandler::Layout layout;
    layout.status = FlagHandler::StatusByte{4, &m_status, {{2, fourCC("Pdl "), "%s: Pedal detect changed to %d\n"}}};
    layout.rootKey = FlagHandler::RootKey{variant.rootKeyPosition, &m_rootKey};
    addHandler(kStatusReportId, 0, std::make_shared<FlagHandler>(std::move(layout), nullptr));
}

Device::~Device()
{
    disconnect();
}

bool Device::getParameter(std::uint32_t code, std::uint32_t& value)
{
    switch (code) {
    case fourCC("Keys"): value = m_keyCount; return true;
    case fourCC("RKey"): value = m_rootKey; return true;
    case fourCC("Pdl "): value = (m_status >> 2) & 1; return true;
    case fourCC("PdlM"): value = m_pedalConfiguration & 3; return true;
    default: return false;
    }
}

bool Device::setParameter(std::uint32_t code, std::uint32_t value)
{
    switch (code) {
    case kParameterSave:
        if (value != 0)
            writeUserData();
        return true;
    case fourCC("Keys"):
    case fourCC("RKey"):
    case fourCC("Pdl "):
        return true;
    case fourCC("PdlM"):
        if ((value & 3) != 0 && (value & 3) != (m_pedalConfiguration & 3)) {
            m_pedalConfiguration = std::uint8_t((m_pedalConfiguration & ~3u) | (value & 3));
            sendConfiguration(*this, {0x22, 0x00, 0x03, m_pedalConfiguration});
        }
        return true;
    default:
        return false;
    }
}

void Device::setMode(std::uint32_t mode)
{
    if (mode == kModeApp)
        sendOutputReport(HIDReport(std::vector<std::uint8_t>{0xA0, 0x03, 0x04}));
    else if (mode == kModeMIDI)
        sendOutputReport(HIDReport(std::vector<std::uint8_t>{0xA0, 0x07, 0x00}));
}

void Device::reset()
{
    ControllerDevice::reset();
    m_userData.invalidate();
    m_pedalConfiguration = m_variant.defaultPedalConfiguration;
    if (!m_variant.keyCountFromProductId)
        m_status = 0;
}

void Device::readUserData()
{
    if (m_variant.readNeedsConnection && !isConnected())
        return;
    m_userData.read(*this, [this](const UserDataRecord::Bytes& bytes) {
        if (bytes[5] != 0xFF)
            m_pedalConfiguration = (bytes[5] & 3) != 0 ? std::uint8_t(bytes[5] & 3) : 3;
    });
}

void Device::writeUserData()
{
    m_userData.write(*this, [this](UserDataRecord::Bytes& bytes) { bytes[5] = m_pedalConfiguration; });
}

void Device::postConnect()
{
    if (m_variant.keyCountFromProductId)
        m_keyCount = keyCountFor(getUSBDeviceInfo().productId, {{0x1340, 25}, {0x1360, 61}});
    connectDisplays();
    ControllerDevice::postConnect();
}

void Device::requestInputState()
{
    ModelDevices::requestInputState(*this, m_variant.inputStateSize);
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

}  // namespace VQ::Kestrel2::Model21

namespace VQ::Kestrel2::Model21K {

Device::Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback)
    : Model21::Device(Variant{Model21::kCategoryK, kFamilyId, 30, 28, 3, true, false}, std::move(handlers),
                      std::move(callback), 49)
{
}

}  // namespace VQ::Kestrel2::Model21K
