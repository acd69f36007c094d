/*
 * Decodes buttons, encoders, ERPs, jogwheels and touchstrips from the raw bytes of a report. The
 * handlers share one pattern: check that the group fits, unpack each control, compare it with the
 * stored value, store the new one and send an event. Rotary controls report positions that wrap
 * around, so their differences are folded into the shorter way round. Their first report is only
 * stored, whereas buttons and touchstrips start from zero and may send at once.
 */
#include "kestrel2/hid/control_handlers.hpp"

#include "kestrel2/logging.hpp"

namespace VQ::Kestrel2 {

namespace {

// Wraps a position difference into one turn: above half a turn counts
// backwards, below minus half a turn forwards.
std::int64_t wrapDifference(std::int64_t difference, std::int64_t turn)
{
    // With a turn of 1024, going from 1020 to 4 gives -1016 and becomes +8. One correction is
    // enough as long as the difference is less than one and a half turns; exactly half a turn
    // stays as it is.
    if (difference > turn / 2)
        difference -= turn;
    if (difference < -(turn / 2))
        difference += turn;
    return difference;
}

}  // namespace

ButtonHandler::ButtonHandler(std::size_t count, Callback callback, std::uint32_t firstId)
    : ControlHandlerWithState(false, count, firstId, DeviceEvent::Button, std::move(callback))
{
}

void ButtonHandler::process(const std::uint8_t* payload, std::size_t length, unsigned offset)
{
    // One bit per button, rounded up to whole bytes: 10 buttons need 2.
    if (!groupFits(length, offset, (m_state.size() + 7) / 8))
        return;
    const std::uint8_t* group = payload + offset;
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        // The lowest bit comes first: button 9 is bit 1 of byte 1.
        const bool pressed = (group[i / 8] >> (i % 8)) & 1;
        if (pressed == m_state[i])
            continue;
        // The state is updated before the event goes out, so each change is sent once.
        m_state[i] = pressed;
        const std::uint32_t id = m_firstId + static_cast<std::uint32_t>(i);
        KESTREL2_TRACE_CATEGORY(Logging::info, "Button.Event", "%s: %02d changed to %d\n", "Button.Event",
                                static_cast<int>(id), pressed ? 1 : 0);
        send(DeviceEvent::button(id, pressed));
    }
}

EncoderHandler::EncoderHandler(std::size_t count, Callback callback, std::uint32_t firstId)
    : ControlHandlerWithState(kUnset, count, firstId, DeviceEvent::Encoder, std::move(callback))
{
}

void EncoderHandler::process(const std::uint8_t* payload, std::size_t length, unsigned offset)
{
    // Two encoders share a byte, so an odd count is rounded up: 5 encoders need 3 bytes.
    if (!groupFits(length, offset, (m_state.size() + 1) / 2))
        return;
    const std::uint8_t* group = payload + offset;
    for (std::size_t e = 0; e < m_state.size(); ++e) {
        // Even encoders use the low four bits, odd ones the high four.
        const int position = (e % 2 == 0) ? group[e / 2] & 0x0F : group[e / 2] >> 4;
        const int stored = m_state[e];
        // Stored before the checks, so the first report sets the reference even though it sends
        // nothing.
        m_state[e] = position;
        if (stored == kUnset || position == stored)
            continue;
        // Positions run from 0 to 15: from 15 to 1 is -14 and becomes +2. A jump of exactly 8 is
        // ambiguous and has its sign turned, so 0 to 8 counts as -8 and 8 to 0 as +8.
        int steps = position - stored;
        if (steps > 7)
            steps -= 16;
        if (steps < -7)
            steps += 16;
        const std::uint32_t id = m_firstId + static_cast<std::uint32_t>(e);
        KESTREL2_TRACE_CATEGORY(Logging::info, "Encoder.Event", "%s: %02d changed by %d\n", "Encoder.Event",
                                static_cast<int>(id), steps);
        send(DeviceEvent::steps(DeviceEvent::Encoder, id, steps));
    }
}

ERPHandler::ERPHandler(std::size_t count, Callback callback, std::uint32_t firstId)
    : ControlHandlerWithState(kUnset, count, firstId, DeviceEvent::ERP, std::move(callback))
{
}

