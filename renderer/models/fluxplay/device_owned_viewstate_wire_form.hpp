#pragma once

// The wire form of the Fluxplay view state, for the codecs that nest it.

#include "models/codec/record_codec.hpp"
#include "models/fluxplay/device_owned_viewstate.hpp"

namespace vq::odr::codec {

template <>
struct enum_names<models::fluxplay_focus_engine> {
    static constexpr name_list<2> names{"arpeggiator", "scale"};
};

template <>
struct record_layout<models::fluxplay_device_owned_viewstate> {
    using record = models::fluxplay_device_owned_viewstate;
    static constexpr std::tuple fields{field{"focus", &record::focus}, field{"page", &record::page}};
};

}  // namespace vq::odr::codec
