/*
 * Runs the firmware on the simulator and joins it to the renderer's simulated bus. Renderer
 * messages enter a queue under the mutex in message_received, and deliver sends them into the
 * simulator from the thread that booted it. Firmware messages come back through from_firmware,
 * which records channel announcements and passes the rest to the connected link. boot comes first,
 * because both directions look channels up in the list it fills.
 */
#include "sim_peer/firmware_peer.hpp"

#include <cstring>

extern "C" {
#include "main/main_fsm.h"
#include "main/main_startup.h"
#include "openamp/openamp.h"
#include "openamp/rpmsg_virtio_sim.h"
#include "sim/sim.h"
#include "system/byte_order.h"
}

namespace m4_test {
namespace {

// Linux's end of a channel has an address of its own.
constexpr std::uint32_t linux_address_offset = 0x1000;

}  // namespace

firmware_peer::firmware_peer()
{
    Sim_vPowerOn();
}

firmware_peer::~firmware_peer()
{
    // The simulator holds a pointer to this object as the receiver's context, so it must be
    // dropped before the object goes.
    SimRpmsg_vSetLinuxReceiver(nullptr, nullptr);
}

std::vector<vq::stm32mp1::sim::rpmsg_channel> firmware_peer::boot()
{
    // The receiver is set before the firmware runs, so that the channel announcements made during
    // start-up are caught.
    SimRpmsg_vSetLinuxReceiver(&firmware_peer::from_firmware, this);
    Sim_vScheduleIpcc(1, MAIN_IPCC_CHANNEL_ATTACH);
    if (!Sim_bBoot()) {
        return {};
    }
    // Runs in steps of a virtual millisecond and gives up after one virtual second; the channels
    // announced by then are returned either way.
    while (eStateMainFSM != MAIN_STATE_HANDSHAKE && Sim_uGetNowUs() < 1'000'000) {
        Sim_vRunUntil(Sim_uGetNowUs() + 1000);
    }
    return channels_;
}

void firmware_peer::connect(vq::stm32mp1::sim::coprocessor_link& link)
{
    link_ = &link;
}

void firmware_peer::deliver()
{
    std::deque<message> waiting;
    {
        std::lock_guard lock(mutex_);
        // The queue is taken over whole, so the mutex is not held while messages are sent into the
        // simulator.
        waiting.swap(to_firmware_);
    }
    while (!waiting.empty()) {
        const message& next = waiting.front();
        const auto* channel = find(next.channel);
        // A message for a channel the firmware never announced is dropped.
        if (channel != nullptr &&
            !SimRpmsg_bLinuxSend(channel->address + linux_address_offset, channel->address,
                                 reinterpret_cast<const std::uint8_t*>(next.bytes.data()),
                                 static_cast<std::uint32_t>(next.bytes.size()))) {
            break;  // Linux's buffers are all with the firmware: later
        }
        waiting.pop_front();
    }
    if (!waiting.empty()) {
        std::lock_guard lock(mutex_);
        // What is left goes back in front of newer messages: with A, B, C taken, A sent and D
        // arrived meanwhile, the queue becomes B, C, D.
        to_firmware_.insert(to_firmware_.begin(), waiting.begin(), waiting.end());
    }
}

void firmware_peer::pump()
{
    deliver();
    Sim_vRunUntil(Sim_uGetNowUs() + 1000);
}

void firmware_peer::endpoint_created(vq::stm32mp1::sim::coprocessor_link&, std::string_view) {}

void firmware_peer::message_received(vq::stm32mp1::sim::coprocessor_link&, std::string_view channel,
                                     std::span<const std::byte> message)
{
    std::lock_guard lock(mutex_);
    to_firmware_.push_back({std::string(channel), std::vector<std::byte>(message.begin(), message.end())});
}

void firmware_peer::endpoint_destroyed(vq::stm32mp1::sim::coprocessor_link&, std::string_view) {}

void firmware_peer::from_firmware(void* self, std::uint32_t source, std::uint32_t destination,
                                  const std::uint8_t* payload, std::uint32_t length)
{
    auto& peer = *static_cast<firmware_peer*>(self);
    if (destination == RPMSG_ADDR_NAME_SERVICE) {
        // The name fills a fixed field and may lack a terminator, so its length is bounded; the
        // channel's address follows the field.
        const char* name = reinterpret_cast<const char*>(payload);
        peer.channels_.push_back({std::string(name, ::strnlen(name, RPMSG_NAME_SIZE)),
                                  ByteOrder_uGetU32(&payload[RPMSG_NAME_SIZE])});
        return;
    }
    const auto* channel = peer.find(source);
    // Messages sent before connect, or from an unannounced address, are dropped.
    if (peer.link_ != nullptr && channel != nullptr) {
        peer.link_->send(channel->name, std::as_bytes(std::span(payload, length)));
    }
}

const vq::stm32mp1::sim::rpmsg_channel* firmware_peer::find(std::string_view name) const
{
    for (const auto& channel : channels_) {
        if (channel.name == name) {
            return &channel;
        }
    }
    return nullptr;
}

const vq::stm32mp1::sim::rpmsg_channel* firmware_peer::find(std::uint32_t address) const
{
    for (const auto& channel : channels_) {
        if (channel.address == address) {
            return &channel;
        }
    }
    return nullptr;
}

}  // namespace m4_test
