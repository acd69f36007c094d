#include "protocol/host_mirror/browser_model_observer.hpp"

#include "models/browser/browser_wire_forms.hpp"
#include "protocol/device/static_symbol.hpp"

#include <type_traits>
#include <utility>
#include <vector>

namespace vq::odr::protocol::host_model_observers {

namespace {

using filters = models::browser_filters<host_models::file_asset>;
using models::browser_filters_property;

// The selection of a filter: the selected index or indexes, or the switch.
template <typename Filter>
const auto& selection_of(const Filter& filter)
{
    if constexpr (std::is_same_v<Filter, bool>) {
        return filter;
    } else if constexpr (requires { filter.selected_indexes; }) {
        return filter.selected_indexes;
    } else {
        return filter.selected_index;
    }
}

template <typename Filter>
auto& selection_of(Filter& filter)
{
    return const_cast<std::remove_cvref_t<decltype(selection_of(std::as_const(filter)))>&>(
        selection_of(std::as_const(filter)));
}

void pack_property(codec::record_packer& packer, const symbol_registry* registry, browser_filters_property property)
{
    msgpack_support::pack_registered_symbol(packer, registry, vq::symbol(models::property_name(property)));
}

// Gives each product's picture the device's id; their holds.
std::vector<asset_hold> assign_device_ids(abstract_asset_registrar* registrar,
                                          std::vector<models::product_item<host_models::file_asset>>& products)
{
    std::vector<asset_hold> holds;
    for (auto& product : products) {
        if (asset_hold hold = assign_device_id(registrar, product.thumbnail_image)) {
            holds.push_back(std::move(hold));
        }
    }
    return holds;
}

// The same for presets, one hold for each place.
std::vector<asset_hold> assign_device_ids(abstract_asset_registrar* registrar,
                                          std::vector<models::sound_item<host_models::file_asset>>& sounds)
{
    std::vector<asset_hold> holds;
    holds.reserve(sounds.size());
    for (auto& sound : sounds) {
        holds.push_back(assign_device_id(registrar, sound.asset_image));
    }
    return holds;
}

}  // namespace

void browser_model_observer::hold_assets(const host_browser_model& model)
{
    browser_data held = model.get_data();
    product_holds_ = assign_device_ids(registrar_.get(), held.filters.products.items);
    sound_holds_ = assign_device_ids(registrar_.get(), held.sounds.items);
}

bool browser_model_observer::sent_whole_data_first(const host_browser_model& model)
{
    if (!focused()) {
        return false;
    }
    if (!sent_data_) {
        send_data(model.get_data());
        return false;
    }
    return true;
}

void browser_model_observer::send_data(const browser_data& data)
{
    static const vq::symbol method = static_symbol("client_instance_browser_set_data_model");
    // The record as the device knows it: its pictures by the device's ids.
    browser_data sent = data;
    auto products = assign_device_ids(registrar_.get(), sent.filters.products.items);
    auto sounds = assign_device_ids(registrar_.get(), sent.sounds.items);
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        models::pack_browser_data(packer, registry, sent);
    });
    product_holds_ = std::move(products);
    sound_holds_ = std::move(sounds);
    sent_data_ = data;
}

void browser_model_observer::data_changed(const host_browser_model& model)
{
    if (focused() && sent_data_ != model.get_data()) {
        send_data(model.get_data());
    }
}

void browser_model_observer::filters_changed(const host_browser_model& model)
{
    const filters& current = model.get_data().filters;
    if (!sent_whole_data_first(model) || sent_data_->filters == current) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_browser_set_filters");
    filters sent = current;
    auto products = assign_device_ids(registrar_.get(), sent.products.items);
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        models::pack_browser_filters(packer, registry, sent);
    });
    product_holds_ = std::move(products);
    sent_data_->filters = current;
}

