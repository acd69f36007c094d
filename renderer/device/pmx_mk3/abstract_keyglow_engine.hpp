#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"
#include "engines/tracking/midi_note_on_state.hpp"
#include "models/key_glow/client_keyglow_model.hpp"
#include "models/midi_mappings/midi_template.hpp"
#include "vqcore/symbol.hpp"

#include <cstdint>

// The key lights above the keybed as the device application drives them.
// As the observer of a client's key-glow model it follows that model's key
// lights; as the observer of the sounding notes it lights the played keys.
// Event thread.
namespace vq::odr::renderer::pmx_mk3 {

class abstract_keyglow_engine : public odr::pmx::client_keyglow_model::observer,
                                public midi_note_on_state::observer {
public:
    virtual void set_global_led_color(vq::symbol color) = 0;
    virtual void set_midi_template(const midi_mappings::midi_template& midi_template) = 0;
    virtual void set_root_key(std::uint8_t key) = 0;
    virtual void fluxplay_engine_changed(const vq::odr::models::fluxplay_engine_model_data& engine) = 0;
    // The device-owned alternative hands the key lights back to the engine.
    virtual void client_keyglow_changed(const odr::pmx::keyglow::keyglow_model_data& key_lights) = 0;

    void model_changed(const odr::pmx::client_keyglow_model& model) override
    {
        client_keyglow_changed(model.get_data());
    }
};

}  // namespace vq::odr::renderer::pmx_mk3
