#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The coprocessor's end of the simulated rpmsg bus. Whatever plays the
// coprocessor (a scripted test peer, an intercore simulator, a host build of
// the coprocessor firmware) implements coprocessor_peer and talks back to the
// renderer through the coprocessor_link the bus hands it.
//
// Channels are named as the coprocessor announces them ("rpmsg-vq-ctrl");
// the renderer reaches them as "virtio0.<name>.-1.<address>".
namespace vq::stm32mp1::sim {

struct rpmsg_channel {
    std::string name;
    std::uint32_t address = 0;
};

// The channels the coprocessor announces for the rpmsg character driver, in
// the order of creation: host data, control, HID and MIDI. (Address 1025,
// the shared-buffer channel, belongs to the shared-data-buffer driver.)
const std::vector<rpmsg_channel>& coprocessor_channels();

// What the bus offers the coprocessor side. Any thread, also from inside a
// coprocessor_peer call.
class coprocessor_link {
public:
    virtual ~coprocessor_link() = default;

    // Sends one rpmsg message on `channel` to the renderer's endpoint. False
    // when the renderer has no endpoint on the channel, the message is longer
    // than 496 bytes or the endpoint's queue is full.
    virtual bool send(std::string_view channel, std::span<const std::byte> message) = 0;

    // Fills the next shared buffer in turn (0, 1, ..., 127, 0, ...) with
    // `data` and signals its eventfd, waiting up to `timeout` for the renderer
    // to hand that buffer back first. False when no buffer is mapped and
    // registered, `data` is over 32 KiB or the buffer stays in use.
    virtual bool fill_shared_buffer(std::span<const std::byte> data, std::chrono::milliseconds timeout) = 0;
};

// Called by the bus on its own delivery thread, one call at a time, in the
// order things happened on each channel.
class coprocessor_peer {
public:
    virtual ~coprocessor_peer() = default;

    // The renderer created its endpoint on `channel`.
    virtual void endpoint_created(coprocessor_link& link, std::string_view channel) = 0;
    // One rpmsg message from the renderer (the kickoff message included).
    virtual void message_received(coprocessor_link& link, std::string_view channel,
                                  std::span<const std::byte> message) = 0;
    // The renderer destroyed its endpoint on `channel`.
    virtual void endpoint_destroyed(coprocessor_link& link, std::string_view channel) = 0;
};

}  // namespace vq::stm32mp1::sim