void browser_model_observer::filter_changed(const host_browser_model& model, browser_filters_property property)
{
    if (!sent_whole_data_first(model)) {
        return;
    }
    models::visit_filter(model.get_data().filters, property, [&](const auto& filter) {
        models::visit_filter(sent_data_->filters, property, [&](auto& sent) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(filter)>, std::remove_cvref_t<decltype(sent)>>) {
                if (sent == filter) {
                    return;
                }
                static const vq::symbol method = static_symbol("client_instance_browser_set_filter");
                auto wire = filter;
                constexpr bool products = std::is_same_v<decltype(wire), decltype(filters::products)>;
                std::vector<asset_hold> holds;
                if constexpr (products) {
                    holds = assign_device_ids(registrar_.get(), wire.items);
                }
                send_params(
                    method,
                    [&](codec::record_packer& packer, const symbol_registry* registry) {
                        pack_property(packer, registry, property);
                    },
                    [&](codec::record_packer& packer, const symbol_registry* registry) {
                        codec::write_field(packer, registry, wire);
                    });
                if constexpr (products) {
                    product_holds_ = std::move(holds);
                }
                sent = filter;
            }
        });
    });
}

void browser_model_observer::filter_selection_changed(const host_browser_model& model,
                                                      browser_filters_property property)
{
    if (!sent_whole_data_first(model)) {
        return;
    }
    models::visit_filter(model.get_data().filters, property, [&](const auto& filter) {
        models::visit_filter(sent_data_->filters, property, [&](auto& sent) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(filter)>, std::remove_cvref_t<decltype(sent)>>) {
                const auto& selection = selection_of(filter);
                if (selection_of(sent) == selection) {
                    return;
                }
                static const vq::symbol method = static_symbol("client_instance_browser_set_filter_selection");
                send_params(
                    method,
                    [&](codec::record_packer& packer, const symbol_registry* registry) {
                        pack_property(packer, registry, property);
                    },
                    [&](codec::record_packer& packer, const symbol_registry* registry) {
                        codec::write_field(packer, registry, selection);
                    });
                selection_of(sent) = selection;
            }
        });
    });
}

void browser_model_observer::sounds_changed(const host_browser_model& model)
{
    const auto& sounds = model.get_data().sounds;
    if (!sent_whole_data_first(model) || sent_data_->sounds == sounds) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_browser_set_sounds");
    auto sent = sounds;
    auto holds = assign_device_ids(registrar_.get(), sent.items);
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        models::pack_sound_results(packer, registry, sent);
    });
    sound_holds_ = std::move(holds);
    sent_data_->sounds = sounds;
}

void browser_model_observer::sound_selection_changed(const host_browser_model& model)
{
    const std::optional<std::int32_t> selection = model.get_data().sounds.selected_index;
    if (!sent_whole_data_first(model) || sent_data_->sounds.selected_index == selection) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_browser_set_sound_selection");
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        codec::write_field(packer, registry, selection);
    });
    sent_data_->sounds.selected_index = selection;
}

void browser_model_observer::sound_item_changed(const host_browser_model& model, std::int32_t position)
{
    const auto& items = model.get_data().sounds.items;
    if (!sent_whole_data_first(model) || position < 0 || static_cast<std::size_t>(position) >= items.size()) {
        return;
    }
    const auto index = static_cast<std::size_t>(position);
    auto& sent_items = sent_data_->sounds.items;
    if (index >= sent_items.size()) {
        // The device has fewer results: only the whole list brings this one.
        sounds_changed(model);
        return;
    }
    if (sent_items[index] == items[index]) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_browser_set_sound_item");
    auto sent = items[index];
    asset_hold hold = assign_device_id(registrar_.get(), sent.asset_image);
    send_params(
        method, [&](codec::record_packer& packer, const symbol_registry*) { packer.pack(position); },
        [&](codec::record_packer& packer, const symbol_registry* registry) {
            models::pack_sound_item(packer, registry, sent);
        });
    sound_holds_.resize(sent_items.size());
    sound_holds_[index] = std::move(hold);
    sent_items[index] = items[index];
}

void browser_model_observer::settings_changed(const models::browser_settings& settings)
{
    if (!focused() || sent_settings_ == settings) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_browser_set_settings");
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        models::pack_browser_settings(packer, registry, settings);
    });
    sent_settings_ = settings;
}

}  // namespace vq::odr::protocol::host_model_observers
