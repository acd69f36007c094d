/*
 * Holds the newest touch, button and Shift states with a dirty flag for each, all under one mutex.
 * Notifications store a value, set its flag and request a batch; performModelUpdates takes the
 * flagged values and passes them to the global view state after releasing the lock.
 */
#include "display/observers/display_parts_observer.hpp"

#include "qml/screen/device_display_model.hpp"

#include <optional>
#include <utility>

namespace vq::odr::renderer {
namespace {

// Returns the value if its flag was set and clears the flag in the same step; otherwise returns
// nothing. The caller must hold the mutex. A dirty 0 still yields a value, so releasing the last
// encoder reaches the screen.
template <class Value>
std::optional<Value> take(bool& dirty, const Value& value)
{
    return std::exchange(dirty, false) ? std::optional<Value>(value) : std::nullopt;
}

}  // namespace

DeviceDisplayDisplayPartsModelObserver::DeviceDisplayDisplayPartsModelObserver(
    std::shared_ptr<AbstractDeviceDisplayController> controller)
    : AbstractRateLimitedDeviceDisplayObserver(std::move(controller))
{
}

bool DeviceDisplayDisplayPartsModelObserver::hasPendingChanges() const
{
    std::lock_guard lock(mutex_);
    return touchDirty_ || buttonsDirty_ || shiftDirty_;
}

void DeviceDisplayDisplayPartsModelObserver::erp_touch_states_changed(const std::uint32_t& touched)
{
    std::lock_guard lock(mutex_);
    touched_ = touched;
    touchDirty_ = true;
    // The mutex is held during this call, so the batch must not run inside it: performModelUpdates
    // locks the mutex again.
    requestBatch();
}

void DeviceDisplayDisplayPartsModelObserver::button_states_changed(const std::uint32_t& held)
{
    std::lock_guard lock(mutex_);
    held_ = held;
    buttonsDirty_ = true;
    requestBatch();
}

void DeviceDisplayDisplayPartsModelObserver::shift_pressed_changed(bool pressed)
{
    std::lock_guard lock(mutex_);
    // Only the last state of a batch survives: a press and release within one batch sends just
    // false.
    shiftPressed_ = pressed;
    shiftDirty_ = true;
    requestBatch();
}

void DeviceDisplayDisplayPartsModelObserver::performModelUpdates()
{
    std::optional<std::uint32_t> touched;
    std::optional<std::uint32_t> held;
    std::optional<bool> shift;
    {
        std::lock_guard lock(mutex_);
        touched = take(touchDirty_, touched_);
        held = take(buttonsDirty_, held_);
        shift = take(shiftDirty_, shiftPressed_);
    }
    // Captures locals by reference, so it must run before this method returns. Values that weren't
    // taken leave their part of the view state alone.
    withDeviceModel([&](DeviceDisplayModel& model) {
        if (touched) {
            model.globalViewState()->setErpTouchState(*touched);
        }
        if (held) {
            model.globalViewState()->setButtonStates(*held);
        }
        if (shift) {
            model.globalViewState()->setShiftPressed(*shift);
        }
    });
}

}  // namespace vq::odr::renderer
