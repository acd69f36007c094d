#pragma once

#include <string>

// The usage-data vocabulary of the renderer: event names and extra-value
// keys. Each translation unit that includes this header has its own copy.
namespace vq::odr::renderer::usage_data {

// Extra-value keys.
const std::string plugin_type_key = "PlugIn Type";
const std::string instance_id_key = "Instance ID";
const std::string time_since_start_key = "Time since app start (seconds)";
// The event recorded when usage data is switched off.
const std::string opt_out_event = "Opt out";

}  // namespace vq::odr::renderer::usage_data
