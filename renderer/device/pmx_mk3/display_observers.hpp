#pragma once

#include "device/pmx_mk3/engine_models.hpp"
#include "clients/standalone_midi/parameter_pages_model.hpp"
#include "clients/text_input/text_input_model.hpp"
#include "models/browser/browser_model.hpp"
#include "models/fluxplay/fluxplay_model.hpp"
#include "models/instance/instance_client_state.hpp"
#include "models/mixer/mixer_viewmodel.hpp"
#include "models/parameters/parameter_page_model.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>

// The observers that carry the models' changes to the screen, as the device
// application moves them between the models of the page shown. Each may be
// missing; a missing observer is never attached.
namespace vq::odr::renderer::pmx_mk3 {

// An observer that gathers changes and delivers them on its timer.
template <class ModelObserver>
class rate_limited_display_observer : public ModelObserver {
public:
    // Delivers what was gathered at once.
    virtual void flush() = 0;
};

// Seen by the settings model and, for the MIDI configuration, by the engine
// model: one object behind both pointers.
struct settings_display_observer {
    std::shared_ptr<odr::pmx::settings::settings_model::observer> settings;
    std::shared_ptr<abstract_fluxplay_engine_model::observer> engine;
};

struct display_observers {
    std::shared_ptr<rate_limited_display_observer<models::mixer_viewmodel::observer>> mixer;
    std::shared_ptr<rate_limited_display_observer<models::mixer_viewmodel::observer>> mixer_limited;
    std::shared_ptr<rate_limited_display_observer<models::device_parameter_page_model::observer>> parameter;
    std::shared_ptr<models::plugin_chain_model::observer> plugin_chain;
    // Sees the DAW's chain for the whole run.
    std::shared_ptr<models::device_plugin_chain_model::observer> device_plugin_chain;
    std::shared_ptr<models::device_browser_model::observer> browser;
    settings_display_observer settings;
    std::shared_ptr<odr::pmx::settings::settings_model::observer> midi_template_browser;
    std::shared_ptr<odr::pmx::settings::settings_model::observer> midi_template_editor;
    std::shared_ptr<models::fluxplay_model::observer> fluxplay;
    std::shared_ptr<abstract_fluxplay_engine_model::observer> fluxplay_engine;
    std::shared_ptr<odr::pmx::instance::instance_client_state::observer> instance_client_state;
    std::shared_ptr<rate_limited_display_observer<pmx::midi::parameter_pages_model::observer>> midi_parameter;
    // Added to the text entry a client publishes, as long as it is published.
    std::shared_ptr<text_input_observer> text_input;
};

}  // namespace vq::odr::renderer::pmx_mk3
