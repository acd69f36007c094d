#pragma once

#include "vqcore/symbol.hpp"

// The host-to-device methods whose names other parts of the protocol library
// send or compare too. Each symbol is made once, from static text.
namespace vq::odr::protocol::pmx::method_names {

vq::symbol client_instance_add();
vq::symbol client_instance_mixer_set_meters();
vq::symbol client_instance_mixer_update_track_property();
vq::symbol client_instance_parameter_page_model_update_property();
vq::symbol client_instance_parameter_page_model_update_parameter_value();
vq::symbol client_instance_browser_set_filters();
vq::symbol client_instance_browser_set_filter();
vq::symbol client_instance_browser_set_filter_selection();

}  // namespace vq::odr::protocol::pmx::method_names
