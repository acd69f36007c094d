/*
 * Passes each incoming call straight on to the part of the application that handles it, on the
 * calling thread and without keeping state of its own. Only dispatchOnMainThread goes through a
 * queue, so the other targets must cope with the thread they are called on.
 */
#include "app/application/application_io_client.hpp"

#include "app/application/renderer_application.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {

void application_io_client::handleMIDIPacket(const midi::universal_packet& packet)
{
    application_.midiEngine().handle_universal_packet(packet);
}

void application_io_client::handleMIDISysex7(std::uint8_t group, const midi::sysex7& message)
{
    application_.midiEngine().handle_sysex7(group, message);
}

// The span does not own its bytes and nothing is copied here, so a handler that needs the frame
// later must copy it.
void application_io_client::dispatchIntercoreCommand(std::span<const std::byte> frame)
{
    application_.handleIntercoreCommand(frame);
}

void application_io_client::handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event)
{
    application_.deviceApplication().handleDeviceEvent(event);
}

// The job is moved into the queue, which owns it from then on.
void application_io_client::dispatchOnMainThread(vq::nonnull_function<void()> job)
{
    application_.mainThreadQueue().post(std::move(job));
}

void application_io_client::handleHostConnectionChanged(bool connected)
{
    application_.agentCommunicator().commandHandler().set_host_connected(connected);
}

void application_io_client::storePedalCalibration(vq::symbol pedal, std::uint16_t minimum, std::uint16_t maximum)
{
    application_.deviceSettings().setPedalCalibration(pedal, minimum, maximum);
}

void application_io_client::showFactoryTestColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    spdlog::info("application_io_client::showFactoryTestColor: {} {} {}", red, green, blue);
    // The colour is set before the page is made active, so that the page does not appear with an
    // earlier colour.
    application_.displayRenderer().deviceDisplayModel().factorytest()->setColor(red, green, blue);
    // From now on the factory test page stays.
    application_.displayRenderer().deviceDisplayModel().setActivePage(Pages::factorytest);
}

void application_io_client::runFactorySelfTest()
{
    spdlog::info("application_io_client::runFactorySelfTest");
    // Started before the page switch; nothing here waits for a result.
    application_.displayRenderer().deviceDisplayModel().factorytest()->runSelfTest();
    application_.displayRenderer().deviceDisplayModel().setActivePage(Pages::factorytest);
}

}  // namespace vq::odr::renderer
