#pragma once

#include "app/io/io_mediator_client.hpp"

// An I/O mediator client for tests without a coprocessor: main-thread jobs
// run at once on the calling thread, everything else is dropped.
namespace vq::odr::renderer::testing {

class inline_io_mediator_client final : public io_mediator_client {
public:
    void handleMIDIPacket(const midi::universal_packet& /*packet*/) override {}
    void handleMIDISysex7(std::uint8_t /*group*/, const midi::sysex7& /*message*/) override {}
    void dispatchIntercoreCommand(std::span<const std::byte> /*frame*/) override {}
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& /*event*/) override {}
    void dispatchOnMainThread(vq::nonnull_function<void()> job) override { job(); }
};

}  // namespace vq::odr::renderer::testing
