#include "base/transport/stream_parser.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace vq::odr::transport {

stream_parser::stream_parser()
{
    buffer_.reserve(initial_buffer_capacity);
}

stream_parser::~stream_parser() = default;

void stream_parser::on_buffered_message(const std::vector<std::byte>& payload)
{
    on_message(payload.data(), payload.size());
}

void stream_parser::reset()
{
    header_count_ = 0;
    buffer_.clear();
    if (buffer_.capacity() > shrink_threshold) {
        std::vector<std::byte>().swap(buffer_);
        buffer_.reserve(initial_buffer_capacity);
    }
}

void stream_parser::complete_buffered_frame()
{
    // The frame is forgotten even when the listener throws, so that it is
    // never delivered twice.
    struct reset_on_exit {
        stream_parser& parser;
        ~reset_on_exit() { parser.reset(); }
    } const reset_guard{*this};
    on_frame_completed();
    on_buffered_message(buffer_);
}

void stream_parser::parse(const std::byte* data, std::size_t size)
{
    for (;;) {
        if (header_count_ == length_word_size) {
            const std::size_t take = std::min<std::size_t>(size, length_ - buffer_.size());
            buffer_.insert(buffer_.end(), data, data + take);
            data += take;
            size -= take;
            if (buffer_.size() < length_) {
                on_frame_continued();
                return;
            }
            complete_buffered_frame();
            if (size == 0) {
                return;
            }
            continue;
        }

        const bool started = header_count_ == 0;
        const std::size_t take = std::min(size, length_word_size - header_count_);
        if (take > 0) {
            std::memcpy(header_.data() + header_count_, data, take);
        }
        header_count_ += take;
        data += take;
        size -= take;
        if (header_count_ == length_word_size) {
            length_ = std::uint32_t{header_[0]} | std::uint32_t{header_[1]} << 8 |
                      std::uint32_t{header_[2]} << 16 | std::uint32_t{header_[3]} << 24;
            if (length_ > max_frame_length) {
                spdlog::error("stream_parser: frame length {} exceeds the limit of {} bytes, "
                              "dropping {} bytes of the chunk",
                              length_, max_frame_length, size);
                reset();
                return;
            }
        }
        if (size == 0) {
            started ? on_frame_started() : on_frame_continued();
            return;
        }
        if (size == length_) {
            header_count_ = 0;
            on_message(data, size);
            return;
        }
        started ? on_frame_started() : on_frame_continued();
        if (size > length_) {
            continue;
        }
        buffer_.insert(buffer_.end(), data, data + size);
        return;
    }
}

}  // namespace vq::odr::transport
