#pragma once

#include "app/standin/phrase_controls.hpp"
#include "board/rpmsg/sim/coprocessor_simulator.hpp"
#include "engines/models/fluxplay_engine_model.hpp"

#include <atomic>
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
// against the running renderer. Each line starts with its time in
// milliseconds after the start and is one of
//   <ms> <hex words>              one MIDI packet that the coprocessor
//                                 simulator sends;
//   <ms> set <part>.<field> <value>
//                                 one write of the engine settings model on
//                                 the Event thread followed by that part's
//                                 notification (values are true or false,
//                                 numbers, and enumerations by their index);
//                                 the lines after it wait for it, so that
//                                 the MIDI they send plays with it;
//   <ms> press <button>, <ms> release <button>
//                                 a button held or let go;
//   <ms> touch <encoder>, <ms> release <encoder>
//                                 an encoder touched or let go;
//   <ms> turn <encoder> <steps>   an encoder turned (app/standin/phrase_controls.hpp);
//   <ms> screenshot <file>        the main screen written to a PNG file once
//                                 its page has settled; the lines after it
//                                 wait for it.
// Buttons, touches and turns are HID input reports of the coprocessor
// simulator. Empty lines and lines starting with # are skipped. Every MIDI
// packet the simulator receives is logged with its time since the start and
// its words.
namespace vq::odr::renderer::standin {

struct phrase_packet {
    midi::universal_packet packet;
};

// One model write, and the notification of the part it wrote.
struct phrase_setting {
    std::function<void(models::fluxplay_engine_model_data&)> write;
    void (models::fluxplay_engine_model::*notify)() const;
};

// The main screen written to `file`.
struct phrase_screenshot {
    std::string file;
};

using phrase_action = std::variant<phrase_packet, phrase_setting, phrase_button, phrase_turn, phrase_screenshot>;

struct phrase_step {
    std::chrono::milliseconds at{0};
    phrase_action action;
};

// The steps in time order, or the first line that could not be read.
struct phrase_error {
    std::size_t line = 0;
    std::string reason;
};
std::variant<std::vector<phrase_step>, phrase_error> parse_phrase(std::istream& text);

class phrase_player {
public:
    // Writes the main screen to the file, then calls the second argument
    // (from any thread), also when it could not be written.
    using screenshot_taker = std::function<void(const std::string& file, std::function<void()> taken)>;

    // `run_on_event_thread` runs a job on the Event thread, where the model
    // lives; `take_screenshot` serves the screenshot lines.
    phrase_player(std::vector<phrase_step> steps, vq::stm32mp1::sim::coprocessor_simulator& coprocessor,
                  models::fluxplay_engine_model& model, std::function<void(std::function<void()>)> run_on_event_thread,
                  screenshot_taker take_screenshot);
    // Stops playing and logging; a job already handed to the Event thread still runs.
    ~phrase_player();

    phrase_player(const phrase_player&) = delete;
    phrase_player& operator=(const phrase_player&) = delete;

private:
    void play();
    // Sends the reports of the step at `at`; logs a report the renderer did not take.
    void send_reports(const std::vector<phrase_input_reports::report>& reports, std::chrono::milliseconds at);
    // Until the screenshot is written; false on a stop.
    bool take_screenshot(const phrase_screenshot& screenshot);
    // Until the Event thread has written and notified the setting; false on a stop.
    bool write_setting(const phrase_setting& setting);
    // Logs what arrived until `done` is set or a stop; false on a stop.
    bool log_received_until_set(const std::atomic<bool>& done);
    // Logs what arrived until `until` or a stop; false on a stop.
    bool log_received_until(std::chrono::steady_clock::time_point until);

    const std::vector<phrase_step> steps_;
    vq::stm32mp1::sim::coprocessor_simulator& coprocessor_;
    models::fluxplay_engine_model& model_;
    const std::function<void(std::function<void()>)> runOnEventThread_;
    const screenshot_taker takeScreenshot_;
    phrase_input_reports reports_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::size_t logged_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace vq::odr::renderer::standin
