/*
 * Test double for the engine's settings target. Each apply call appends a name to one shared list
 * and a copy of its argument to the list for that kind, so a test can check the order across kinds
 * as well as the values that arrived.
 */
#pragma once

#include "engines/mediator/abstract_engine_settings_target.hpp"

#include <string>
#include <vector>

namespace vq::odr::renderer::testing {

// Remembers what was applied, in order.
class recording_settings_target : public abstract_engine_settings_target {
public:
    void apply_scale_settings(const scale_engine_settings& settings) override
    {
        applied.push_back("scale");
        scales.push_back(settings);
    }
    void apply_arpeggiator_settings(const arpeggiator_settings& settings) override
    {
        applied.push_back("arpeggiator");
        arpeggiators.push_back(settings);
    }
    void apply_midi_configuration(const models::midi_configuration_data& configuration) override
    {
        applied.push_back("midi configuration");
        configurations.push_back(configuration);
    }

    std::vector<std::string> applied;
    std::vector<scale_engine_settings> scales;
    std::vector<arpeggiator_settings> arpeggiators;
    std::vector<models::midi_configuration_data> configurations;
};

}  // namespace vq::odr::renderer::testing
