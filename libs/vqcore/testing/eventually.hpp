#pragma once

#include <chrono>
#include <thread>

// Test support for every floor: waiting, without an event loop of its own,
// for a state that another thread or process brings about.
namespace vq::testing {

// Polls `done` until it holds or `timeout` has passed; returns whether it
// holds. The timeout is generous: a loaded machine may take seconds for what
// a quiet one does at once.
template <class Predicate>
bool eventually(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace vq::testing
