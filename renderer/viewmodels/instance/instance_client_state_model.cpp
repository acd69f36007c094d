/*
 * Keeps the latest host record and turns each replacement into signals for just the fields that
 * differ. The whole record is swapped in before the first signal goes out, so a slot that reads a
 * getter never sees a mix of old and new fields. The handled flag lives outside the record: a
 * changed key switch clears it, and setKeyswitchHandled sets it again.
 */
#include "viewmodels/instance/instance_client_state_model.hpp"

#include "viewmodels/store_and_notify.hpp"
#include "viewmodels/utf8_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace vq::odr::renderer {

InstanceClientStateModel::InstanceClientStateModel(QObject* parent) : QObject(parent)
{
    // Until the first record comes the browser counts as available, so a first record that
    // disables it is announced as a change.
    state_.browser_enabled = true;
}

void InstanceClientStateModel::setState(::vq::odr::pmx::instance::host_owned_instance_client_state_data state)
{
    const auto old = std::exchange(state_, std::move(state));
    if (old.current_track_number != state_.current_track_number) {
        emit trackNumberChanged();
    }
    if (old.current_preset_name != state_.current_preset_name) {
        emit presetNameChanged();
    }
    if (old.current_track_name != state_.current_track_name) {
        emit trackNameChanged();
    }
    if (old.tempo != state_.tempo) {
        emit bpmChanged();
    }
    if (old.status_message != state_.status_message) {
        emit statusMessageChanged();
    }
    if (old.active_keyswitch != state_.active_keyswitch) {
        // The flag drops before keyswitchChanged goes out, so a slot that shows the new key switch
        // already reads it as unhandled. If the last one was never handled, the flag is false
        // already and only keyswitchChanged follows.
        if (keyswitchHandled_) {
            keyswitchHandled_ = false;
            emit keyswitchHandledChanged();
        }
        emit keyswitchChanged();
    }
    if (old.browser_enabled != state_.browser_enabled) {
        emit browserAvailableChanged();
    }
}

void InstanceClientStateModel::setKeyswitchHandled(bool handled)
{
    store_and_notify(this, keyswitchHandled_, handled, &InstanceClientStateModel::keyswitchHandledChanged);
}

// A number beyond int stays positive rather than wrapping to "none".
int InstanceClientStateModel::trackNumber() const
{
    const auto& number = state_.current_track_number;
    // 0xFFFFFFFF is cut to 2147483647, while 0 stays 0 and counts as a real track number.
    return number ? static_cast<int>(std::min<std::uint32_t>(*number, INT_MAX)) : -1;
}

QString InstanceClientStateModel::trackName() const
{
    return from_utf8(state_.current_track_name);
}

QString InstanceClientStateModel::presetName() const
{
    return from_utf8(state_.current_preset_name);
}

QString InstanceClientStateModel::statusMessage() const
{
    return from_utf8(state_.status_message);
}

QString InstanceClientStateModel::bpm() const
{
    // Rounding is for display only. setState compares the raw tempo, so 98.501 after 98.5 still
    // emits bpmChanged although the text stays the same.
    return state_.tempo ? QString::fromStdString(fmt::format("{:.2f} BPM", *state_.tempo)) : QString();
}

QString InstanceClientStateModel::keyswitch() const
{
    return from_utf8(state_.active_keyswitch);
}

}  // namespace vq::odr::renderer
