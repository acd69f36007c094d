#pragma once

#include "dawcontrol/generic_daw/daw_state_converter.hpp"
#include "models/mixer/mixer_viewmodel.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <cstdint>
#include <memory>

// Carries what a DAW message changed in the converter's state into the
// mixer page's model, with the one most specific notification, and a
// complete plug-in chain into the device's chain model. Event thread.
namespace vq::generic_daw {

class daw_mixer_bridge {
public:
    daw_mixer_bridge(std::shared_ptr<odr::models::mixer_viewmodel> mixer, std::shared_ptr<const IDawStateConverter> converter,
                     std::shared_ptr<odr::models::device_plugin_chain_model> plugin_chain);

    // Eight empty tracks; the caller notifies.
    void reset_mixer_tracks();
    // After the converter took the message.
    void apply_daw_message(const daw_message& message);

private:
    void apply_state_message(const daw_state_message& message);
    void copy_parameter(std::uint8_t slot);
    void notify_track(std::size_t index, odr::models::track_info_property property) const;

    std::shared_ptr<odr::models::mixer_viewmodel> mixer_;
    std::shared_ptr<const IDawStateConverter> converter_;
    std::shared_ptr<odr::models::device_plugin_chain_model> plugin_chain_;
    std::uint32_t chains_applied_ = 0;
};

}  // namespace vq::generic_daw
