/*
 * Turns encoder movement into new property values while keeping the unfinished part of a turn
 * between events. The caller passes the property as it stands now, and an accumulator that no
 * longer matches it is rebuilt before the movement counts.
 */
#include "clients/midi_templates/erp_property_accumulators.hpp"

namespace vq::odr::renderer {
namespace {

erp_delta_accumulator make(const erp_property& property)
{
    return property.fine ? erp_delta_accumulator::fine(property.min, property.max, property.value)
                         : erp_delta_accumulator::coarse(property.min, property.max, property.value);
}

bool holds(const erp_delta_accumulator& accumulator, const erp_property& property)
{
    const erp_delta_accumulator fresh = make(property);
    // The step is compared too, because a fine and a coarse property can share range and value.
    return accumulator.index == property.value && accumulator.min_index == property.min &&
           accumulator.max_index == property.max && accumulator.step == fresh.step;
}

}  // namespace

void erp_property_accumulators::load(std::uint8_t encoder, const erp_property& property)
{
    if (encoder >= 1 && encoder <= accumulators_.size()) {
        accumulators_[encoder - 1] = make(property);
    }
}

std::optional<std::int32_t> erp_property_accumulators::turn(std::uint8_t encoder, const erp_property& property,
                                                            float delta)
{
    if (encoder < 1 || encoder > accumulators_.size()) {
        return std::nullopt;
    }
    erp_delta_accumulator& accumulator = accumulators_[encoder - 1];
    // With 64 held and 64 shown, the remainder of earlier turns is kept; if the value shown has
    // become 70, counting restarts from 70.
    if (!holds(accumulator, property)) {
        accumulator = make(property);
    }
    return accumulator.accumulate(delta);
}

}  // namespace vq::odr::renderer
