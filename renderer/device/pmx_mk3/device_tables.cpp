/*
 * Turns a symbol sent by a client into a model kind or a page number, or into nothing when the
 * name is unknown. Each lookup owns a constant table in a function-local static, which the
 * language initialises once even under concurrent first calls. Both share the same helpers, and
 * the search gives right answers only because the table went through the sorting helper first.
 */
#include "device/pmx_mk3/device_tables.hpp"

#include "protocol/device/static_symbol.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

template <class Value, std::size_t N>
using table = std::array<std::pair<vq::symbol, Value>, N>;

// Works on its own copy and returns it, so entries may be listed in whatever order reads best.
template <class Value, std::size_t N>
table<Value, N> sorted(table<Value, N> entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    return entries;
}

template <class Value, std::size_t N>
std::optional<Value> find(const table<Value, N>& entries, vq::symbol name)
{
    // The comparison must order symbols just as the sort did. The result is the first entry not
    // less than the name, which may be a different symbol or the end, hence the check that
    // follows.
    const auto found = std::lower_bound(entries.begin(), entries.end(), name,
                                        [](const auto& entry, vq::symbol key) { return entry.first < key; });
    if (found == entries.end() || found->first != name) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace

std::optional<model_kind> find_model_kind(vq::symbol name)
{
    // The size is written out: an extra entry fails to compile, but a missing one leaves a default
    // pair that would map a default symbol to mixer, value 0.
    static const auto models = sorted(table<model_kind, 9>{{
        {protocol::static_symbol("mixer"), model_kind::mixer},
        {protocol::static_symbol("browser"), model_kind::browser},
        {protocol::static_symbol("parameter"), model_kind::parameter},
        {protocol::static_symbol("plugin_chain"), model_kind::plugin_chain},
        {protocol::static_symbol("notification"), model_kind::notification},
        {protocol::static_symbol("midi_parameter"), model_kind::midi_parameter},
        {protocol::static_symbol("keyglow"), model_kind::keyglow},
        {protocol::static_symbol("instance_client_state"), model_kind::instance_client_state},
        {protocol::static_symbol("text_input"), model_kind::text_input},
    }});
    return find(models, name);
}

std::optional<page_number> find_page(vq::symbol name)
{
    // "undefined" is a known name and yields page 0, which callers can tell apart from the empty
    // result for an unknown name.
    static const auto pages = sorted(table<page_number, 13>{{
        {protocol::static_symbol("undefined"), undefined_page},
        {protocol::static_symbol("mixer"), mixer_page},
        {protocol::static_symbol("browser"), browser_page},
        {protocol::static_symbol("parameter"), parameter_page},
        {protocol::static_symbol("midi_parameter"), midi_parameter_page},
        {protocol::static_symbol("settings"), settings_page},
        {protocol::static_symbol("midi_template_browser"), midi_template_browser_page},
        {protocol::static_symbol("midi_template_editor"), midi_template_editor_page},
        {protocol::static_symbol("notification"), notification_page},
        {protocol::static_symbol("fluxplay"), fluxplay_page},
        {protocol::static_symbol("tempo_config"), tempo_config_page},
        {protocol::static_symbol("text_input"), text_input_page},
        {protocol::static_symbol("factorytest"), factorytest_page},
    }});
    return find(pages, name);
}

}  // namespace vq::odr::renderer::pmx_mk3
