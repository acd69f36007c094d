#include "protocol/device/method_names.hpp"

#include "protocol/device/static_symbol.hpp"

namespace vq::odr::protocol::pmx::method_names {

vq::symbol client_instance_add()
{
    static const vq::symbol name = static_symbol("client_instance_add");
    return name;
}

vq::symbol client_instance_mixer_set_meters()
{
    static const vq::symbol name = static_symbol("client_instance_mixer_set_meters");
    return name;
}

vq::symbol client_instance_mixer_update_track_property()
{
    static const vq::symbol name = static_symbol("client_instance_mixer_update_track_property");
    return name;
}

vq::symbol client_instance_parameter_page_model_update_property()
{
    static const vq::symbol name = static_symbol("client_instance_parameter_page_model_update_property");
    return name;
}

vq::symbol client_instance_parameter_page_model_update_parameter_value()
{
    static const vq::symbol name = static_symbol("client_instance_parameter_page_model_update_parameter_value");
    return name;
}

vq::symbol client_instance_browser_set_filters()
{
    static const vq::symbol name = static_symbol("client_instance_browser_set_filters");
    return name;
}

vq::symbol client_instance_browser_set_filter()
{
    static const vq::symbol name = static_symbol("client_instance_browser_set_filter");
    return name;
}

vq::symbol client_instance_browser_set_filter_selection()
{
    static const vq::symbol name = static_symbol("client_instance_browser_set_filter_selection");
    return name;
}

}  // namespace vq::odr::protocol::pmx::method_names
