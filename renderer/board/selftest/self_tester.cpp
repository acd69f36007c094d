/*
 * Measures latencies as a chain in which an accepted reply sets off the next request, until the
 * last stage ends the run. start resets the run state and sends stage 0;
 * handleIntercoreSelfTestReply records one sample of both clocks and either sends the next stage
 * or copies the two series to finished_ and has them logged. The statistics work on a copy of
 * finished_, so they do not see a half-filled run. The mutex guards this state and is released
 * before sendStage, whose callback locks it again.
 */
#include "board/selftest/self_tester.hpp"

#include <QMetaObject>
#include <spdlog/fmt/bin_to_hex.h>
#include <spdlog/spdlog.h>

#include <array>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::size_t samples_per_run = SelfTester::last_stage + 1;

// Builds the value from the highest byte down: 01 02 00 00 gives 0x0201, or 513. The caller makes
// sure that four bytes exist at `offset`.
std::uint32_t u32le(std::span<const std::byte> bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = value << 8 | static_cast<std::uint32_t>(bytes[offset + i]);
    }
    return value;
}

void put_u32le(std::span<std::byte> out, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        out[offset + i] = static_cast<std::byte>(value >> (8 * i));
    }
}

// Differences between consecutive time stamps.
std::vector<std::int64_t> intervals(const std::vector<std::int64_t>& times)
{
    // n time stamps give n - 1 intervals; none or one gives an empty result.
    std::vector<std::int64_t> result;
    for (std::size_t i = 1; i < times.size(); ++i) {
        result.push_back(times[i] - times[i - 1]);
    }
    return result;
}

}  // namespace

SelfTester::SelfTester(std::shared_ptr<AbstractIOMediator> mediator, std::chrono::milliseconds replyTimeout)
    : mediator_(std::move(mediator)), replyTimeout_(replyTimeout)
{
}

void SelfTester::start()
{
    spdlog::trace("SelfTester::start");
    {
        std::lock_guard lock(mutex_);
        // sendTime_ is renewed for each request, so the time-out limits the wait for one reply and
        // not the length of the run.
        if (running_ && clock::now() - sendTime_ < replyTimeout_) {
            spdlog::warn("SelfTester::start: a test run is already going on");
            return;
        }
        running_ = true;
        awaitedStage_ = 0;
        // Stands in until the request is written, so that a second start in between is not
        // measured against an old time.
        sendTime_ = clock::now();
        m4Times_.clear();
        a7Latencies_.clear();
        m4Times_.reserve(samples_per_run);
        a7Latencies_.reserve(samples_per_run);
    }
    sendStage(0);
}

void SelfTester::sendStage(std::uint32_t stage)
{
    spdlog::trace("SelfTester::sendStage: {}", stage);
    mediator_->withIntercoreCommandSender([this, stage](const AbstractIOMediator::intercore_command_writer& write) {
        std::array<std::byte, 12> frame{};
        put_u32le(frame, 0, static_cast<std::uint32_t>(frame.size()));
        put_u32le(frame, 4, request_command);
        put_u32le(frame, 8, stage);
        {
            // Taken right before the write, so that waiting for the command sender does not count
            // as latency.
            std::lock_guard lock(mutex_);
            sendTime_ = clock::now();
        }
        write(frame);
    });
}

void SelfTester::handleIntercoreSelfTestReply(std::span<const std::byte> frame)
{
    spdlog::trace("SelfTester::handleIntercoreSelfTestReply: {}",
                  spdlog::to_hex(std::span(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size())));
    // The reads below reach up to byte 20, the last word starting at offset 16.
    if (frame.size() < reply_size) {
        spdlog::warn("SelfTester::handleIntercoreSelfTestReply: reply of {} bytes is too short", frame.size());
        return;
    }
    // Read before locking, so that waiting for the mutex does not lengthen the sample.
    const auto now = clock::now();
    const std::uint32_t stage = u32le(frame, 8);
    // Milliseconds and nanoseconds are joined in 64 bits: 2 and 500 give 2'000'500. In 32 bits the
    // product would wrap after 4294 ms.
    const std::uint64_t m4Time = std::uint64_t{u32le(frame, 12)} * 1'000'000 + u32le(frame, 16);
    {
        std::lock_guard lock(mutex_);
        if (!running_) {
            spdlog::warn("SelfTester::handleIntercoreSelfTestReply: reply for stage {} without a test run", stage);
            return;
        }
        if (stage != awaitedStage_) {
            spdlog::warn("SelfTester::handleIntercoreSelfTestReply: reply for stage {} while waiting for stage {}",
                         stage, awaitedStage_);
            return;
        }
        a7Latencies_.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(now - sendTime_).count());
        m4Times_.push_back(static_cast<std::int64_t>(m4Time));
        if (stage != last_stage) {
            awaitedStage_ = stage + 1;
        } else {
            running_ = false;
            finished_ = {a7Latencies_, m4Times_};
        }
    }
    if (stage != last_stage) {
        sendStage(stage + 1);
    } else {
        // Queued when called from another thread than the tester's, run at once when called from
        // the tester's own.
        QMetaObject::invokeMethod(this, [this] { logStatistics(); }, Qt::AutoConnection);
    }
}

void SelfTester::logStatistics()
{
    // One copy for both lines, so that they describe the same run.
    const series run = lastRun();
    const latency_statistics a7 = compute_latency_statistics(run.a7Latencies);
    const latency_statistics m4 = compute_latency_statistics(intervals(run.m4Times));
    spdlog::info("Self tester: a7 latencies: {}ns mean, {}ns median, {}ns max, {}ns min", a7.mean, a7.median,
                 a7.maximum, a7.minimum);
    spdlog::info("Self tester: m4 latencies: {}ns mean, {}ns median, {}ns max, {}ns min", m4.mean, m4.median,
                 m4.maximum, m4.minimum);
}

bool SelfTester::running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

latency_statistics SelfTester::a7Statistics() const
{
    return compute_latency_statistics(lastRun().a7Latencies);
}

latency_statistics SelfTester::m4Statistics() const
{
    return compute_latency_statistics(intervals(lastRun().m4Times));
}

SelfTester::series SelfTester::lastRun() const
{
    std::lock_guard lock(mutex_);
    return finished_;
}

}  // namespace vq::odr::renderer
