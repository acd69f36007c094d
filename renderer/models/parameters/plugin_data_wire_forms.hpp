#pragma once

// The wire forms of the plug-in data and the whole parameter page model, for
// the codecs of this folder.

#include "models/codec/record_codec.hpp"
#include "models/parameters/parameter_wire_forms.hpp"
#include "models/parameters/plugin_data.hpp"
#include "models/parameters/view_state_wire_forms.hpp"

namespace vq::odr::codec {

template <>
struct record_layout<models::rgb_color> {
    using record = models::rgb_color;
    static constexpr std::tuple fields{field{"r", &record::r}, field{"g", &record::g}, field{"b", &record::b}};
};

template <typename Asset>
struct record_layout<models::parameter_page_plugin_data<Asset>> {
    using record = models::parameter_page_plugin_data<Asset>;
    static constexpr std::tuple fields{
        field{"name", &record::name},
        field{"background", &record::background},
        field{"parameters", &record::parameters},
        field{"plugin_color", &record::plugin_color},
        field{"vts_control_color", &record::vts_control_color},
    };
};

template <typename Asset>
struct record_layout<models::parameter_page_viewmodel_data<Asset>> {
    using record = models::parameter_page_viewmodel_data<Asset>;
    static constexpr std::tuple fields{
        field{"plugin_data", &record::plugin_data},
        field{"device_owned_viewstate", &record::device_owned_viewstate},
        field{"host_owned_viewstate", &record::host_owned_viewstate},
    };
};

}  // namespace vq::odr::codec
