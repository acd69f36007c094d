#pragma once

#include "board/rpmsg/sim/coprocessor_simulator.hpp"
#include "engines/models/fluxplay_engine_model.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <istream>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

// The stand-in's phrase player (VQ_STANDIN_PHRASE): plays a phrase file
// against the running renderer. Each line is `<ms> <hex words>`, one MIDI
// packet that the coprocessor simulator sends at that time after the start,
// or `<ms> set <part>.<field> <value>`, one write of the engine settings
// model on the Event thread followed by that part's notification. Values are
// true or false, numbers, and enumerations by their index. Empty lines and
// lines starting with # are skipped. Every MIDI packet the simulator receives
// is logged with its time since the start and its words.
namespace vq::odr::renderer::standin {

struct phrase_packet {
    midi::universal_packet packet;
};

// One model write, and the notification of the part it wrote.
struct phrase_setting {
    std::function<void(models::fluxplay_engine_model_data&)> write;
    void (models::fluxplay_engine_model::*notify)() const;
};

struct phrase_step {
    std::chrono::milliseconds at{0};
    std::variant<phrase_packet, phrase_setting> action;
};

// The steps in time order, or the first line that could not be read.
struct phrase_error {
    std::size_t line = 0;
    std::string reason;
};
std::variant<std::vector<phrase_step>, phrase_error> parse_phrase(std::istream& text);

class phrase_player {
public:
    // `run_on_event_thread` runs a job on the Event thread, where the model lives.
    phrase_player(std::vector<phrase_step> steps, vq::stm32mp1::sim::coprocessor_simulator& coprocessor,
                  models::fluxplay_engine_model& model, std::function<void(std::function<void()>)> run_on_event_thread);
    // Stops playing and logging; jobs already handed to the Event thread still run.
    ~phrase_player();

    phrase_player(const phrase_player&) = delete;
    phrase_player& operator=(const phrase_player&) = delete;

private:
    void play();
    // Logs what arrived until `until` or a stop; false on a stop.
    bool log_received_until(std::chrono::steady_clock::time_point until);

    const std::vector<phrase_step> steps_;
    vq::stm32mp1::sim::coprocessor_simulator& coprocessor_;
    models::fluxplay_engine_model& model_;
    const std::function<void(std::function<void()>)> runOnEventThread_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::size_t logged_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace vq::odr::renderer::standin
