#pragma once

#include <atomic>
#include <cstdint>

namespace VQ::Kestrel2 {

// A manual-reset event in one atomic word: bit 0 is the state, the bits above
// count the waiters, who sleep on the word (a futex on Linux). Used to wait
// until a transfer in flight has ended.
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet) : word_(initiallySet ? kSet : 0u) {}

    void set()
    {
        if (word_.fetch_or(kSet) >= kWaiter)
            word_.notify_all();
    }
    void reset() { word_.fetch_and(~kSet); }
    bool isSet() const { return (word_.load() & kSet) != 0; }

    void wait()
    {
        std::uint32_t word = word_.load();
        if (word & kSet)
            return;
        word_.fetch_add(kWaiter);
        while (!((word = word_.load()) & kSet))
            word_.wait(word);
        word_.fetch_sub(kWaiter);
    }

private:
    static constexpr std::uint32_t kSet = 1;
    static constexpr std::uint32_t kWaiter = 2;
    std::atomic<std::uint32_t> word_;
};

}  // namespace VQ::Kestrel2
