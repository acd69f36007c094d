#pragma once

#include "app/io/intercore_commands.hpp"
#include "app/io/io_mediator_client.hpp"

namespace vq::odr::renderer {

class RendererApplication;

// The application's side of the I/O mediator and of the control commands.
// MIDI goes to the MIDI engine, control frames to the application's command
// handling, device events to the device application, main-thread jobs to its
// queue, the host connection to the parser mediator, pedal calibrations to the
// settings store, the factory test's colour and self-test to the display
// renderer's factory test model.
class application_io_client final : public io_mediator_client, public intercore_command_receiver {
public:
    // The application outlives the client's use: the mediator calls it only
    // while the threads run.
    explicit application_io_client(RendererApplication& application) : application_(application) {}

    // io_mediator_client
    void handleMIDIPacket(const midi::universal_packet& packet) override;
    void handleMIDISysex7(std::uint8_t group, const midi::sysex7& message) override;
    void dispatchIntercoreCommand(std::span<const std::byte> frame) override;
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) override;
    void dispatchOnMainThread(vq::nonnull_function<void()> job) override;

    // intercore_command_receiver
    void handleHostConnectionChanged(bool connected) override;
    void storePedalCalibration(vq::symbol pedal, std::uint16_t minimum, std::uint16_t maximum) override;
    void showFactoryTestColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    void runFactorySelfTest() override;

private:
    RendererApplication& application_;
};

}  // namespace vq::odr::renderer
