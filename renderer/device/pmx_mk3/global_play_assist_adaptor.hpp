#pragma once

#include "device/pmx_mk3/engine_models.hpp"
#include "engines/models/global_play_assist_model.hpp"

#include <memory>
#include <utility>
#include <vector>

// The global play-assist model of the settings as the device application
// sees it: its observers hear of every change of the model's data, and the
// device's own notification (a page showing engines asks for one) reaches
// only them, not the clients that watch the model. Event thread.
namespace vq::odr::renderer::pmx_mk3 {

class global_play_assist_adaptor final : public abstract_global_play_assist_model {
public:
    explicit global_play_assist_adaptor(std::shared_ptr<models::global_play_assist_model> model);
    ~global_play_assist_adaptor() override;
    global_play_assist_adaptor(const global_play_assist_adaptor&) = delete;
    global_play_assist_adaptor& operator=(const global_play_assist_adaptor&) = delete;

    void add_observer(std::shared_ptr<observer> observer) override;
    void remove_observer(const std::shared_ptr<observer>& observer) override;
    void notify_model_changed() override;
    const models::global_play_assist_data& data() const override { return model_->data(); }

private:
    class forwarder;

    std::shared_ptr<models::global_play_assist_model> model_;
    // One forwarder, registered with the model, per observer.
    std::vector<std::pair<std::shared_ptr<observer>, std::shared_ptr<forwarder>>> observers_;
};

}  // namespace vq::odr::renderer::pmx_mk3
