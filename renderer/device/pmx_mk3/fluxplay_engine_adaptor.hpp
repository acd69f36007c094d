#pragma once

#include "device/pmx_mk3/engine_models.hpp"
#include "engines/models/fluxplay_engine_model.hpp"

#include <memory>
#include <vector>

// The engine model of the settings as the device application sees it: the
// observers it adds are the model's own, so that they hear of every change
// of the engines; the device's notifications (a page that shows engines asks
// for one, a new engine mode sends one) reach only them, not the saver or the
// engines' controller, which hear only of changes to the engines' settings.
// It keeps the engine mode, which the engines' settings record does not
// hold: the engines play by the output the device application chooses with
// it. Event thread.
namespace vq::odr::renderer::pmx_mk3 {

class fluxplay_engine_adaptor final : public abstract_fluxplay_engine_model {
public:
    explicit fluxplay_engine_adaptor(std::shared_ptr<vq::odr::models::fluxplay_engine_model> model);
    ~fluxplay_engine_adaptor() override;
    fluxplay_engine_adaptor(const fluxplay_engine_adaptor&) = delete;
    fluxplay_engine_adaptor& operator=(const fluxplay_engine_adaptor&) = delete;

    // Throws the model's error when its list is full, adding nothing.
    void add_observer(std::shared_ptr<observer> observer) override;
    void remove_observer(const std::shared_ptr<observer>& observer) override;
    const vq::odr::models::fluxplay_engine_model_data& data() const override { return model_->data(); }
    engine_mode mode() const override { return mode_; }
    void set_mode(engine_mode mode) override { mode_ = mode; }
    void notify_model_changed() override;
    void notify_midi_configuration_changed() override;

private:
    std::shared_ptr<vq::odr::models::fluxplay_engine_model> model_;
    std::vector<std::shared_ptr<observer>> observers_;
    engine_mode mode_ = engine_mode::standalone;
};

}  // namespace vq::odr::renderer::pmx_mk3
