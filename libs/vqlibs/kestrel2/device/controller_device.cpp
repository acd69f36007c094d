/*
 * Routes HID input reports to control handlers and sends the resulting events to one callback. The
 * handler map and the callback are shared state: registration fills the map, while dispatch, reset
 * and value requests walk it. On connecting, postConnect prepares the handlers before reports
 * start. The MIDI operations do nothing and several queries return false, as defaults for a
 * derived device to override.
 */
#include "kestrel2/device/controller_device.hpp"

#include "kestrel2/hid/analog_control_handler.hpp"

namespace VQ::Kestrel2 {

ControllerDevice::ControllerDevice(ControllerUIConfig const& config, HandlerMap handlers, EventCallback eventCallback)
    : config_(config), eventCallback_(std::move(eventCallback))
{
    // Moves each list instead of copying it; the map arrives by value, so it belongs to the
    // constructor.
    for (auto& [id, list] : handlers)
        handlers_.emplace(id, std::move(list));
    forEachHandler([this](ControlHandler& handler) { handler.setCallback(eventCallback_); });
    setInputReportCallback([this](HIDReport const& report, Timestamp const&) { handleInputReport(report); });
}

void ControllerDevice::addHandler(unsigned reportId, unsigned offset, std::shared_ptr<ControlHandler> handler)
{
    handler->setCallback(eventCallback_);
    handlers_[reportId].emplace_back(offset, std::move(handler));
}

ControllerDevice::~ControllerDevice()
{
    // No report may reach the handlers once this part is gone.
    stopInputReports();
}

void ControllerDevice::forEachHandler(std::function<void(ControlHandler&)> const& action)
{
    // Goes by ascending report id, then by registration order. A handler registered twice is
    // visited twice.
    for (auto& [id, list] : handlers_)
        for (auto& [offset, handler] : list)
            if (handler)
                action(*handler);
}

bool ControllerDevice::getParameter(std::uint32_t, std::uint32_t&)
{
    return false;
}

bool ControllerDevice::setParameter(std::uint32_t code, std::uint32_t value)
{
    if (code != kParameterUserData)
        return false;
    // Zero writes nothing, yet the code still counts as handled.
    if (value != 0)
        writeUserData();
    return true;
}

bool ControllerDevice::getParameter(std::uint32_t, float&)
{
    return false;
}

bool ControllerDevice::setParameter(std::uint32_t, float)
{
    return false;
}

void ControllerDevice::saveUserData()
{
    writeUserData();
}

void ControllerDevice::sendMIDIWord(std::uint32_t const&, std::uint64_t) {}
void ControllerDevice::sendMIDIWords(std::vector<std::uint32_t> const&, std::uint32_t, std::uint32_t) {}
void ControllerDevice::sendSysEx(SysExMessage const&, std::uint32_t, std::uint32_t) {}
void ControllerDevice::updateMIDI(std::uint32_t) {}

bool ControllerDevice::getSecondOutput()
{
    return false;
}

void ControllerDevice::setSecondOutput(bool) {}

bool ControllerDevice::getServiceValue(std::uint32_t&)
{
    return false;
}

bool ControllerDevice::getFactoryValue(std::int32_t& out)
{
    out = 0;
    return true;
}

bool ControllerDevice::getFirmwareVersion(std::uint32_t& out)
{
    if (!isConnected())
        return false;
    out = getUSBDeviceInfo().version;
    return true;
}

bool ControllerDevice::getDeviceText(std::string&)
{
    return false;
}

bool ControllerDevice::getSerialNumber(std::string& out)
{
    if (!isConnected())
        return false;
    out = getUSBDeviceInfo().serialNumber;
    return true;
}

void ControllerDevice::requestControlValues()
{
    forEachHandler([](ControlHandler& handler) {
        if (auto* analog = dynamic_cast<AnalogControlHandler*>(&handler))
            analog->sendCurrentValues();
    });
}

bool ControllerDevice::connect(USBDeviceOSHandle const& handle)
{
    return USBDevice::connect(handle);
}

void ControllerDevice::disconnect()
{
    if (!isConnected())
        return;
    // Runs while the device is still connected, so an override can still send to it.
    beforeDisconnect();
    HIDDevice::disconnect();
}

void ControllerDevice::setEventCallback(EventCallback callback)
{
    eventCallback_ = std::move(callback);
    // The handlers were given the old callback through setCallback, so the new one has to be
    // handed to each of them.
    forEachHandler([this](ControlHandler& handler) { handler.setCallback(eventCallback_); });
}

void ControllerDevice::reset()
{
    forEachHandler([](ControlHandler& handler) { handler.reset(); });
}

bool ControllerDevice::sendConfigCommand(CalibrationCommand command, std::uint8_t a, std::uint8_t b)
{
    std::uint8_t code = 0;
    switch (command) {
    case 1: code = 0x11; break;
    case 2: code = 0x12; break;
    case 3: code = 0x13; break;
    // Here b picks the code as well as being sent: (16, 2, 0) gives payload bytes 0x14, 2, 0 and
    // (16, 2, 1) gives 0x10, 2, 1.
    case 16: code = b != 0 ? 0x10 : 0x14; break;
    case 21: code = 0x15; break;
    case 22: code = 0x16; break;
    default: return false;
    }
    HIDReport report(kConfigReportSize, kConfigReportId);
    report.setByte(0, code);
    report.setByte(1, a);
    report.setByte(2, b);
    return sendOutputReport(report);
}

void ControllerDevice::postConnect()
{
    // Resetting before reports start keeps the first report of a new connection from meeting
    // handler state left over from the last one.
    reset();
    readUserData();
    startInputReports();
    requestInputState();
}

void ControllerDevice::handleInputReport(HIDReport const& report)
{
    const std::uint32_t id = report.id();
    // Byte 0 of the data is the report id, which size() leaves out: seven bytes 5, 1, 2, 3, 4, 5,
    // 6 give id 5 and length 6.
    const std::uint8_t* payload = report.data() + 1;
    const std::size_t length = report.size();
    auto deliver = [this](DeviceEvent const& event) {
        if (eventCallback_)
            eventCallback_(event);
    };
    deliver(DeviceEvent::transaction(DeviceEvent::TransactionBegin, id, 0));
    DeviceEvent reportEvent(DeviceEvent::HIDReport, 0);
    // Points at the caller's report, so a receiver may use it only during the callback.
    reportEvent.value.report = &report;
    deliver(reportEvent);
    if (auto found = handlers_.find(id); found != handlers_.end()) {
        for (auto& [offset, handler] : found->second) {
            // With 4 payload bytes a handler at offset 4 is skipped. The check covers only the
            // first byte of a group, so process gets the length to bound the rest.
            if (offset >= length || !handler)
                continue;
            handler->onReportBegin();
            handler->process(payload, length, offset);
            handler->onReportEnd();
        }
    }
    deliver(DeviceEvent::transaction(DeviceEvent::TransactionEnd, id, 0));
}

}  // namespace VQ::Kestrel2
