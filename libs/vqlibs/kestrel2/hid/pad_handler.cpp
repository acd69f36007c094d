/*
 * Turns a list of 3-byte pad records into events, one for each record of a known kind, and traces
 * them on the way. onReportBegin() and onReportEnd() send the two events that bracket what
 * process() sends for a report. No pad state is kept between calls, so a record that repeats the
 * previous one is sent again.
 */
#include "kestrel2/hid/pad_handler.hpp"

#include "kestrel2/logging.hpp"

#include <algorithm>

namespace VQ::Kestrel2 {

PadHandler::PadHandler(std::uint32_t maxRecords, Callback callback)
    : ControlHandler(std::move(callback)), m_maxRecords(maxRecords)
{
}

void PadHandler::onReportBegin()
{
    // One transaction covers all five pad event types, with PadPressure standing for the whole
    // group.
    send(DeviceEvent::transaction(DeviceEvent::TransactionBegin, 0, DeviceEvent::PadPressure));
}

void PadHandler::onReportEnd()
{
    send(DeviceEvent::transaction(DeviceEvent::TransactionEnd, 0, DeviceEvent::PadPressure));
}

void PadHandler::process(const std::uint8_t* payload, std::size_t length, unsigned offset)
{
    // Has to come before the unsigned subtraction below, which would wrap to a huge length for an
    // offset past the end.
    if (offset >= length)
        return;
    // Rounds down, so one or two trailing bytes are ignored: 26 bytes at offset 2 give 24 / 3 = 8
    // records.
    const std::size_t records = std::min<std::size_t>((length - offset) / 3, m_maxRecords);
    for (std::size_t r = 0; r < records; ++r) {
        const std::uint8_t* record = payload + offset + 3 * r;
        // All three bytes must be zero, since pad 0 is a valid pad: 00 00 80 switches it on with
        // 128 / 4095, about 0.031.
        if (record[0] == 0 && record[1] == 0 && record[2] == 0)
            return;
        const int pad = record[0];
        const unsigned kind = record[1] >> 4;
        const float value = static_cast<float>(((record[1] & 0x0F) << 8 | record[2]) / 4095.0);
        switch (kind) {
        case 0:
            KESTREL2_TRACE_CATEGORY(Logging::info, "Pad.Switch.Event", "%s: %2i ON: %f\n", "Pad.Switch.Event", pad,
                                    value);
            send(DeviceEvent::scalar(DeviceEvent::PadSwitchOn, pad, value));
            break;
        case 1:
            KESTREL2_TRACE_CATEGORY(Logging::info, "Pad.Hit.Event", "%s:    %2i ON: %f\n", "Pad.Hit.Event", pad,
                                    value);
            send(DeviceEvent::scalar(DeviceEvent::PadHitOn, pad, value));
            break;
        case 2:
            KESTREL2_TRACE_CATEGORY(Logging::info, "Pad.Switch.Event", "%s: %2i OFF\n", "Pad.Switch.Event", pad);
            // The record's own 12-bit value is not used for the two off kinds.
            send(DeviceEvent::scalar(DeviceEvent::PadSwitchOff, pad, 0.0f));
            break;
        case 3:
            KESTREL2_TRACE_CATEGORY(Logging::info, "Pad.Hit.Event", "%s:    %2i OFF\n", "Pad.Hit.Event", pad);
            send(DeviceEvent::scalar(DeviceEvent::PadHitOff, pad, 0.0f));
            break;
        case 4:
            KESTREL2_TRACE_CATEGORY(Logging::info, "Pad.Pressure.Event", "%s: %2i: %f\n", "Pad.Pressure.Event", pad,
                                    value);
            send(DeviceEvent::scalar(DeviceEvent::PadPressure, pad, value));
            break;
        default:
            break;  // unknown kind: skipped
        }
    }
}

}  // namespace VQ::Kestrel2
