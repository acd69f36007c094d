#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"

#include <boost/container/small_vector.hpp>
#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What a plug-in's parameter page shows: the layout of pages, sections and
// groups that the host decides, and where the device's eight encoders stand
// in it.
namespace vq::odr::models {

struct layout_parameter {
    std::uint32_t id = 0;
    std::string name;

    friend bool operator==(const layout_parameter&, const layout_parameter&) = default;
};

// A section's positions; an empty one shows no parameter.
using layout_slots = boost::container::small_vector<std::optional<layout_parameter>, 8>;

struct layout_section {
    std::string section_name;
    layout_slots parameters;

    friend bool operator==(const layout_section&, const layout_section&) = default;
};

using layout_sections = std::vector<layout_section>;

struct layout_group {
    std::string group_name;
    layout_sections sections;

    friend bool operator==(const layout_group&, const layout_group&) = default;
};

// A flat list of pages, each a list of sections.
using vts1_layout = std::vector<layout_sections>;

struct vts2_layout {
    layout_sections performance_mode;
    std::vector<layout_group> groups;

    friend bool operator==(const vts2_layout&, const vts2_layout&) = default;
};

struct parameter_page_host_owned_viewstate {
    std::optional<models::vts1_layout> vts1_layout;
    std::optional<models::vts2_layout> vts2_layout;

    friend bool operator==(const parameter_page_host_owned_viewstate&,
                           const parameter_page_host_owned_viewstate&) = default;
};

// A page of the vts1 layout.
using vts1_view_address = std::uint8_t;

// A slot of a section list: of performance_mode without a group, else of the
// group's sections.
struct vts2_view_address {
    std::optional<std::uint8_t> group_index;
    std::uint8_t section_index = 0;
    std::uint8_t parameter_index = 0;

    friend bool operator==(const vts2_view_address&, const vts2_view_address&) = default;
};

using view_address = std::variant<vts1_view_address, vts2_view_address>;

struct parameter_page_device_owned_viewstate {
    models::view_address view_address;
    // Adopt the host's address even when it is of the other kind than the
    // one shown.
    bool force_host_viewstate = false;

    friend bool operator==(const parameter_page_device_owned_viewstate&,
                           const parameter_page_device_owned_viewstate&) = default;
};

// With a registry, keys, the view address's alternative name and texts may
// also be registry ids. An address that does not fit the layout is read as
// it is.
parameter_page_host_owned_viewstate read_host_owned_viewstate(const msgpack::object& object,
                                                              const msgpack_support::symbol_registry* registry);
parameter_page_device_owned_viewstate read_device_owned_viewstate(const msgpack::object& object,
                                                                  const msgpack_support::symbol_registry* registry);

void write_host_owned_viewstate(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                const parameter_page_host_owned_viewstate& viewstate);
// An array of section maps; an empty slot is nil.
void write_layout_sections(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                           const layout_sections& sections);
// A map of one entry: the alternative's name and its value.
void write_view_address(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                        const view_address& address);

}  // namespace vq::odr::models
