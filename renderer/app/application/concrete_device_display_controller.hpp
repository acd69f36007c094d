#pragma once

#include "app/core/abstract_device_display_controller.hpp"

#include <memory>
#include <utility>

namespace vq::odr::renderer {

// The application's display controller: changes go through the application's
// main-thread queue to the display renderer's model. `Application` offers
// mainThreadQueue() and displayRenderer().deviceDisplayModel(); it outlives
// the controller's queued jobs, which it drops with its queue.
template <class Application>
class ConcreteDeviceDisplayController final : public AbstractDeviceDisplayController {
public:
    explicit ConcreteDeviceDisplayController(Application* application) : application_(application) {}

    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override
    {
        auto job = std::make_shared<vq::nonnull_function<void(DeviceDisplayModel&)>>(std::move(change));
        application_->mainThreadQueue().post(
            [application = application_, job] { (*job)(application->displayRenderer().deviceDisplayModel()); });
    }

    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override
    {
        use(application_->displayRenderer().deviceDisplayModel());
    }

private:
    Application* const application_;
};

}  // namespace vq::odr::renderer
