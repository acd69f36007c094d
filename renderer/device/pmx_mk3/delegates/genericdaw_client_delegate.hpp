/*
 * Declares a delegate that is told what to show through small setters and then draws it in
 * refresh_leds. The setters just store values, so a change becomes visible at the next refresh.
 * The models are held as pointers to const: the delegate reads them and leaves updates to their
 * owners.
 */
#pragma once

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"
#include "settings/daw_control/genericdaw_state_model.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The DAW page without the agent: transport and edit lights always; the
// screen buttons and page steps while the page lights are on; the ring
// while the ring lights are on.
class genericdaw_client_delegate final : public abstract_genericdaw_device_specific_delegate,
                                         public pmx_delegate_state_helper {
public:
    // The page number that switches the screen buttons and steps to plugin parameters, and that
    // ends page selection on the ring.
    static constexpr std::uint8_t parameters_page = 2;

    genericdaw_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                               std::shared_ptr<const button_states> buttons,
                               std::shared_ptr<const erp_touch_state> touches,
                               std::shared_ptr<const models::device_plugin_chain_model> chain,
                               std::shared_ptr<const genericdaw_state_model> state);

    void refresh_leds() override;
    // The qualified name matters: an unqualified call would find this override again and recurse
    // without end.
    bool shift_held() const override { return pmx_delegate_state_helper::shift_held(); }
    void set_page_state(std::uint8_t state) override { page_state_ = state; }
    bool loop_held() const override { return pmx_delegate_state_helper::loop_held(); }
    void set_page_leds(bool on) override { page_leds_ = on; }
    void set_ring_leds(bool on) override { ring_leds_ = on; }
    void set_shift_leds_suppressed(bool suppressed) override { shift_leds_suppressed_ = suppressed; }

private:
    led_pairs transport() const;
    led_pairs screen_buttons() const;
    led_pairs edit() const;
    led_pairs navigation() const;
    led_pairs ring() const;

    std::shared_ptr<abstract_led_hardware_controller> leds_;
    std::shared_ptr<const models::device_plugin_chain_model> chain_;
    std::shared_ptr<const genericdaw_state_model> state_;
    std::uint8_t page_state_ = 0;
    // Page and ring lights start off, so a refresh before any setter call sends transport and edit
    // lights alone.
    bool page_leds_ = false;
    bool ring_leds_ = false;
    // Keeps a held Shift from changing the tempo light; the undo/redo switch and the ring still
    // react to Shift.
    bool shift_leds_suppressed_ = false;
};

}  // namespace vq::odr::renderer::pmx_mk3
