/*
 * Picks the engine mode and device output by precedence: control target first, then USB host and
 * template, and the port setting last.
 */
#include "device/pmx_mk3/engine_routing.hpp"

namespace vq::odr::renderer::pmx_mk3 {

engine_routing route_engine_output(bool port_dual, bool control_target, bool usb_host,
                                   std::optional<midi_mappings::midi_output_preference> preference)
{
    using mode = abstract_fluxplay_engine_model::engine_mode;
    using midi_mappings::midi_output_preference;
    constexpr engine_routing alone{mode::standalone, false};
    if (control_target) {
        return usb_host ? engine_routing{mode::host, port_dual} : alone;
    }
    // An empty preference never equals din_priority, so it falls through to the port setting at
    // the end.
    if (!usb_host || preference == midi_output_preference::din_priority) {
        return alone;
    }
    if (preference) {
        return {mode::host, *preference == midi_output_preference::dual};
    }
    return {mode::host, port_dual};
}

}  // namespace vq::odr::renderer::pmx_mk3
