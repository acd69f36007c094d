#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Cuts a byte stream, arriving in chunks of any size, into message frames:
//
//   offset 0  u32 little-endian  payload length L (the length word not counted)
//   offset 4  L bytes            payload: one msgpack value
//
// Frames follow one another with no gap, marker or checksum. A frame may be
// split over any number of chunks, and a chunk may hold the end of one frame,
// several whole frames and the start of another.
namespace vq::odr::transport {

class stream_parser {
public:
    static constexpr std::size_t length_word_size = 4;
    static constexpr std::size_t initial_buffer_capacity = 262144;
    // The longest payload accepted: well above the largest legitimate message
    // (an asset upload of the whole 100 MiB asset space). A longer announced
    // length can only be a corrupt or hostile stream: it is logged and the rest
    // of its chunk dropped, so that the next chunk starts a new frame.
    static constexpr std::uint32_t max_frame_length = 128u << 20;

    stream_parser();
    virtual ~stream_parser();
    stream_parser(const stream_parser&) = delete;
    stream_parser& operator=(const stream_parser&) = delete;

    // Consumes one chunk; calls on_message once per completed frame, in
    // stream order, before it returns. A frame that lies whole inside the
    // chunk is delivered straight from it, without a copy and without a hook;
    // only a frame that the chunk leaves unfinished goes through the buffer.
    //
    // Nothing escapes: an exception from on_message is logged and that message
    // dropped, and a frame that cannot be buffered (no memory) is logged and
    // skipped, so the frames after it are read in step.
    void parse(const std::byte* data, std::size_t size);

    // Forgets the frame being read and gives back what the buffer grew beyond
    // its initial capacity.
    void reset();

    // Gives back what the buffer grew beyond its initial capacity, unless a
    // frame is in progress. A buffer grown for a large frame is otherwise
    // kept for the next one (it never grows beyond max_frame_length), so that
    // back-to-back large frames allocate nothing.
    void release_grown_buffer();

    // True while part of a frame (some of its length word at least) has arrived.
    bool frame_in_progress() const noexcept { return header_count_ != 0; }
    std::size_t buffer_capacity() const noexcept { return buffer_.capacity(); }

protected:
    // One whole payload.
    virtual void on_message(const std::byte* data, std::size_t size) = 0;
    // A payload assembled in the buffer; passes it to on_message.
    virtual void on_buffered_message(const std::vector<std::byte>& payload);
    // A frame that began in this call to parse is not finished yet.
    virtual void on_frame_started() {}
    // A frame that began in an earlier call is not finished yet.
    virtual void on_frame_continued() {}
    // A frame that had been reported unfinished is complete.
    virtual void on_frame_completed() {}

private:
    // Forgets the frame being read; the buffer keeps its storage.
    void forget_frame() noexcept;
    // Reads the length word; false (logged, parser reset) when it is too long.
    bool take_length(const std::uint8_t* word, std::size_t rest_of_chunk);
    // Calls on_message for a frame that lies whole in the chunk.
    void deliver(const std::byte* data, std::size_t size);
    // Keeps payload bytes of a frame that continues in a later chunk; the
    // buffer grows in steps as they arrive, never beyond the frame's length.
    void store(const std::byte* data, std::size_t size);
    void complete_stored_frame();
    // The frame is unfinished at the end of this chunk.
    void report_unfinished(bool started_in_this_call);

    std::uint32_t length_ = 0;
    std::size_t header_count_ = 0;
    std::array<std::uint8_t, length_word_size> header_{};
    // Payload bytes of the current frame received so far (stored or skipped).
    std::size_t received_ = 0;
    // The current frame could not be buffered: its bytes are counted, not kept.
    bool skipping_ = false;
    // A hook has reported the current frame unfinished.
    bool reported_ = false;
    std::vector<std::byte> buffer_;
};

}  // namespace vq::odr::transport
