/*
 * Turns the 16-bit readings of analog controls into float events when they change. Each reading is
 * clamped and compared with the stored one; the first after construction or a reset is only
 * stored. The stored readings can also be sent again on request, for a receiver that needs the
 * present positions.
 */
#include "kestrel2/hid/analog_control_handler.hpp"

#include "kestrel2/logging.hpp"

namespace VQ::Kestrel2 {

namespace {

// Both point to string literals, so the handler can keep the pointers for its whole life.
struct Categories {
    const char* data;
    const char* event;
};

Categories categoriesOf(DeviceEvent::Type type)
{
    switch (type) {
    case DeviceEvent::Poti:
        return {"Poti.Data", "Poti.Event"};
    case DeviceEvent::Fader:
        return {"Fader.Data", "Fader.Event"};
    case DeviceEvent::Pedal:
        return {"Pedal.Data", "Pedal.Event"};
    default:
        return {"", ""};
    }
}

}  // namespace

AnalogControlHandler::AnalogControlHandler(std::size_t count, unsigned resolution, DeviceEvent::Type eventType,
                                           Callback callback, std::uint32_t firstId)
    : ControlHandlerWithState(kUnset, count, firstId, eventType, std::move(callback)),
      m_resolution(resolution),
      m_dataCategory(categoriesOf(eventType).data),
      m_eventCategory(categoriesOf(eventType).event)
{
}

float AnalogControlHandler::toValue(unsigned raw) const
{
    // Dividing by the highest raw value makes it exactly 1.0: with a resolution of 1024, 1023
    // gives 1.0 and 512 about 0.5005. The resolution must be at least 2.
    return static_cast<float>(static_cast<double>(raw) / static_cast<double>(m_resolution - 1));
}

void AnalogControlHandler::process(const std::uint8_t* payload, std::size_t length, unsigned offset)
{
    // Two bytes per control. A group that is cut short changes no state at all.
    if (!groupFits(length, offset, m_state.size() * 2))
        return;
    for (std::size_t e = 0; e < m_state.size(); ++e) {
        unsigned raw = readLE16(payload + offset + 2 * e);
        // Clamping comes before the comparison, so readings of 1500 and then 2000 at resolution
        // 1024 both count as 1023 and cause no second event.
        if (raw >= m_resolution)
            raw = m_resolution - 1;
        const unsigned stored = m_state[e];
        const int id = static_cast<int>(m_firstId + e);
        // There is nothing to compare the first reading with, so it is traced but not sent.
        if (stored == kUnset) {
            m_state[e] = raw;
            KESTREL2_TRACE_CATEGORY(Logging::info, m_dataCategory, "%s: %02d: initializing to %03d\n", m_dataCategory,
                                    id, static_cast<int>(raw));
            continue;
        }
        if (raw == stored)
            continue;
        KESTREL2_TRACE_CATEGORY(Logging::info, m_dataCategory, "%s: %02d:      changed to %03d\n", m_dataCategory, id,
                                static_cast<int>(raw));
        // Stored before sending, so a callback that calls sendCurrentValues gets the new value.
        m_state[e] = raw;
        const float value = toValue(raw);
        KESTREL2_TRACE_CATEGORY(Logging::info, m_eventCategory, "%s: %02d changed to %f\n", m_eventCategory, id,
                                value);
        send(DeviceEvent::scalar(static_cast<DeviceEvent::Type>(m_eventType), static_cast<std::uint32_t>(id), value));
    }
}

void AnalogControlHandler::sendCurrentValues()
{
    onReportBegin();
    for (std::size_t e = 0; e < m_state.size(); ++e) {
        // Controls without a reading yet are left out; if there are none with one, only the begin
        // and end events go out.
        if (m_state[e] != kUnset)
            send(DeviceEvent::scalar(static_cast<DeviceEvent::Type>(m_eventType),
                                     m_firstId + static_cast<std::uint32_t>(e), toValue(m_state[e])));
    }
    onReportEnd();
}

}  // namespace VQ::Kestrel2
