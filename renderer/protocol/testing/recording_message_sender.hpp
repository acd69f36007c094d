#pragma once

#include "base/transport/transport_endpoints.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A message sender that keeps every frame it is given, and can be told to
// fail. Frames may come from several threads.
namespace vq::odr::protocol::testing {

using bytes = std::vector<std::uint8_t>;

class recording_message_sender final : public transport::abstract_message_sender {
public:
    struct record {
        std::mutex mutex;
        std::vector<bytes> frames;
        // The next this many sends record nothing and report a failure.
        int failures = 0;
    };

    explicit recording_message_sender(std::shared_ptr<record> into) : record_(std::move(into)) {}

    bool send_message(const std::byte* data, std::size_t size) override
    {
        const std::lock_guard lock(record_->mutex);
        if (record_->failures > 0) {
            --record_->failures;
            return false;
        }
        const auto* first = reinterpret_cast<const std::uint8_t*>(data);
        record_->frames.emplace_back(first, first + size);
        return true;
    }

private:
    std::shared_ptr<record> record_;
};

// What a device sends, seen from the test: sender() makes a message sender
// that records here.
class sent_frames {
public:
    std::unique_ptr<transport::abstract_message_sender> sender() const
    {
        return std::make_unique<recording_message_sender>(record_);
    }

    std::vector<bytes> frames() const
    {
        const std::lock_guard lock(record_->mutex);
        return record_->frames;
    }
    // The payloads (frames without their length word).
    std::vector<bytes> payloads() const
    {
        std::vector<bytes> result;
        for (const bytes& frame : frames()) {
            result.emplace_back(frame.begin() + 4, frame.end());
        }
        return result;
    }
    void fail_next(int count)
    {
        const std::lock_guard lock(record_->mutex);
        record_->failures = count;
    }
    void clear()
    {
        const std::lock_guard lock(record_->mutex);
        record_->frames.clear();
    }

private:
    std::shared_ptr<recording_message_sender::record> record_ = std::make_shared<recording_message_sender::record>();
};

}  // namespace vq::odr::protocol::testing
