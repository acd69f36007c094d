#include "base/transport/stream_parser.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

namespace vq::odr::transport {

namespace {

std::uint32_t little_endian_u32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// Calls `handle` with one whole message; what it throws is logged and the
// message dropped, so that the parser goes on with the next frame.
template <typename Handle>
void guarded(std::size_t size, Handle&& handle) noexcept
{
    try {
        handle();
    } catch (const std::exception& error) {
        spdlog::error("stream_parser: message of {} bytes dropped: {}", size, error.what());
    } catch (...) {
        spdlog::error("stream_parser: message of {} bytes dropped: unknown exception", size);
    }
}

}  // namespace

stream_parser::stream_parser()
{
    buffer_.reserve(initial_buffer_capacity);
}

stream_parser::~stream_parser() = default;

void stream_parser::on_buffered_message(const std::vector<std::byte>& payload)
{
    on_message(payload.data(), payload.size());
}

void stream_parser::forget_frame() noexcept
{
    header_count_ = 0;
    received_ = 0;
    skipping_ = false;
    reported_ = false;
    buffer_.clear();
}

void stream_parser::reset()
{
    forget_frame();
    release_grown_buffer();
}

void stream_parser::release_grown_buffer()
{
    if (frame_in_progress() || buffer_.capacity() <= initial_buffer_capacity) {
        return;
    }
    std::vector<std::byte>().swap(buffer_);
    try {
        buffer_.reserve(initial_buffer_capacity);
    } catch (const std::bad_alloc&) {
        // The next frame that needs the buffer reserves it.
    }
}

bool stream_parser::take_length(const std::uint8_t* word, std::size_t rest_of_chunk)
{
    length_ = little_endian_u32(word);
    if (length_ <= max_frame_length) {
        return true;
    }
    spdlog::error("stream_parser: frame length {} exceeds the limit of {} bytes, dropping {} bytes of the chunk",
                  length_, max_frame_length, rest_of_chunk);
    reset();
    return false;
}

void stream_parser::deliver(const std::byte* data, std::size_t size)
{
    guarded(size, [&] { on_message(data, size); });
}

void stream_parser::store(const std::byte* data, std::size_t size)
{
    if (!skipping_) {
        try {
            // The buffer grows with what has arrived, doubling up to the
            // announced length: a length word alone never reserves its claim.
            const std::size_t needed = buffer_.size() + size;
            if (buffer_.capacity() < needed) {
                buffer_.reserve(std::min<std::size_t>(length_, std::max(needed, 2 * buffer_.capacity())));
            }
            buffer_.insert(buffer_.end(), data, data + size);
        } catch (const std::exception& error) {
            spdlog::error("stream_parser: a frame of {} bytes cannot be buffered ({}), it is skipped", length_,
                          error.what());
            skipping_ = true;
            buffer_.clear();
        }
    }
    received_ += size;
}

void stream_parser::complete_stored_frame()
{
    // The frame is forgotten whatever happens, so that it is never delivered
    // twice; the buffer stays grown for the next large frame.
    struct forget_on_exit {
        stream_parser& parser;
        ~forget_on_exit() { parser.forget_frame(); }
    } const forget_guard{*this};
    on_frame_completed();
    if (!skipping_) {
        guarded(buffer_.size(), [this] { on_buffered_message(buffer_); });
    }
}

void stream_parser::report_unfinished(bool started_in_this_call)
{
    reported_ = true;
    if (started_in_this_call) {
        on_frame_started();
    } else {
        on_frame_continued();
    }
}

void stream_parser::parse(const std::byte* data, std::size_t size)
{
    // First what an earlier chunk left unfinished: a length word ...
    if (header_count_ != 0 && header_count_ < length_word_size) {
        const std::size_t take = std::min(size, length_word_size - header_count_);
        if (take != 0) {
            std::memcpy(header_.data() + header_count_, data, take);
        }
        header_count_ += take;
        data += take;
        size -= take;
        if (header_count_ < length_word_size) {
            report_unfinished(false);
            return;
        }
        if (!take_length(header_.data(), size)) {
            return;
        }
        if (size == 0 || size < length_) {
            report_unfinished(false);
            store(data, size);
            return;
        }
        header_count_ = 0;
        on_frame_completed();
        reported_ = false;
        deliver(data, length_);
        data += length_;
        size -= length_;
    } else if (header_count_ == length_word_size) {
        // ... or a payload.
        const std::size_t take = std::min<std::size_t>(size, length_ - received_);
        store(data, take);
        data += take;
        size -= take;
        if (received_ < length_) {
            report_unfinished(false);
            return;
        }
        complete_stored_frame();
    }

    // Then the frames that begin in this chunk: whole ones straight from it.
    while (size != 0) {
        if (size < length_word_size) {
            std::memcpy(header_.data(), data, size);
            header_count_ = size;
            report_unfinished(true);
            return;
        }
        if (!take_length(reinterpret_cast<const std::uint8_t*>(data), size - length_word_size)) {
            return;
        }
        data += length_word_size;
        size -= length_word_size;
        // A frame whose length word ends the chunk waits for the next call,
        // also when it is empty.
        if (size == 0 || size < length_) {
            header_count_ = length_word_size;
            report_unfinished(true);
            store(data, size);
            return;
        }
        deliver(data, length_);
        data += length_;
        size -= length_;
    }
}

}  // namespace vq::odr::transport
