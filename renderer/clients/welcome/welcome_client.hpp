#pragma once

#include "device/focus/device_client.hpp"

#include <memory>

namespace vq::odr::renderer {

class AbstractDeviceDisplayController;

// The client of the welcome page, shown until the user moves on: it reacts
// to no action and does not give the focus away; taking the focus lights its
// page and shows it. Event thread.
class welcome_client final : public odr_client {
public:
    // The display model's active page of the welcome page.
    static constexpr int welcome_page = 9;

    welcome_client(std::shared_ptr<AbstractDeviceDisplayController> display,
                   pmx::pmx_device_specific_delegate_factory& factory);
    ~welcome_client() override;

    // "welcome".
    static client_odr_client_name client_name();

    void handle_client_action(const client_action& action, bool focused) override;
    bool can_acquire_focus() const override { return true; }
    bool can_release_focus() const override { return false; }
    void focus_acquired() override;
    void focus_released() override {}

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
    std::unique_ptr<abstract_welcome_device_specific_delegate> delegate_;
};

}  // namespace vq::odr::renderer
