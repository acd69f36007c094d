#pragma once

#include "clients/instance/instance_client_action.hpp"
#include "clients/utilities/erp_delta_accumulator.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "models/browser/browser_model.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// The browser page of an instance: turns the eight encoders, the joycoder,
// the page buttons and the screen buttons into the browser's plug-in
// actions for the agent, and passes every other event on unchanged. Only
// while the instance holds the focus. Event thread.
namespace vq::odr::renderer::pmx {

class browser_page_input {
public:
    // `accessibility_enabled` lies in the settings record and `delegate`
    // belongs to the instance client; both outlive this object.
    browser_page_input(std::shared_ptr<const models::device_browser_model> browser,
                       std::shared_ptr<const models::plugin_chain_model> chain, const bool& accessibility_enabled,
                       const abstract_instance_device_specific_delegate& delegate);

    // Nothing when the event does nothing on the page.
    std::optional<instance_client_action> convert(const client_action& event, bool focused);

    const erp_delta_accumulator& accumulator(std::size_t erp) const { return accumulators_.at(erp); }

private:
    std::optional<instance_client_action> turn(std::uint8_t encoder, float delta);
    std::optional<instance_client_action> joycoder_turn(std::int32_t detents);
    std::optional<instance_client_action> screen_button(std::uint8_t button) const;
    std::optional<instance_client_action> shifted_screen_button(std::uint8_t button) const;
    // The identifier of the selected sound, when one lies within the list.
    std::optional<std::int64_t> current_sound() const;

    std::shared_ptr<const models::device_browser_model> browser_;
    std::shared_ptr<const models::plugin_chain_model> chain_;
    const bool& accessibility_enabled_;
    // One per encoder; the eighth also counts the joycoder's detents.
    std::array<erp_delta_accumulator, 8> accumulators_;
    const abstract_instance_device_specific_delegate& delegate_;
};

}  // namespace vq::odr::renderer::pmx
