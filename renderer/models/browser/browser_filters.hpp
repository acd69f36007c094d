#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"
#include "models/identifiers/identifiers.hpp"

#include <boost/container/small_vector.hpp>
#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The ten filters of a host instance's preset browser, as the agent sends
// them with "client_instance_browser_set_filters" (all), "..._set_filter"
// (one, by property) and "..._set_filter_selection" (the selection of one).
// Selected indexes are stored as received: they are not checked against the
// items, so whoever uses one bounds it first (selected_item).
namespace vq::odr::models {

struct brand_item {
    std::string name;

    friend bool operator==(const brand_item&, const brand_item&) = default;
};

// A bank or a sub-bank.
struct bank_item {
    std::string name;

    friend bool operator==(const bank_item&, const bank_item&) = default;
};

struct tag_item {
    std::string name;
    bool dimmed = false;

    friend bool operator==(const tag_item&, const tag_item&) = default;
};

template <typename Asset>
struct product_item {
    std::string name;
    std::optional<Asset> thumbnail_image;
    // The name read out in accessibility mode.
    std::optional<std::string> accessible_name;

    friend bool operator==(const product_item&, const product_item&) = default;
};

struct filetype_item {
    std::string name;

    friend bool operator==(const filetype_item&, const filetype_item&) = default;
};

using filter_indexes = boost::container::small_vector<std::int32_t, 4>;

template <typename Item>
struct single_selection_filter {
    std::vector<Item> items;
    // Absent when nothing is selected.
    std::optional<std::int32_t> selected_index;

    friend bool operator==(const single_selection_filter&, const single_selection_filter&) = default;
};

template <typename Item>
struct multi_selection_filter {
    std::vector<Item> items;
    // In the order received, neither sorted nor unique.
    filter_indexes selected_indexes;

    friend bool operator==(const multi_selection_filter&, const multi_selection_filter&) = default;
};

template <typename Item>
struct carousel_filter {
    boost::container::small_vector<Item, 4> items;
    std::int32_t selected_index = 0;

    friend bool operator==(const carousel_filter&, const carousel_filter&) = default;
};

// Travels with its keys in the order of browser_filters_property.
template <typename Asset>
struct browser_filters {
    single_selection_filter<brand_item> brands;
    single_selection_filter<bank_item> banks;
    single_selection_filter<bank_item> subbanks;
    single_selection_filter<product_item<Asset>> products;
    carousel_filter<filetype_item> file_types;
    multi_selection_filter<tag_item> types;
    multi_selection_filter<tag_item> subtypes;
    multi_selection_filter<tag_item> characters;
    // Only the user's saved presets.
    bool user_saved = false;
    // Only favourite presets.
    bool favorites = false;

    friend bool operator==(const browser_filters&, const browser_filters&) = default;
};

enum class browser_filters_property : std::uint8_t {
    brands,
    banks,
    subbanks,
    types,
    subtypes,
    characters,
    products,
    file_types,
    user_saved,
    favorites,
};

// One whole filter; the alternative is fixed by the property.
template <typename Asset>
using browser_filter_value =
    std::variant<single_selection_filter<brand_item>, single_selection_filter<bank_item>,
                 multi_selection_filter<tag_item>, single_selection_filter<product_item<Asset>>,
                 carousel_filter<filetype_item>, bool>;

// The selection of one filter: the tags' indexes, a single-selection list's
// optional index, the file types' index, or a switch.
using browser_filter_selection = std::variant<filter_indexes, std::optional<std::int32_t>, std::int32_t, bool>;

using device_browser_filters = browser_filters<protocol::device_asset_id>;
using device_browser_filter_value = browser_filter_value<protocol::device_asset_id>;

// With a registry keys, names and the property may also be registry ids.
device_browser_filters convert_browser_filters(const msgpack::object& object,
                                               const msgpack_support::symbol_registry* registry);
browser_filters_property convert_browser_filters_property(const msgpack::object& object,
                                                          const msgpack_support::symbol_registry* registry);
// The value read as the filter that `property` names.
device_browser_filter_value convert_browser_filter_value(const msgpack::object& object,
                                                         browser_filters_property property,
                                                         const msgpack_support::symbol_registry* registry);
// The selection read as that of the filter that `property` names: nil clears
// a single-selection list.
browser_filter_selection convert_browser_filter_selection(const msgpack::object& object,
                                                          browser_filters_property property,
                                                          const msgpack_support::symbol_registry* registry);

// The property's wire name ("brands", "file_types" ...).
std::string_view property_name(browser_filters_property property);

// Ten entries in property order.
template <typename Asset>
void pack_browser_filters(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                          const browser_filters<Asset>& filters);

// Calls `visit` with the filter of `filters` that `property` names and
// returns what it returns; std::out_of_range for a value outside the
// enumeration.
template <typename Filters, typename Visitor>
decltype(auto) visit_filter(Filters& filters, browser_filters_property property, Visitor&& visit)
{
    using enum browser_filters_property;
    switch (property) {
    case brands:
        return visit(filters.brands);
    case banks:
        return visit(filters.banks);
    case subbanks:
        return visit(filters.subbanks);
    case types:
        return visit(filters.types);
    case subtypes:
        return visit(filters.subtypes);
    case characters:
        return visit(filters.characters);
    case products:
        return visit(filters.products);
    case file_types:
        return visit(filters.file_types);
    case user_saved:
        return visit(filters.user_saved);
    case favorites:
        return visit(filters.favorites);
    }
    throw std::out_of_range("browser_filters_property: no such filter");
}

// Replaces the filter that `property` names. A value of another filter's
// type is logged at warning level and changes nothing; returns whether it was
// taken.
bool apply_filter(device_browser_filters& filters, browser_filters_property property,
                  device_browser_filter_value value);

// Sets the selection of the filter that `property` names; returns whether it
// changed. A selection of another filter's kind throws
// std::bad_variant_access and changes nothing.
bool apply_filter_selection(device_browser_filters& filters, browser_filters_property property,
                            const browser_filter_selection& selection);
browser_filter_selection filter_selection_of(const device_browser_filters& filters,
                                             browser_filters_property property);

// The item at `index`, or null when the index is absent or outside the items.
template <typename Items>
const typename Items::value_type* item_at(const Items& items, std::optional<std::int32_t> index)
{
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= items.size()) {
        return nullptr;
    }
    return &items[static_cast<std::size_t>(*index)];
}

// The selected item of a single-selection list, if the index names one.
template <typename Item>
const Item* selected_item(const single_selection_filter<Item>& filter)
{
    return item_at(filter.items, filter.selected_index);
}

}  // namespace vq::odr::models
