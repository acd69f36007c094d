/*
 * Decodes browser filters from msgpack, encodes them again, and changes one filter or just its
 * selection. Where a property picks the filter, visit_filter turns that run-time value into a
 * concrete member, and the member's type then decides how the data is read, compared or stored.
 * The property therefore has to be decoded before the value or selection that goes with it.
 */
#include "models/browser/browser_filters.hpp"

#include "models/browser/browser_wire_forms.hpp"
#include "models/codec/take_alternative.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vq::odr::models {

namespace {

using property = browser_filters_property;
using protocol::device_asset_id;

// The field that holds a filter's selection: the filter itself for a switch.
template <typename Filter>
auto& selection_field(Filter& filter)
{
    // The const is stripped because filter_selection_of visits const filters, where a switch
    // arrives as const bool. The branches are chosen at compile time, so a filter type need not
    // have the members the others name.
    if constexpr (std::is_same_v<std::remove_const_t<Filter>, bool>) {
        return filter;
    } else if constexpr (requires { filter.selected_indexes; }) {
        return filter.selected_indexes;
    } else {
        // Covers two types under one name: an optional index in single-selection lists and a plain
        // index in the carousel. The returned reference keeps them apart.
        return filter.selected_index;
    }
}

}  // namespace

std::string_view property_name(browser_filters_property p)
{
    // The enumerator's number is the index, so the names must stand in the order of the
    // enumeration.
    return codec::enum_names<browser_filters_property>::names.at(static_cast<std::size_t>(p));
}

device_browser_filters convert_browser_filters(const msgpack::object& object,
                                               const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<device_browser_filters>(object, registry);
}

browser_filters_property convert_browser_filters_property(const msgpack::object& object,
                                                          const msgpack_support::symbol_registry* registry)
{
    return codec::enum_from_symbol<property>(object, registry);
}

device_browser_filter_value convert_browser_filter_value(const msgpack::object& object,
                                                         browser_filters_property property,
                                                         const msgpack_support::symbol_registry* registry)
{
    // Only lends a member of the right type to decode into; no model is touched if the read fails.
    device_browser_filters scratch;
    return visit_filter(scratch, property, [&](auto& member) {
        codec::read_field(object, registry, member);
        // Filters of the same type share an alternative, so a value for banks looks just like one
        // for subbanks; the caller has to keep the property beside it.
        return device_browser_filter_value(std::move(member));
    });
}

browser_filter_selection convert_browser_filter_selection(const msgpack::object& object,
                                                          browser_filters_property property,
                                                          const msgpack_support::symbol_registry* registry)
{
    // Default filters serve to pick the alternative: products gives an empty optional, file_types
    // the plain index 0. The read below fills that alternative and cannot switch to another.
    browser_filter_selection selection = filter_selection_of(device_browser_filters{}, property);
    std::visit([&](auto& alternative) { codec::read_field(object, registry, alternative); }, selection);
    return selection;
}

template <typename Asset>
void pack_browser_filters(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                          const browser_filters<Asset>& filters)
{
    codec::write_record(packer, registry, filters);
}

// The template's body is in this source file, so another asset type needs its own instantiation
// here to link.
template void pack_browser_filters(codec::record_packer&, const msgpack_support::symbol_registry*,
                                   const browser_filters<device_asset_id>&);
template void pack_browser_filters(codec::record_packer&, const msgpack_support::symbol_registry*,
                                   const browser_filters<protocol::host_models::file_asset>&);

bool apply_filter(device_browser_filters& filters, browser_filters_property property,
                  device_browser_filter_value value)
{
    const bool taken =
        visit_filter(filters, property, [&](auto& member) { return codec::take_alternative(member, value); });
    if (!taken) {
        // The property is valid here, as visit_filter throws for one outside the enumeration.
        spdlog::warn("apply_filter: value does not fit filter {}; filters unchanged", property_name(property));
    }
    return taken;
}

bool apply_filter_selection(device_browser_filters& filters, browser_filters_property property,
                            const browser_filter_selection& selection)
{
    return visit_filter(filters, property, [&](auto& member) {
        auto& field = selection_field(member);
        // Stands before the assignment, so a selection of the wrong kind throws while the field is
        // still untouched.
        const auto& wanted = std::get<std::remove_reference_t<decltype(field)>>(selection);
        // Index lists compare in order: {1, 2} against {2, 1} counts as a change.
        if (field == wanted) {
            return false;
        }
        field = wanted;
        return true;
    });
}

browser_filter_selection filter_selection_of(const device_browser_filters& filters,
                                             browser_filters_property property)
{
    return visit_filter(filters, property, [](auto& member) {
        const auto& field = selection_field(member);
        // Names the alternative outright instead of leaving the choice between an index, an
        // optional index and a switch to implicit conversion.
        return browser_filter_selection(std::in_place_type<std::remove_cvref_t<decltype(field)>>, field);
    });
}

}  // namespace vq::odr::models
