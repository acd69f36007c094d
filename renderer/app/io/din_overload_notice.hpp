#pragma once

#include "models/connection/notifications.hpp"

#include <chrono>
#include <functional>
#include <optional>

namespace vq::odr::renderer {

// The notice shown when the DIN MIDI output is overloaded:
// "MIDI output overload warning".
const models::global_notification& din_overload_notification();

// Shows the overload notification for an overload signal unless the previous
// signal came less than 2 seconds before; every signal is remembered. Event
// thread only.
class din_overload_notice {
public:
    using clock_function = std::function<std::chrono::steady_clock::time_point()>;
    using show_function = std::function<void(const models::global_notification&)>;

    static constexpr std::chrono::seconds quiet_time{2};

    explicit din_overload_notice(show_function show, clock_function clock = std::chrono::steady_clock::now);

    void signal();

private:
    const show_function show_;
    const clock_function clock_;
    std::optional<std::chrono::steady_clock::time_point> lastSignal_;
};

}  // namespace vq::odr::renderer
