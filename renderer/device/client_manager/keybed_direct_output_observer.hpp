#pragma once

#include "board/firmware/abstract_firmware_controller.hpp"
#include "engines/models/fluxplay_engine_model.hpp"

#include <memory>
#include <utility>

// The keybed's notes go straight out only while neither the scale engines
// nor the arpeggiator take them. Every notification is looked at: the
// engines are switched by their own notifications as well as by whole
// records.
namespace vq::odr::renderer {

class keybed_direct_output_observer final : public models::fluxplay_engine_model::observer {
public:
    explicit keybed_direct_output_observer(std::shared_ptr<AbstractFirmwareController> firmware)
        : firmware_(std::move(firmware))
    {
    }

    void model_changed(const models::fluxplay_engine_model_data& data) override
    {
        const bool on = data.scale_model.enabled || data.arpeggiator_model.enabled;
        if (on != engineOn_) {
            engineOn_ = on;
            firmware_->setKeybedDirectOutput(!on);
        }
    }

private:
    std::shared_ptr<AbstractFirmwareController> firmware_;
    bool engineOn_ = false;
};

}  // namespace vq::odr::renderer
