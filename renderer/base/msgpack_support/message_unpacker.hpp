#pragma once

#include <msgpack.hpp>

#include <cstddef>
#include <memory>

// Unpacks the msgpack value of one whole message at a time, as the receiving
// side of the host link does for every frame. Strings, binary data and
// extensions are not copied: the objects point into the message's own bytes.
// The zone and the parser's stacks are kept from one message to the next, so
// that a message whose objects fit the zone's first chunk allocates nothing.
// Containers may announce no more elements than the message has bytes
// (unpack_limit_for). Used on one thread.
namespace vq::msgpack_support {

class message_unpacker {
public:
    message_unpacker();
    ~message_unpacker();
    message_unpacker(const message_unpacker&) = delete;
    message_unpacker& operator=(const message_unpacker&) = delete;

    // The value at the start of the `size` bytes at `data` (bytes after it are
    // ignored). Valid until the next call and only while those bytes are.
    // Throws msgpack::unpack_error (and the size-overflow errors derived from
    // it) for bytes that are not a whole msgpack value.
    const msgpack::object& unpack(const std::byte* data, std::size_t size);

private:
    struct parser;
    msgpack::zone zone_;
    std::unique_ptr<parser> parser_;
};

}  // namespace vq::msgpack_support
