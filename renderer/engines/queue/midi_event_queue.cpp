/*
 * Moves MIDI entries from the producer through a ring to the consumer's event loop. The posting
 * side fills slots first, then publishes them by storing write_ and signals the eventfd; on the
 * loop, wait, handle_wake_up and drain form a cycle that empties the ring and frees it by storing
 * read_. Each index is stored by one side alone, so release stores paired with acquire loads hand
 * the slots over without a lock. One slot stays empty, so equal indices mean an empty ring and not
 * a full one.
 */
#include "engines/queue/midi_event_queue.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/error.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory_resource>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

// Room on the stack for the packets of one ordinary wake-up.
constexpr std::size_t batch_stack_packets = 64;
constexpr std::size_t batch_stack_bytes = 2048;

// Sleeps the whole pause, resuming after signals.
void pause(std::chrono::nanoseconds duration)
{
    // The duration goes wholly into the nanosecond field, so it must stay below one second.
    timespec remaining{0, static_cast<long>(duration.count())};
    while (::nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

}  // namespace

midi_event_queue::midi_event_queue(boost::asio::io_context& consumer_loop) : wake_up_(consumer_loop) {}

midi_event_queue::~midi_event_queue() = default;

void midi_event_queue::set_consumer(std::shared_ptr<abstract_midi_handler> consumer)
{
    consumer_ = std::move(consumer);
}

void midi_event_queue::set_backoff_relief(std::function<void()> relief)
{
    backoff_relief_ = std::move(relief);
}

void midi_event_queue::start()
{
    boost::asio::dispatch(wake_up_.descriptor().get_executor(), [this] { wait(); });
}

std::uint32_t midi_event_queue::free_slots() const
{
    const std::uint32_t write = write_.load(std::memory_order_relaxed);
    const std::uint32_t read = read_.load(std::memory_order_acquire);
    // With write 2 and read 4095 the ring has wrapped: 2 + 4097 - 4095 gives 4 waiting and 4092
    // free.
    const std::uint32_t waiting = write >= read ? write - read : write + capacity + 1 - read;
    return capacity - waiting;
}

void midi_event_queue::post(const midi::universal_packet& packet)
{
    post_event(midi_event(std::in_place_index<0>, packet));
}

void midi_event_queue::post_sysex(std::uint8_t group, midi::sysex7&& message)
{
    post_event(midi_event(std::in_place_index<1>, sysex_event{group, std::move(message)}));
}

void midi_event_queue::post_event(midi_event&& event)
{
    const std::uint32_t write = write_.load(std::memory_order_relaxed);
    const std::uint32_t following = next(write);
    while (following == read_.load(std::memory_order_acquire)) {
        back_off();
    }
    slots_[write] = std::move(event);
    write_.store(following, std::memory_order_release);
    wake_consumer();
}

void midi_event_queue::post_packets(std::span<const midi::universal_packet> packets)
{
    while (!packets.empty()) {
        // count is 0 while the ring is full; the index is then stored unchanged and the call goes
        // on to pause.
        const std::size_t count = std::min<std::size_t>(free_slots(), packets.size());
        std::uint32_t write = write_.load(std::memory_order_relaxed);
        for (const auto& packet : packets.first(count)) {
            slots_[write].emplace<0>(packet);
            write = next(write);
        }
        write_.store(write, std::memory_order_release);
        packets = packets.subspan(count);
        if (!packets.empty()) {
            // The consumer has to learn of this part before the producer sleeps, or the pause
            // could pass with nobody making room.
            if (count > 0) {
                wake_consumer();
            }
            back_off();
        }
    }
    wake_consumer();
}

void midi_event_queue::wake_consumer()
{
    // A failed write leaves the entry for the next wake-up.
    boost::system::error_code ignored;
    wake_up_.try_notify(ignored);
}

void midi_event_queue::back_off()
{
    if (backoff_relief_) {
        backoff_relief_();
    }
    pause(backoff_pause);
    const auto now = std::chrono::steady_clock::now();
    // An unset time makes the very first pause log at once.
    if (!last_backoff_log_ || now - *last_backoff_log_ >= backoff_log_interval) {
        last_backoff_log_ = now;
        spdlog::error("midi_event_queue:post - m_queue.push failed, backing off");
    }
}

void midi_event_queue::wait()
{
    // The count is read into a member because the buffer must outlive this call.
    wake_up_.descriptor().async_read_some(
        boost::asio::buffer(&wake_up_count_, sizeof wake_up_count_),
        [this](const boost::system::error_code& error, std::size_t) { handle_wake_up(error); });
}

void midi_event_queue::handle_wake_up(const boost::system::error_code& error)
{
    // Returns without touching a member, because a cancelled read may complete after the queue is
    // destroyed.
    if (error == boost::asio::error::operation_aborted) {
        return;
    }
    if (error) {
        spdlog::error("midi_event_queue: async_wait error {}", error.message());
        return;
    }
    drain();
    wait();
}

void midi_event_queue::drain()
{
    // read_ moves only after the loop below, so a nested drain would deliver the same entries
    // again.
    if (draining_ || !consumer_) {
        return;
    }
    draining_ = true;
    struct reset_flag {
        bool& flag;
        ~reset_flag() { flag = false; }
    } reset{draining_};

    std::array<std::byte, batch_stack_bytes> stack;
    std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size());
    std::pmr::vector<midi::universal_packet> batch(&memory);
    batch.reserve(batch_stack_packets);

    // The end is fixed here; entries posted during the deliveries wait for a later drain.
    const std::uint32_t end = write_.load(std::memory_order_acquire);
    std::uint32_t read = read_.load(std::memory_order_relaxed);
    for (; read != end; read = next(read)) {
        midi_event& slot = slots_[read];
        if (const auto* packet = std::get_if<0>(&slot)) {
            batch.push_back(*packet);
            continue;
        }
        if (!batch.empty()) {
            consumer_->handle_universal_packets(batch);
            batch.clear();
        }
        auto& sysex = std::get<1>(slot);
        consumer_->handle_sysex7(sysex.group, std::move(sysex.message));
        slot.emplace<0>();  // frees the message's bytes
    }
    // Batched packets are copies, so their slots go back to the producer before the last delivery
    // runs.
    read_.store(read, std::memory_order_release);
    if (!batch.empty()) {
        consumer_->handle_universal_packets(batch);
    }
}

}  // namespace vq::odr::renderer
