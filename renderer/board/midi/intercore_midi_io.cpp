/*
 * Keeps one asynchronous read pending on the endpoint and turns each send call into a single
 * write. Opening queues the first read; each successful completion hands its bytes to the source
 * and then queues the next read, while a failed one leaves the restart to the pacer. The send
 * methods serialise their packets into one contiguous buffer and meet in write(), which logs a
 * failure and returns nothing, so callers do not learn of it.
 */
#include "board/midi/intercore_midi_io.hpp"

#include "base/midi/sysex7_conversion.hpp"
#include "board/rpmsg/link_error_text.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <spdlog/spdlog.h>

#include <memory_resource>
#include <utility>
#include <vector>

namespace vq::odr::renderer {

using vq::midi_support::packet_byte_size;
using vq::midi_support::write_packet_bytes;
using vq::stm32mp1::link_error_text;

namespace {

constexpr std::size_t sysex7_packet_size = 8;
constexpr std::size_t sysex7_bytes_per_packet = 6;

}  // namespace

intercore_midi_io::intercore_midi_io(boost::asio::io_context& midi_loop, std::shared_ptr<AbstractIOMediator> mediator)
    : endpoint_(midi_loop), source_(std::move(mediator)), pacer_(midi_loop)
{
}

void intercore_midi_io::open()
{
    endpoint_.create(channel_name, endpoint_name);
    start_read();
}

void intercore_midi_io::start_read()
{
    // The call returns before data arrives, so the buffer has to be a member that outlives it.
    endpoint_.descriptor.async_read_some(boost::asio::buffer(receive_buffer_),
                                         [this](const boost::system::error_code& error, std::size_t size) {
                                             // A cancelled read may complete after the channel is gone.
                                             if (error != boost::asio::error::operation_aborted) {
                                                 handle_read(error, size);
                                             }
                                         });
}

void intercore_midi_io::handle_read(const boost::system::error_code& error, std::size_t size)
{
    if (error) {
        // The restart is passed as a callback instead of being called here, and the pacer's result
        // decides whether this failure is logged.
        if (pacer_.read_failed(error, [this] { start_read(); })) {
            spdlog::error("IntercoreMIDISource: read error {}", link_error_text(error));
        }
        return;
    }
    pacer_.read_succeeded();
    // The source must be finished with the bytes before the next read is queued, because that read
    // fills the same buffer.
    source_.receive(std::span<const std::uint8_t>(receive_buffer_.data(), size));
    start_read();
}

void intercore_midi_io::send_universal_packet(const midi::universal_packet& packet)
{
    // Sixteen bytes hold the longest packet, four words. Only the length that write_packet_bytes
    // returns is sent.
    std::array<std::uint8_t, 16> bytes{};
    write(std::span(bytes).first(write_packet_bytes(packet, bytes)));
}

void intercore_midi_io::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    std::size_t size = 0;
    for (const auto& packet : packets) {
        size += packet_byte_size(packet);
    }
    // 80 bytes are enough for five four-word packets; a larger batch makes the vector allocate
    // from the default resource. The size is summed first so that the vector allocates once.
    std::array<std::byte, packet_batch_stack_size> stack;
    std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size(), std::pmr::get_default_resource());
    std::pmr::vector<std::uint8_t> bytes(size, &memory);
    std::size_t offset = 0;
    for (const auto& packet : packets) {
        offset += write_packet_bytes(packet, std::span(bytes).subspan(offset));
    }
    write(bytes);
}

void intercore_midi_io::send_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    // Rounds up: a size of 7 gives (7 + 5) / 6 = 2 packets, so 16 bytes are reserved.
    const std::size_t packets = (message.size() + sysex7_bytes_per_packet - 1) / sysex7_bytes_per_packet;
    // The calling thread's stack needs room for all 128 KiB, whatever the message size.
    std::array<std::byte, sysex7_stack_size> stack;
    std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size(), std::pmr::get_default_resource());
    std::pmr::vector<std::uint8_t> bytes(&memory);
    bytes.reserve(packets * sysex7_packet_size);
    vq::midi_support::for_each_sysex7_packet(group, message, [&bytes](const midi::universal_packet& packet) {
        std::array<std::uint8_t, sysex7_packet_size> packet_bytes{};
        write_packet_bytes(packet, packet_bytes);
        bytes.insert(bytes.end(), packet_bytes.begin(), packet_bytes.end());
    });
    write(bytes);
}

void intercore_midi_io::write(std::span<const std::uint8_t> bytes)
{
    // An empty batch ends here without touching the endpoint.
    if (bytes.empty()) {
        return;
    }
    boost::system::error_code error;
    endpoint_.write(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size(), error);
    if (error) {
        spdlog::error("sending MIDI message failed: {}", link_error_text(error));
    }
}

}  // namespace vq::odr::renderer
