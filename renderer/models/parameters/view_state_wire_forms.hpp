/*
 * Maps the view state structs to MessagePack maps: a record_layout pairs each key with the member
 * it stands for, and alternative_names labels the two kinds of address. The records nest, from the
 * host's state down to layout_parameter, so coding an outer one needs the specializations of those
 * inside it. The strings are the protocol's keys and stay as they are when a member is renamed.
 */
#pragma once

// The wire forms of the parameter page view states, for the codecs of this
// folder.

#include "models/codec/record_codec.hpp"
#include "models/parameters/view_state.hpp"

namespace vq::odr::codec {

template <>
struct record_layout<models::layout_parameter> {
    using record = models::layout_parameter;
    static constexpr std::tuple fields{field{"id", &record::id}, field{"name", &record::name}};
};

template <>
struct record_layout<models::layout_section> {
    using record = models::layout_section;
    // The slots are optionals: a section whose second slot is empty has nil in that place, so the
    // later slots keep their index.
    static constexpr std::tuple fields{field{"section_name", &record::section_name},
                                       field{"parameters", &record::parameters}};
};

template <>
struct record_layout<models::layout_group> {
    using record = models::layout_group;
    static constexpr std::tuple fields{field{"group_name", &record::group_name},
                                       field{"sections", &record::sections}};
};

template <>
struct record_layout<models::vts2_layout> {
    using record = models::vts2_layout;
    static constexpr std::tuple fields{field{"performance_mode", &record::performance_mode},
                                       field{"groups", &record::groups}};
};

template <>
struct record_layout<models::parameter_page_host_owned_viewstate> {
    using record = models::parameter_page_host_owned_viewstate;
    static constexpr std::tuple fields{field{"vts1_layout", &record::vts1_layout},
                                       field{"vts2_layout", &record::vts2_layout}};
};

template <>
struct record_layout<models::vts2_view_address> {
    using record = models::vts2_view_address;
    // A missing group_index is written as nil under its key, not left out.
    static constexpr std::tuple fields{field{"group_index", &record::group_index},
                                       field{"section_index", &record::section_index},
                                       field{"parameter_index", &record::parameter_index}};
};

template <>
struct alternative_names<models::view_address> {
    // In the order of the variant's alternatives: page 3, a bare std::uint8_t at index 0, becomes
    // {"vts1_view_address": 3}. Swapped names would label a page as a slot.
    static constexpr name_list<2> names{"vts1_view_address", "vts2_view_address"};
};

template <>
struct record_layout<models::parameter_page_device_owned_viewstate> {
    using record = models::parameter_page_device_owned_viewstate;
    static constexpr std::tuple fields{field{"view_address", &record::view_address},
                                       field{"force_host_viewstate", &record::force_host_viewstate}};
};

}  // namespace vq::odr::codec
