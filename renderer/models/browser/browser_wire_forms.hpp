/*
 * Binds the browser's filter, sound and settings records to msgpack maps by specialising
 * record_layout, where a wire key is paired with a pointer to the member that holds its value. The
 * member's type then selects the field_codec that reads and writes the value, so nested lists and
 * records resolve through their own specialisations. The order of a layout is the order of the
 * written keys, and the tests compare written bytes, so moving an entry changes the output. The
 * layouts templated on Asset serve both the device's asset ids and the host's file assets.
 */
#pragma once

// The wire forms of the browser records, for the codecs of this folder.

#include "models/browser/browser_results.hpp"
#include "models/codec/record_codec.hpp"

namespace vq::odr::codec {

template <>
struct record_layout<models::brand_item> {
    static constexpr std::tuple fields{field{"name", &models::brand_item::name}};
};

template <>
struct record_layout<models::bank_item> {
    static constexpr std::tuple fields{field{"name", &models::bank_item::name}};
};

template <>
struct record_layout<models::tag_item> {
    // dimmed is a boolean on the wire; an integer 1 is refused with a type_error.
    static constexpr std::tuple fields{field{"name", &models::tag_item::name},
                                       field{"dimmed", &models::tag_item::dimmed}};
};

template <typename Asset>
struct record_layout<models::product_item<Asset>> {
    using record = models::product_item<Asset>;
    static constexpr std::tuple fields{field{"name", &record::name},
                                       field{"thumbnail_image", &record::thumbnail_image},
                                       field{"accessible_name", &record::accessible_name}};
};

template <>
struct record_layout<models::filetype_item> {
    static constexpr std::tuple fields{field{"name", &models::filetype_item::name}};
};

template <typename Item>
struct record_layout<models::single_selection_filter<Item>> {
    using record = models::single_selection_filter<Item>;
    // The index may be nil, which means that nothing is selected.
    static constexpr std::tuple fields{field{"items", &record::items},
                                       field{"selected_index", &record::selected_index}};
};

template <typename Item>
struct record_layout<models::multi_selection_filter<Item>> {
    using record = models::multi_selection_filter<Item>;
    // The key is plural here and holds an array, whose order and repeats survive: 2, 0, 2 is read
    // as 2, 0, 2.
    static constexpr std::tuple fields{field{"items", &record::items},
                                       field{"selected_indexes", &record::selected_indexes}};
};

template <typename Item>
struct record_layout<models::carousel_filter<Item>> {
    using record = models::carousel_filter<Item>;
    // Same keys as the single selection, but this index is a plain integer: nil is refused, and an
    // untouched filter is written with 0.
    static constexpr std::tuple fields{field{"items", &record::items},
                                       field{"selected_index", &record::selected_index}};
};

template <>
struct enum_names<models::browser_filters_property> {
    static constexpr name_list<10> names{"brands",     "banks",    "subbanks",   "types",      "subtypes",
                                         "characters", "products", "file_types", "user_saved", "favorites"};
};

// Keys in property order, which is not the order of the fields.
template <typename Asset>
struct record_layout<models::browser_filters<Asset>> {
    using record = models::browser_filters<Asset>;
    // Missing keys are also reported in this order. The last two entries are plain booleans, not
    // filters with items.
    static constexpr std::tuple fields{
        field{"brands", &record::brands},         field{"banks", &record::banks},
        field{"subbanks", &record::subbanks},     field{"types", &record::types},
        field{"subtypes", &record::subtypes},     field{"characters", &record::characters},
        field{"products", &record::products},     field{"file_types", &record::file_types},
        field{"user_saved", &record::user_saved}, field{"favorites", &record::favorites},
    };
};

template <>
struct enum_names<models::sound_icon> {
    // Matched by exact spelling, so "Keyboard" is refused. An absent icon is nil, not a name in
    // this list.
    static constexpr name_list<2> names{"keyboard", "multi"};
};

// Keys in their wire order, which is not the order of the fields.
template <typename Asset>
struct record_layout<models::sound_item<Asset>> {
    using record = models::sound_item<Asset>;
    static constexpr std::tuple fields{
        field{"name", &record::name},
        field{"icon", &record::icon},
        field{"asset_image", &record::asset_image},
        field{"is_user_saved", &record::is_user_saved},
        field{"is_favorite", &record::is_favorite},
        field{"identifier", &record::identifier},
    };
};

template <typename Asset>
struct record_layout<models::sound_results<Asset>> {
    using record = models::sound_results<Asset>;
    static constexpr std::tuple fields{field{"items", &record::items},
                                       field{"selected_index", &record::selected_index}};
};

template <>
struct record_layout<models::browser_settings> {
    using record = models::browser_settings;
    // Four members of the same type: a key paired with the wrong one would still compile.
    static constexpr std::tuple fields{
        field{"prehear_enabled", &record::prehear_enabled},
        field{"quickbrowse_enabled", &record::quickbrowse_enabled},
        field{"speak_preset_enabled", &record::speak_preset_enabled},
        field{"reset_filters_enabled", &record::reset_filters_enabled},
    };
};

template <typename Asset>
struct record_layout<models::browser_data<Asset>> {
    using record = models::browser_data<Asset>;
    // If "sounds" is missing, the member keeps its default and a warning is logged.
    static constexpr std::tuple fields{field{"filters", &record::filters}, field{"sounds", &record::sounds}};
};

}  // namespace vq::odr::codec
