#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

// The memory that the pictures being decoded at one time may take: a decode
// takes its share before it reads and gives it back when done, and waits
// while the shares taken would exceed the budget. A share larger than the
// whole budget is granted alone, so that no decode waits for ever.
namespace vq::odr::renderer {

class DecodeBudget {
public:
    explicit DecodeBudget(std::uint64_t bytes) : bytes_(bytes) {}

    void take(std::uint64_t share);
    void giveBack(std::uint64_t share);

    // The decodes that wait for their share.
    std::size_t waiting() const;

private:
    const std::uint64_t bytes_;
    mutable std::mutex mutex_;
    std::condition_variable returned_;
    std::uint64_t taken_ = 0;
    std::size_t waiting_ = 0;
};

// One decode's share, given back when it goes.
class DecodeShare {
public:
    DecodeShare(DecodeBudget& budget, std::uint64_t share) : budget_(budget), share_(share) { budget_.take(share_); }
    ~DecodeShare() { budget_.giveBack(share_); }
    DecodeShare(const DecodeShare&) = delete;
    DecodeShare& operator=(const DecodeShare&) = delete;

private:
    DecodeBudget& budget_;
    const std::uint64_t share_;
};

}  // namespace vq::odr::renderer
