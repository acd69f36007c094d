#pragma once

#include "kestrel2/device/controller_ui_config.hpp"
#include "kestrel2/framework/controller_base.hpp"
#include "kestrel2/hid/calibration_command.hpp"
#include "kestrel2/hid/control_handler.hpp"
#include "kestrel2/usb/hid_device.hpp"

#include <boost/container/flat_map.hpp>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace VQ::Kestrel2 {

// A controller reached directly over USB HID. Every input report runs through
// the control handlers registered for its report id, in registration order,
// framed by transaction events, and the resulting events go to one callback.
// Model devices replace the defaults (parameters, user data, input state).
class ControllerDevice : public ControllerBase, public HIDDevice {
public:
    using EventCallback = std::function<void(DeviceEvent const&)>;
    // The handlers of one report id, each with the byte offset of its group
    // inside the payload. A handler may be registered several times.
    using HandlerList = std::vector<std::pair<unsigned, std::shared_ptr<ControlHandler>>>;
    using HandlerMap = std::map<unsigned, HandlerList>;

    static constexpr std::uint8_t kConfigReportId = 0xF4;
    static constexpr std::uint32_t kConfigReportSize = 32;  // payload bytes

    ControllerDevice(ControllerUIConfig const& config, HandlerMap handlers, EventCallback eventCallback);
    ~ControllerDevice() override;

    bool getParameter(std::uint32_t code, std::uint32_t& out) override;
    // 'FUsr' with a non-zero value writes the user data; true for 'FUsr'.
    bool setParameter(std::uint32_t code, std::uint32_t value) override;
    bool getParameter(std::uint32_t code, float& out) override;
    bool setParameter(std::uint32_t code, float value) override;
    void saveUserData() override;
    void sendMIDIWord(std::uint32_t const& word, std::uint64_t values) override;
    void sendMIDIWords(std::vector<std::uint32_t> const& words, std::uint32_t value1, std::uint32_t value2) override;
    void sendSysEx(SysExMessage const& message, std::uint32_t value1, std::uint32_t value2) override;
    void updateMIDI(std::uint32_t value) override;
    bool getSecondOutput() override;
    void setSecondOutput(bool on) override;
    bool getServiceValue(std::uint32_t& out) override;
    bool getFactoryValue(std::int32_t& out) override;
    // bcdDevice; false (out unchanged) when not connected.
    bool getFirmwareVersion(std::uint32_t& out) override;
    bool getDeviceText(std::string& out) override;
    bool getSerialNumber(std::string& out) override;
    // sendCurrentValues of every analog handler.
    void requestControlValues() override;

    virtual bool connect(USBDeviceOSHandle const& handle);
    virtual bool isConnected() const { return USBDevice::isConnected(); }
    // beforeDisconnect, then the USB disconnect; nothing when not connected.
    void disconnect() override;
    virtual void setEventCallback(EventCallback callback);
    // reset() of every handler.
    virtual void reset();
    // Configuration report 0xF4; false for unknown commands and failed sends.
    virtual bool sendConfigCommand(CalibrationCommand command, std::uint8_t a, std::uint8_t b);
    virtual void readUserData() {}
    virtual void writeUserData() {}
    // reset, readUserData, startInputReports, requestInputState.
    void postConnect() override;
    virtual void beforeDisconnect() {}
    virtual void requestInputState() {}
    // The input dispatch (runs on the report thread).
    virtual void handleInputReport(HIDReport const& report);

    ControllerUIConfig const& uiConfig() const { return config_; }

protected:
    // Registers one more handler (after those of the constructor's map), with
    // the current event callback.
    void addHandler(unsigned reportId, unsigned offset, std::shared_ptr<ControlHandler> handler);

private:
    void forEachHandler(std::function<void(ControlHandler&)> const& action);

    ControllerUIConfig config_;
    boost::container::flat_map<unsigned, HandlerList> handlers_;
    EventCallback eventCallback_;
};

}  // namespace VQ::Kestrel2
