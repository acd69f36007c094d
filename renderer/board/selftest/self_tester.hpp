#pragma once

#include "board/io/abstract_io_mediator.hpp"
#include "board/selftest/latency_statistics.hpp"

#include <QObject>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

// Measures the control channel's round trip to the coprocessor: stages 0 to
// 128 go out one after another as control command 1, each only after the
// reply to the one before (command 2: the stage echoed with the
// coprocessor's time stamp). The A7 latencies (request written to reply
// handled) and the intervals between the coprocessor's time stamps are
// logged as two lines when the run is over.
//
// start and the statistics run on the tester's own thread (the GUI thread);
// stage requests go out and replies are handled on the IntercoreIO thread.
// Replies that do not answer the outstanding request are dropped, and a run
// is started only when none is going on. A run whose reply has not come
// within the reply time-out no longer counts as going on.
namespace vq::odr::renderer {

class SelfTester : public QObject {
    Q_OBJECT

public:
    static constexpr std::uint32_t request_command = 1;
    static constexpr std::uint32_t reply_command = 2;
    static constexpr std::uint32_t last_stage = 128;
    static constexpr std::size_t reply_size = 20;
    static constexpr std::chrono::milliseconds default_reply_timeout{5000};

    // The mediator and the tester outlive the IntercoreIO thread's loop.
    explicit SelfTester(std::shared_ptr<AbstractIOMediator> mediator,
                        std::chrono::milliseconds replyTimeout = default_reply_timeout);

    // Begins a test run with empty series; refused (with a warning) while a
    // run is going on. The tester's thread.
    void start();
    // Sends one stage request from the IntercoreIO thread.
    void sendStage(std::uint32_t stage);
    // One control frame of command 2, header included. IntercoreIO thread.
    void handleIntercoreSelfTestReply(std::span<const std::byte> frame);
    // Logs the statistics of the last finished run. The tester's thread.
    void logStatistics();

    bool running() const;
    // The statistics of the last finished run.
    latency_statistics a7Statistics() const;
    latency_statistics m4Statistics() const;

private:
    using clock = std::chrono::steady_clock;

    struct series {
        std::vector<std::int64_t> a7Latencies;
        std::vector<std::int64_t> m4Times;
    };

    series lastRun() const;

    const std::shared_ptr<AbstractIOMediator> mediator_;
    const std::chrono::milliseconds replyTimeout_;

    mutable std::mutex mutex_;
    bool running_ = false;
    std::uint32_t awaitedStage_ = 0;
    clock::time_point sendTime_;  // of the outstanding request, or of start
    std::vector<std::int64_t> m4Times_;
    std::vector<std::int64_t> a7Latencies_;
    series finished_;
};

}  // namespace vq::odr::renderer
