#pragma once

#include "models/parameters/view_state.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

// Where the eight encoders stand in a plug-in's parameter layouts, and how
// they move. A vts1 address is a page; a vts2 address is a slot of a section
// list (performance_mode without a group, else the group's sections), from
// which the encoders count slots onward through the list's following
// sections. Pure functions: an address that does not fit the layout, or an
// absent layout, gives false or nothing and never throws.
namespace vq::odr::models {

// A slot of the address's list (vts1: of its page).
struct layout_position {
    std::size_t section = 0;
    std::size_t slot = 0;

    friend bool operator==(const layout_position&, const layout_position&) = default;
};

enum class view_address_unit { slot, page };

// Encoders per page.
inline constexpr std::size_t view_address_page_size = 8;

bool view_address_has_group(const view_address& address);
bool view_address_is_valid(const parameter_page_host_owned_viewstate& layout, const view_address& address);
// vts1: the pages; vts2: the 8-slot pages of the address's list.
std::size_t view_address_page_count(const parameter_page_host_owned_viewstate& layout, const view_address& address);
std::optional<std::size_t> view_address_page_index(const parameter_page_host_owned_viewstate& layout,
                                                   const view_address& address);
bool view_address_has_previous(const parameter_page_host_owned_viewstate& layout, const view_address& address);
bool view_address_has_next(const parameter_page_host_owned_viewstate& layout, const view_address& address);
// The nearest address that fits the layout, as the parameter page client
// needs it after the layout changed.
view_address view_address_clamp(const parameter_page_host_owned_viewstate& layout, const view_address& address);
// Where encoder `encoder` falls; nothing past the end of the list.
std::optional<layout_position> view_address_slot(const parameter_page_host_owned_viewstate& layout,
                                                 const view_address& address, std::size_t encoder);
// The parameter under encoder `encoder`; nothing for an empty slot.
std::optional<layout_parameter> view_address_parameter(const parameter_page_host_owned_viewstate& layout,
                                                       const view_address& address, std::size_t encoder);
// The sections of the address's list from its section on.
layout_sections view_address_sections(const parameter_page_host_owned_viewstate& layout, const view_address& address);
// The address moved by `steps` slots or pages; a grouped vts2 address moves on
// into the neighbouring groups. Nothing, with an info line, when the target
// lies outside every list.
std::optional<view_address> view_address_increment(const parameter_page_host_owned_viewstate& layout,
                                                   const view_address& address, int steps, view_address_unit unit);

}  // namespace vq::odr::models
