#pragma once

#include "board/firmware/abstract_firmware_controller.hpp"
#include "clients/standalone_midi/parameter_pages_model.hpp"
#include "clients/standalone_midi/template_page_state.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/client_manager/midi_clients.hpp"
#include "device/focus/device_client.hpp"
#include "models/midi_mappings/midi_state_model.hpp"
#include "models/settings/settings_model.hpp"

#include <boost/container/small_vector.hpp>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

namespace vq::odr::renderer::pmx {

// The client of the page "midi_parameter", shown while the keyboard plays as
// a plain MIDI controller: the page buttons step through the active
// template's pages (the coprocessor is told the current one, so that the
// controls send its assignments), the preset buttons through the templates.
// The MIDI that reaches the keyboard on groups 0, 2 and 4 is mirrored per
// channel, so that the knobs and buttons on the screen follow it; the mirror
// outlives template changes. While focused, the controls' standalone output
// is on. The client sends no MIDI itself. Event thread.
class standalone_midi_client final : public odr_client, public abstract_midi_input_client {
public:
    standalone_midi_client(std::shared_ptr<AbstractFirmwareController> firmware,
                           std::shared_ptr<odr::pmx::settings::settings_model> settings,
                           std::shared_ptr<accessibility_hub> accessibility,
                           pmx_device_specific_delegate_factory& factory);

    // "standalone_midi".
    static client_odr_client_name client_name();

    void handle_client_action(const client_action& action, bool focused) override;
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override;
    void focus_released() override;

    // Rebuilds the pages from the template, keeping the mirrored values.
    void update_parameter_pages_from_active_template(const midi_mappings::midi_template& active);
    // MIDI 1.0 and 2.0 control changes, program changes and notes; nothing
    // else.
    void handle_midi_input(const ::midi::universal_packet& packet) override;

    const std::shared_ptr<midi::parameter_pages_model>& pages() const { return pages_; }
    const midi::midi_state_model& midi_state() const { return mirror_; }

private:
    enum class control_kind : std::uint8_t { button = 0, knob = 1 };
    struct route {
        std::uint8_t page = 0;
        std::uint8_t channel = 0;
        control_kind kind = control_kind::button;
        std::uint8_t index = 0;
    };
    // Room for one route without allocating.
    using route_list = boost::container::small_vector<route, 1>;

    void change_page(int step);
    void step_template(int step);
    void refresh_leds();
    void refresh_preset_texts();
    void seed_mirror(const midi_mappings::midi_template& active);
    void rebuild_routes(const midi_mappings::midi_template& active);
    void apply_mirror();
    void apply_value(const route& target, std::uint8_t value, std::uint8_t group, bool notify);
    void control_change(std::uint8_t group, std::uint8_t channel, std::uint8_t number, std::uint8_t value);
    void program_change(std::uint8_t group, std::uint8_t channel, std::uint8_t program);
    void note(std::uint8_t channel, std::uint8_t number, bool on);

    std::shared_ptr<AbstractFirmwareController> firmware_;
    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    std::shared_ptr<accessibility_hub> accessibility_;
    std::shared_ptr<midi::parameter_pages_model> pages_ = std::make_shared<midi::parameter_pages_model>();
    // What the delegate lights, copied from the current page.
    template_page_state ledPage_;
    std::shared_ptr<abstract_standalone_midi_device_specific_delegate> delegate_;
    midi::midi_state_model mirror_;
    std::array<std::bitset<128>, 16> receivedControllers_{};
    std::bitset<16> receivedProgram_{};
    std::array<route_list, 128> controllerRoutes_{};
    route_list programRoutes_;
    std::array<route_list, 128> noteRoutes_{};
    bool focused_ = false;
};

}  // namespace vq::odr::renderer::pmx
