#pragma once

#include "device/pmx_mk3/global_display_parts_model.hpp"
#include "display/observers/rate_limited_observer.hpp"

#include <cstdint>
#include <mutex>

// Carries the touched encoders, the held display buttons and Shift into the
// global view state, at most once a batch, the newest of each.
namespace vq::odr::renderer {

class DeviceDisplayDisplayPartsModelObserver final : public AbstractRateLimitedDeviceDisplayObserver,
                                                     public pmx::global_display_parts_model::observer {
    Q_OBJECT

public:
    explicit DeviceDisplayDisplayPartsModelObserver(std::shared_ptr<AbstractDeviceDisplayController> controller);

    bool hasPendingChanges() const override;

    // Event thread.
    void erp_touch_states_changed(const std::uint32_t& touched) override;
    void button_states_changed(const std::uint32_t& held) override;
    void shift_pressed_changed(bool pressed) override;

protected:
    // Touch state, then buttons, then Shift.
    void performModelUpdates() override;

private:
    mutable std::mutex mutex_;
    bool touchDirty_ = false;
    bool buttonsDirty_ = false;
    bool shiftDirty_ = false;
    std::uint32_t touched_ = 0;
    std::uint32_t held_ = 0;
    bool shiftPressed_ = false;
};

}  // namespace vq::odr::renderer
