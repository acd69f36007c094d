#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// Hands the newest of a series of records from one writer thread to one
// reader thread without locks and without either side waiting: three slots,
// of which the writer owns one, the reader one, and the middle one is passed
// between them by atomic exchanges. A record the reader has not taken yet is
// replaced by the next one.
namespace vq::odr::renderer {

template <class Record>
class triple_buffer {
public:
    // Every slot starts as `initial`.
    explicit triple_buffer(const Record& initial = Record{})
    {
        for (auto& slot : slots_) {
            slot.record = initial;
        }
    }

    triple_buffer(const triple_buffer&) = delete;
    triple_buffer& operator=(const triple_buffer&) = delete;

    // Writer thread.
    void publish(const Record& record)
    {
        slots_[writer_.index].record = record;
        writer_.index = middle_.index.exchange(static_cast<std::uint8_t>(writer_.index | new_mark),
                                               std::memory_order_release) &
                        slot_mask;
    }

    // Reader thread: the newest record when one has come since the last
    // take, else nullptr. The record stays the reader's until its next take.
    const Record* take()
    {
        if ((middle_.index.load(std::memory_order_acquire) & new_mark) == 0) {
            return nullptr;
        }
        reader_.index = middle_.index.exchange(reader_.index, std::memory_order_acquire) & slot_mask;
        return &slots_[reader_.index].record;
    }

private:
    static constexpr std::uint8_t slot_mask = 0x07;
    static constexpr std::uint8_t new_mark = 0x08;

    struct alignas(64) slot {
        Record record;
    };
    struct alignas(64) private_index {
        std::uint8_t index;
    };
    struct alignas(64) shared_index {
        std::atomic<std::uint8_t> index;
    };

    std::array<slot, 3> slots_;
    private_index writer_{0};
    shared_index middle_{1};
    private_index reader_{2};
};

}  // namespace vq::odr::renderer
