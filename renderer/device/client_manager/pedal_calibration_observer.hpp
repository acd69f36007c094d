/*
 * Passes each announced set of pedal ranges on to the firmware controller as one list that carries
 * just the minimum and maximum of every entry.
 */
#pragma once

#include "board/firmware/abstract_firmware_controller.hpp"
#include "settings/pedal_calibration.hpp"

#include <memory>
#include <utility>
#include <vector>

// The measured pedal ranges to the coprocessor.
namespace vq::odr::renderer {

class pedal_calibration_observer final : public pedal_calibration_model::observer {
public:
    explicit pedal_calibration_observer(std::shared_ptr<AbstractFirmwareController> firmware)
        : firmware_(std::move(firmware))
    {
    }

    void calibrations_changed(const std::vector<pedal_calibration_entry>& entries) override
    {
        // Position is what ties a range to its pedal, so the order is kept and no entry is
        // skipped.
        std::vector<pedal_calibration> calibrations;
        calibrations.reserve(entries.size());
        for (const auto& entry : entries) {
            calibrations.emplace_back(entry.min, entry.max);
        }
        firmware_->setPedalCalibrations(calibrations);
    }

private:
    std::shared_ptr<AbstractFirmwareController> firmware_;
};

}  // namespace vq::odr::renderer
