#pragma once

#include <cstdint>
#include <vector>

namespace VQ::Kestrel2 {

class Message;
class SysExMessage;

// Receiver of a proxied controller's notifications; the application
// implements it. Runs on the connection's thread and must not block it.
//
// The batch operations read the entry count from word 6 and the entries from
// word 7 on; they never read past the record (a count larger than the record
// holds is cut to the entries present).
class ControllerCallback {
public:
    virtual ~ControllerCallback() = default;

    virtual void onButtons(Message const& message);
    virtual void onPotis(Message const& message);
    virtual void onEncoders(Message const& message);
    virtual void onWheels(Message const& message);
    virtual void onJogwheels(Message const& message);
    virtual void onPads(Message const& message);
    virtual void onTouchstrips(Message const& message);
    // Splits the MIDI words and system-exclusive blocks of an 'MS'
    // notification into onMIDIWords and onSysEx, in order.
    virtual void onMIDI(Message const& message);
    virtual void onMIDIWords(std::uint8_t /*port*/, std::vector<std::uint32_t>& /*words*/) {}
    virtual void onSysEx(std::uint8_t /*port*/, SysExMessage& /*message*/) {}
    virtual bool onButton(std::uint32_t /*id*/, std::uint8_t /*value*/) { return false; }
    virtual bool onPoti(std::uint32_t /*id*/, float /*value*/) { return false; }
    virtual bool onEncoder(std::uint32_t /*id*/, float /*value*/) { return false; }
    virtual bool onWheel(std::uint32_t /*id*/, std::int32_t /*value*/) { return false; }
    // `entry` is the whole 16-byte entry (id first).
    virtual bool onJogwheel(std::uint32_t /*id*/, std::uint8_t const* /*entry*/) { return false; }
    virtual bool onPad(std::uint32_t /*id*/, std::uint32_t /*kind*/, float /*value*/) { return false; }
    // `entry` is the whole 32-byte entry (id first).
    virtual bool onTouchstrip(std::uint32_t /*id*/, std::uint8_t const* /*entry*/) { return false; }
    virtual bool onReport(std::uint8_t /*id*/, Message const& /*message*/) { return false; }
    virtual void onParameterChanged(std::uint32_t /*code*/, std::uint32_t /*value*/) {}
    virtual void onParameterChanged(std::uint32_t /*code*/, float /*value*/) {}
    virtual void onOtherNotification() {}
    virtual void onDeviceState(bool connected) = 0;
    virtual void onActive(bool active) = 0;
};

}  // namespace VQ::Kestrel2
