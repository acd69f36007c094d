/*
 * Keeps the firmware on one thread: the constructor waits for the boot result, then each round of
 * the loop runs the posted jobs, a virtual millisecond of firmware and the tick job. The bus is
 * built before the result is given, so booted() is settled when the constructor returns.
 */
#include "sim_peer/firmware_runner.hpp"

#include <chrono>

namespace m4_test {

firmware_runner::firmware_runner()
{
    std::promise<bool> booted;
    auto answer = booted.get_future();
    thread_ = std::thread([this, &booted] { loop(booted); });
    if (!answer.get()) {
        stopping_ = true;
        thread_.join();
    }
}

firmware_runner::~firmware_runner()
{
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    bus_.reset();
}

void firmware_runner::post(std::function<void()> job)
{
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

void firmware_runner::loop(std::promise<bool>& booted)
{
    const auto channels = peer_.boot();
    if (channels.empty()) {
        booted.set_value(false);
        return;
    }
    bus_ = std::make_unique<vq::stm32mp1::sim::simulated_rpmsg_bus>(peer_, channels);
    peer_.connect(*bus_);
    booted.set_value(true);
    while (!stopping_) {
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard lock(mutex_);
            // Jobs run without the mutex, so one may post another; that one waits for the next
            // round.
            jobs.swap(jobs_);
        }
        for (auto& job : jobs) {
            job();
        }
        peer_.pump();
        if (tick_) {
            tick_();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

}  // namespace m4_test
