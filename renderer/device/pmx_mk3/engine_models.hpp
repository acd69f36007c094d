#pragma once

#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/models/fluxplay_engine_model_data.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/fluxplay/fluxplay_model.hpp"

#include <cstdint>
#include <memory>

// The play engines' models as the device application uses them: the
// on-device engine model, whose engine mode it sets, and the global
// play-assist model, which says whose Fluxplay engines the screen shows.
// Event thread.
namespace vq::odr::renderer::pmx_mk3 {

class abstract_fluxplay_engine_model {
public:
    // The engine model's own observers: what the model announces reaches
    // them as well.
    using observer = vq::odr::models::fluxplay_engine_model::observer;

    // How the engines send their output; the values are the engines'.
    enum class engine_mode : std::uint8_t {
        // A computer takes the output over USB.
        host = 0,
        // The keyboard plays on its own.
        standalone = 3,
    };

    virtual ~abstract_fluxplay_engine_model() = default;

    // An observer already present is not added again.
    virtual void add_observer(std::shared_ptr<observer> observer) = 0;
    virtual void remove_observer(const std::shared_ptr<observer>& observer) = 0;
    // The engines' settings.
    virtual const vq::odr::models::fluxplay_engine_model_data& data() const = 0;
    virtual engine_mode mode() const = 0;
    virtual void set_mode(engine_mode mode) = 0;
    // Tell the observers added here, not the model's other observers.
    virtual void notify_model_changed() = 0;
    virtual void notify_midi_configuration_changed() = 0;
};

class abstract_global_play_assist_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const abstract_global_play_assist_model& model) = 0;
    };

    virtual ~abstract_global_play_assist_model() = default;

    // An observer already present is not added again.
    virtual void add_observer(std::shared_ptr<observer> observer) = 0;
    virtual void remove_observer(const std::shared_ptr<observer>& observer) = 0;
    // Tells this interface's observers.
    virtual void notify_model_changed() = 0;
    // Which engines play, and the Fluxplay model of the focused host
    // instance, or none.
    virtual const models::global_play_assist_data& data() const = 0;
};

}  // namespace vq::odr::renderer::pmx_mk3