void ERPHandler::process(const std::uint8_t* payload, std::size_t length, unsigned offset)
{
    // A position takes two bytes, low byte first.
    if (!groupFits(length, offset, m_state.size() * 2))
        return;
    const std::uint8_t* group = payload + offset;
    for (std::size_t e = 0; e < m_state.size(); ++e) {
        const int position = static_cast<int>(readLE16(group + 2 * e));
        const int stored = m_state[e];
        const int id = static_cast<int>(m_firstId + e);
        // An unknown position has no difference to report; it becomes the reference for the next
        // report.
        if (stored == kUnset) {
            m_state[e] = position;
            KESTREL2_TRACE_CATEGORY(Logging::info, "ERP.Data", "%s: %02d: initializing to %03d\n", "ERP.Data", id,
                                    position);
            continue;
        }
        if (position == stored)
            continue;
        KESTREL2_TRACE_CATEGORY(Logging::info, "ERP.Data", "%s: %02d:      changed to %03d\n", "ERP.Data", id,
                                position);
        m_state[e] = position;
        // A turn has 1000 positions. From 990 to 10 is -980, corrected to 20, which is sent as
        // 0.02 turns; a difference of exactly 500 either way is kept.
        int difference = position - stored;
        if (difference > 500)
            difference -= 1000;
        else if (difference < -500)
            difference += 1000;
        const float turns = static_cast<float>(difference / 1000.0);
        KESTREL2_TRACE_CATEGORY(Logging::info, "ERP.Event", "%s: %02d changed by %f\n", "ERP.Event", id, turns);
        send(DeviceEvent::scalar(DeviceEvent::ERP, static_cast<std::uint32_t>(id), turns));
    }
}

JogwheelHandler::JogwheelHandler(std::size_t count, Callback callback, std::uint32_t firstId, int resolution,
                                 std::uint8_t wheelByte)
    : ControlHandlerWithState(kUnset, count, firstId, DeviceEvent::Jogwheel, std::move(callback)),
      m_wheelByte(wheelByte),
      m_resolution(resolution)
{
}

void JogwheelHandler::process(const std::uint8_t* payload, std::size_t length, unsigned offset)
{
    // Four bytes per wheel, holding a 10-bit position and a 22-bit time.
    if (!groupFits(length, offset, m_state.size() * 4))
        return;
    for (std::size_t n = 0; n < m_state.size(); ++n) {
        const std::uint8_t* record = payload + offset + 4 * n;
        // The low two bits of byte 1 are the top of the position: bytes 0x34 0x05 give 0x134,
        // which is 308.
        const int position = (record[1] & 0x03) << 8 | record[0];
        // The remaining six bits of byte 1 are the lowest of the time, followed by bytes 2 and 3
        // at bits 6 and 14.
        const std::uint32_t time = record[1] >> 2 | std::uint32_t(record[2]) << 6 | std::uint32_t(record[3]) << 14;
        const int stored = m_state[n];
        m_state[n] = position;
        if (stored == kUnset || position == stored)
            continue;
        const auto steps = static_cast<std::int32_t>(wrapDifference(position - stored, m_resolution));
        // Different positions can still be a whole turn apart: with a resolution of 1000, going
        // from 0 to 1000 wraps to 0 steps.
        if (steps == 0)
            continue;
        const std::uint32_t id = m_firstId + static_cast<std::uint32_t>(n);
        KESTREL2_TRACE_CATEGORY(Logging::info, "Jogwheel.Event", "%s: %d (%03X) changed by %d @%d\n",
                                "Jogwheel.Event", static_cast<int>(id), static_cast<unsigned>(position), steps,
                                static_cast<int>(time));
        DeviceEvent event = DeviceEvent::steps(DeviceEvent::Jogwheel, id, steps);
        // The report's time travels with the steps, so a receiver can work out the speed from two
        // events.
        event.extra = time;
        event.extraByte = m_wheelByte;
        send(event);
    }
}

TouchstripHandler::TouchstripHandler(std::size_t count, Callback callback, std::uint32_t firstId)
    : ControlHandlerWithState({0, 0}, count, firstId, DeviceEvent::Touchstrip, std::move(callback))
{
}

void TouchstripHandler::process(const std::uint8_t* payload, std::size_t length, unsigned offset)
{
    // Three 16-bit words per strip.
    if (!groupFits(length, offset, m_state.size() * 6))
        return;
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        const std::uint8_t* record = payload + offset + 6 * i;
        const auto w0 = static_cast<unsigned short>(readLE16(record));
        const auto w1 = static_cast<unsigned short>(readLE16(record + 2));
        const auto w2 = static_cast<unsigned short>(readLE16(record + 4));
        // Only the last two words decide whether to send. A change in the first alone causes no
        // event, and an untouched strip whose two words are zero stays silent from the first
        // report on.
        if (m_state[i] == std::pair(w1, w2))
            continue;
        m_state[i] = {w1, w2};
        const std::uint32_t id = m_firstId + static_cast<std::uint32_t>(i);
        KESTREL2_TRACE_CATEGORY(Logging::info, "Touch.Event", "%s: %02d changed to (%04x, %04x)\n", "Touch.Event",
                                static_cast<int>(id), unsigned{w1}, unsigned{w2});
        DeviceEvent event(DeviceEvent::Touchstrip, id);
        event.value.touch = {w1, w2};
        // The first word is passed along as it was when the other two changed.
        event.extra = w0;
        send(event);
    }
}

}  // namespace VQ::Kestrel2
