#pragma once

#include "kestrel2/hid/device_event.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace VQ::Kestrel2 {

// Decodes one group of like controls (the buttons of a report, its encoders,
// its pads ...) at a fixed offset inside the payload of one HID input report
// and sends an event for every control whose value changed.
//
// Handlers are not locked: process, reset and a callback change must not
// overlap on one handler. Decoding allocates nothing; events live on the stack.
class ControlHandler {
public:
    using Callback = std::function<void(const DeviceEvent&)>;

    explicit ControlHandler(Callback callback) : m_callback(std::move(callback)) {}
    virtual ~ControlHandler() = default;
    ControlHandler(const ControlHandler&) = delete;
    ControlHandler& operator=(const ControlHandler&) = delete;

    // Forgets the stored values; the next report re-initialises them.
    virtual void reset() = 0;
    // Called by the dispatcher just before and just after process.
    virtual void onReportBegin() = 0;
    // `payload` is the report without its id byte, `offset` the byte at which
    // this handler's group begins. Nothing past `length` is ever read: a
    // group that does not lie wholly inside the payload is left alone.
    virtual void process(const std::uint8_t* payload, std::size_t length, unsigned offset) = 0;
    virtual void onReportEnd() = 0;

    // An empty callback drops the events (they are still traced).
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& callback() const { return m_callback; }

protected:
    void send(const DeviceEvent& event) const
    {
        if (m_callback)
            m_callback(event);
    }

    static bool groupFits(std::size_t length, unsigned offset, std::size_t groupBytes)
    {
        return offset <= length && groupBytes <= length - offset;
    }

    static unsigned readLE16(const std::uint8_t* bytes) { return bytes[0] | unsigned(bytes[1]) << 8; }

private:
    Callback m_callback;
};

// A handler that keeps the last value of each of its controls; `unsetValue`
// marks a control of which nothing is known yet.
template <typename T>
class ControlHandlerWithState : public ControlHandler {
public:
    void reset() override { std::fill(m_state.begin(), m_state.end(), m_unsetValue); }
    void onReportBegin() override { send(DeviceEvent::transaction(DeviceEvent::TransactionBegin, 0, m_eventType)); }
    void onReportEnd() override { send(DeviceEvent::transaction(DeviceEvent::TransactionEnd, 0, m_eventType)); }

    std::uint32_t firstId() const { return m_firstId; }
    std::uint32_t eventType() const { return m_eventType; }
    std::size_t count() const { return m_state.size(); }

protected:
    ControlHandlerWithState(T unsetValue, std::size_t count, std::uint32_t firstId, std::uint32_t eventType,
                            Callback callback)
        : ControlHandler(std::move(callback)),
          m_unsetValue(unsetValue),
          m_firstId(firstId),
          m_eventType(eventType),
          m_state(count, unsetValue)
    {
    }

    T m_unsetValue;
    std::uint32_t m_firstId;
    std::uint32_t m_eventType;
    std::vector<T> m_state;
};

}  // namespace VQ::Kestrel2
