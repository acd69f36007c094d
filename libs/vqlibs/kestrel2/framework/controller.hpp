#pragma once

#include "gp/geometry/rect.hpp"
#include "kestrel2/framework/controller_base.hpp"
#include "kestrel2/framework/ipc_connection.hpp"
#include "kestrel2/framework/message.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace VQ::Kestrel2 {

class ControllerCallback;
struct Timestamp;

// Builds the system-exclusive form of the 'MS' message.
OwnedMessage makeSysExMessage(Timestamp const& time, std::uint32_t value1, std::uint32_t value2,
                              SysExMessage const& sysex);

// The application-side proxy of a controller whose USB device belongs to the
// hardware service: every operation becomes a Message sent over the
// connection, and the service's notifications come back to the callback.
class Controller : public ControllerBase {
public:
    static constexpr std::uint32_t kClientKindMIDI = 0x4D696469;  // 'Midi'
    static constexpr std::uint32_t kDisplayTargetAll = 0x10000000;
    static constexpr std::uint32_t kMaxClientName = 1024;
    static std::string const controllerIDDontCare;

    explicit Controller(std::uint32_t controllerId) : controllerId_(controllerId) {}
    ~Controller() override = default;

    bool getParameter(std::uint32_t code, std::uint32_t& value) override;
    bool setParameter(std::uint32_t code, std::uint32_t value) override;
    bool getParameter(std::uint32_t code, float& value) override;
    bool setParameter(std::uint32_t code, float value) override;
    void setMode(std::uint32_t mode) override;
    void saveUserData() override;
    void sendMIDIWord(std::uint32_t const& word, std::uint64_t values) override;
    void sendMIDIWords(std::vector<std::uint32_t> const& words, std::uint32_t value1, std::uint32_t value2) override;
    void sendSysEx(SysExMessage const& message, std::uint32_t value1, std::uint32_t value2) override;
    void updateMIDI(std::uint32_t value) override;
    bool getSecondOutput() override;
    void setSecondOutput(bool on) override;
    bool getServiceValue(std::uint32_t& value) override;
    bool getFactoryValue(std::int32_t& value) override;
    bool getFirmwareVersion(std::uint32_t& version) override;
    bool getDeviceText(std::string& text) override;
    bool getSerialNumber(std::string& serial) override;
    void requestControlValues() override;

    // Refused (false) while connected and with an empty connection; the
    // callback is stored before the connection is looked at.
    virtual bool connect(std::string const& clientName, std::uint32_t clientValue, std::uint32_t clientKind,
                         ControllerCallback* callback, std::shared_ptr<IPCConnection> connection);
    virtual void disconnect();
    virtual bool isConnected();
    // False without a connection or when it is not connected.
    virtual bool sendMessage(Message& message);
    // The notification dispatch; true when the message was recognised.
    virtual bool handleMessage(std::uint64_t connectionId, Message& message);

    // A display data message ('dsD') with room for `payloadCapacity` bytes;
    // the payload starts at byte 32 of the record (payload()).
    static OwnedMessage makeDisplayMessage(std::uint32_t target, GP::Rect const& rect, std::uint32_t payloadCapacity);
    static std::uint8_t* payload(Message& displayMessage) { return displayMessage.bytes() + 32; }
    // Sends bulk display commands to the controller's display.
    bool sendDisplayData(void const* data, std::uint32_t length);

    std::int32_t deviceState() const { return deviceState_; }
    bool active() const { return active_; }
    bool secondOutput() const { return secondOutput_; }
    std::uint32_t controllerId() const { return controllerId_; }

protected:
    void onConnectionDropped(std::uint64_t connectionId);

private:
    std::shared_ptr<IPCConnection> connectionRef();
    void handleTraceSetting(std::uint32_t kind, Message& message);
    bool askText(std::uint32_t tag, std::string& text);
    bool askWord(std::uint32_t tag, std::uint32_t& value);

    std::mutex connectionMutex_;  // guards the reference itself, never held during a send
    std::shared_ptr<IPCConnection> connection_;
    ControllerCallback* callback_ = nullptr;
    // Written on the connection's thread, read by senders elsewhere.
    std::atomic<std::int32_t> deviceState_ = -1;
    std::atomic<std::uint32_t> deviceStateExtra_ = 0;
    std::atomic<bool> active_ = false;
    std::atomic<bool> secondOutput_ = false;
    std::uint32_t controllerId_;
};

}  // namespace VQ::Kestrel2
