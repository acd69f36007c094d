/*
 * Limits how often the overload warning appears by timing each signal against the one before it,
 * not against the last warning shown.
 */
#include "app/io/din_overload_notice.hpp"

#include <utility>

namespace vq::odr::renderer {

const models::global_notification& din_overload_notification()
{
    static const models::global_notification notification{
        models::blocking_state::focus_releasable,
        {models::notification_level::error, "MIDI output overload warning",
         "MIDI DIN output is limited to 1000 messages per second",
         "Please reduce midi output rate, disable the arp, or switch to USB MIDI", std::nullopt}};
    return notification;
}

din_overload_notice::din_overload_notice(show_function show, clock_function clock)
    : show_(std::move(show)), clock_(std::move(clock))
{
}

void din_overload_notice::signal()
{
    const auto now = clock_();
    // Signals at 0, 1.5 and 3 seconds show one notice, since each restarts the wait; one at 5
    // shows the next.
    if (!lastSignal_ || now - *lastSignal_ >= quiet_time) {
        show_(din_overload_notification());
    }
    lastSignal_ = now;
}

}  // namespace vq::odr::renderer
