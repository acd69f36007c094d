#pragma once

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/rpmsg/sim/scripted_coprocessor_peer.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// Test support for code on the coprocessor link.
namespace vq::stm32mp1::testing {

// While it lives, sleeps through the OS seam return at once and are recorded.
class sleep_recorder {
public:
    explicit sleep_recorder(os::testing::recording_system_calls& calls) : calls_(calls)
    {
        calls_.on_nanosleep = [this](const timespec* duration, timespec*) {
            std::lock_guard lock(mutex_);
            sleeps_.push_back(std::chrono::seconds(duration->tv_sec) + std::chrono::nanoseconds(duration->tv_nsec));
            return 0;
        };
    }
    ~sleep_recorder() { calls_.on_nanosleep = nullptr; }
    sleep_recorder(const sleep_recorder&) = delete;
    sleep_recorder& operator=(const sleep_recorder&) = delete;

    std::vector<std::chrono::nanoseconds> sleeps() const
    {
        std::lock_guard lock(mutex_);
        return sleeps_;
    }

private:
    os::testing::recording_system_calls& calls_;
    mutable std::mutex mutex_;
    std::vector<std::chrono::nanoseconds> sleeps_;
};

// A board with the simulated rpmsg bus, a scripted coprocessor and a log capture.
class simulated_bus_test : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        bus = std::make_unique<sim::simulated_rpmsg_bus>(peer);
    }
    void TearDown() override { bus.reset(); }

    vq::testing::log_capture log;
    sim::scripted_coprocessor_peer peer;
    std::unique_ptr<sim::simulated_rpmsg_bus> bus;
};

// `size` bytes of a pattern that differs with `seed`.
inline std::vector<std::byte> pattern(std::size_t size, unsigned seed = 0)
{
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::byte>((i * 7 + seed) & 0xFF);
    }
    return bytes;
}

inline std::vector<std::size_t> sizes_of(const std::vector<std::vector<std::byte>>& messages)
{
    std::vector<std::size_t> sizes;
    for (const auto& message : messages) {
        sizes.push_back(message.size());
    }
    return sizes;
}

}  // namespace vq::stm32mp1::testing
