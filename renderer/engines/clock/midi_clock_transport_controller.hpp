#pragma once

#include <memory>

// A run request on the MIDI clock's transport: while at least one is
// started, the transport runs. Made only by midi_clock::make_transport_controller;
// used on the MIDI thread. One destroyed while started withdraws itself: at
// once on the clock's loop, else through a job posted to that loop.
namespace vq::odr::renderer {

class midi_clock;

class midi_clock_transport_controller {
    struct made_by_clock {};

public:
    midi_clock_transport_controller(made_by_clock, std::weak_ptr<midi_clock> clock);
    ~midi_clock_transport_controller();

    midi_clock_transport_controller(const midi_clock_transport_controller&) = delete;
    midi_clock_transport_controller& operator=(const midi_clock_transport_controller&) = delete;

    // The first start into an empty set restarts the transport at bar 0 and
    // tells the observers; a later one only joins.
    void start();
    // Joins without resetting anything; the observers hear of every resume.
    void resume();
    // Leaves; the last one to leave stops the transport.
    void stop();

private:
    friend class midi_clock;
    std::weak_ptr<midi_clock> clock_;
};

}  // namespace vq::odr::renderer
