#pragma once

#include "clients/instance/parameter_list_edit_state.hpp"
#include "device/leds/led_pairs.hpp"
#include "device/pmx_mk3/button_states.hpp"
#include "models/browser/browser_model.hpp"
#include "models/fluxplay/fluxplay_model.hpp"
#include "models/instance/instance_client_state.hpp"
#include "models/parameters/parameter_page_model.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"

#include <memory>
#include <optional>

// The lights of a host instance's pages and areas, each appended by one
// small controller to the instance delegate's pair list. Event thread.
namespace vq::odr::renderer::pmx_mk3 {

using instance_state = odr::pmx::instance::instance_client_state;
using instance_page = odr::pmx::instance::instance_page;

class component_led_controller {
public:
    virtual ~component_led_controller() = default;
    virtual void append_leds(led_pairs& pairs, const button_states& buttons) const = 0;
};

// A page of the instance: its page buttons (Browser, Plugin, Play Assist)
// and what the page adds.
class component_led_controller_page : public component_led_controller {
public:
    // Browser (unless Shift is held, and 0 without the instance's browser),
    // Plugin, and Play Assist when shown; the current page's button bright.
    static void append_page_button_leds(led_pairs& pairs, const button_states& buttons, bool browser_enabled,
                                        std::optional<instance_page> page, bool show_play_assist);
};

// Loop, Metro, Play, Stop and Record from the host's transport.
class transport_led_controller final : public component_led_controller {
public:
    explicit transport_led_controller(std::shared_ptr<const instance_state> state) : state_(std::move(state)) {}
    void append_leds(led_pairs& pairs, const button_states& buttons) const override;

private:
    std::shared_ptr<const instance_state> state_;
};

// Undo (Redo) and Quantize from the host's edit possibilities.
class edit_led_controller final : public component_led_controller {
public:
    explicit edit_led_controller(std::shared_ptr<const instance_state> state) : state_(std::move(state)) {}
    void append_leds(led_pairs& pairs, const button_states& buttons) const override;

private:
    std::shared_ptr<const instance_state> state_;
};

class mixer_led_controller final : public component_led_controller_page {
public:
    explicit mixer_led_controller(std::shared_ptr<const instance_state> state) : state_(std::move(state)) {}
    void append_leds(led_pairs& pairs, const button_states& buttons) const override;

private:
    std::shared_ptr<const instance_state> state_;
};

// The preset browser: steps through the presets and the products, the
// plug-in chain, the file types and the browser's switches.
class browser_led_controller final : public component_led_controller_page {
public:
    browser_led_controller(std::shared_ptr<const models::device_browser_model> browser,
                           std::shared_ptr<const models::plugin_chain_model> chain,
                           std::shared_ptr<const instance_state> state)
        : browser_(std::move(browser)), chain_(std::move(chain)), state_(std::move(state))
    {
    }
    void append_leds(led_pairs& pairs, const button_states& buttons) const override;

private:
    std::shared_ptr<const models::device_browser_model> browser_;
    std::shared_ptr<const models::plugin_chain_model> chain_;
    std::shared_ptr<const instance_state> state_;
};

// The parameter page: page steps, then a value list, the Shift actions on
// the plug-in, the chain's slots or the plug-in steps on the screen buttons.
class parameter_page_led_controller final : public component_led_controller_page {
public:
    parameter_page_led_controller(std::shared_ptr<const models::device_parameter_page_model> parameters,
                                  std::shared_ptr<const models::plugin_chain_model> chain,
                                  std::shared_ptr<const instance_state> state,
                                  std::shared_ptr<const models::device_plugin_chain_model> device_chain,
                                  std::shared_ptr<const pmx::parameter_list_edit_state> list_edit)
        : parameters_(std::move(parameters)),
          chain_(std::move(chain)),
          state_(std::move(state)),
          device_chain_(std::move(device_chain)),
          list_edit_(std::move(list_edit))
    {
    }
    void append_leds(led_pairs& pairs, const button_states& buttons) const override;

private:
    void append_value_list(led_pairs& pairs, const button_states& buttons) const;

    std::shared_ptr<const models::device_parameter_page_model> parameters_;
    std::shared_ptr<const models::plugin_chain_model> chain_;
    std::shared_ptr<const instance_state> state_;
    std::shared_ptr<const models::device_plugin_chain_model> device_chain_;
    std::shared_ptr<const pmx::parameter_list_edit_state> list_edit_;
};

// The Fluxplay page of a host instance: the engine buttons, the
// arpeggiator's sub-pages and its five on/off settings.
class fluxplay_page_led_controller final : public component_led_controller_page {
public:
    fluxplay_page_led_controller(std::shared_ptr<const models::fluxplay_model> fluxplay,
                                 std::shared_ptr<const instance_state> state)
        : fluxplay_(std::move(fluxplay)), state_(std::move(state))
    {
    }
    void append_leds(led_pairs& pairs, const button_states& buttons) const override;

private:
    std::shared_ptr<const models::fluxplay_model> fluxplay_;
    std::shared_ptr<const instance_state> state_;
};

}  // namespace vq::odr::renderer::pmx_mk3
