#pragma once

#include "app/application/renderer_application_base.hpp"
#include "device/accessibility/accessibility_hub.hpp"

#include <memory>

// The layer of the application object that knows this keyboard: it fills
// the accessibility hub with the keyboard's zones, controls and action keys,
// and answers the application's questions about the model.
namespace vq::odr::renderer::pmx_mk3 {

class RendererApplicationBase : public renderer::RendererApplicationBase {
public:
    // Takes the hub over and describes the keyboard's controls to it.
    RendererApplicationBase(std::shared_ptr<accessibility_hub> hub, int& argc, char** argv);
    ~RendererApplicationBase() override;

    // Event thread.
    accessibility_hub& accessibilityHub() { return *accessibilityHub_; }
    const std::shared_ptr<accessibility_hub>& sharedAccessibilityHub() const { return accessibilityHub_; }

    // Checks the agent's protocol version against the device's and, when they
    // do not fit, shows the update notice through the Event thread. GUI
    // thread.
    void handleHostProtocolVersion(semver::version hostProtocolVersion) override;
    // A first boot that only this model knows of: never.
    virtual bool isDeviceSpecificFirstBoot() { return false; }
    // Whether the device boots for the first time, generally or for this model.
    bool isFirstBootOfDevice() { return isFirstBoot() || isDeviceSpecificFirstBoot(); }
    // Whether the engines' MIDI also goes to the coprocessor; nothing here.
    virtual void setEngineOutputToDevice(bool /*toDevice*/) {}

private:
    std::shared_ptr<accessibility_hub> accessibilityHub_;
};

}  // namespace vq::odr::renderer::pmx_mk3
