#include "models/parameters/plugin_parameters.hpp"

#include "models/parameters/parameter_wire_forms.hpp"

#include <boost/container/small_vector.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <span>
#include <utility>

namespace vq::odr::models {

namespace {

constexpr std::string_view kind_name(std::size_t kind)
{
    return codec::alternative_names<parameter_value>::names[kind];
}

}  // namespace

parameter_page_parameters convert_parameter_page_parameters(const msgpack::object& object,
                                                            const msgpack_support::symbol_registry*)
{
    if (object.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    using entry = std::pair<parameter_id, parameter_page_parameter>;
    boost::container::small_vector<entry, 64> entries;
    for (const msgpack::object_kv& pair : std::span(object.via.map.ptr, object.via.map.size)) {
        entry read{parameter_id(0), parameter_page_parameter{}};
        codec::read_field(pair.key, nullptr, read.first);
        codec::read_field(pair.val, nullptr, read.second);
        entries.push_back(std::move(read));
    }
    // Sorted once; of equal ids the first one sent stays.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const entry& a, const entry& b) { return a.first < b.first; });
    const auto last = std::unique(entries.begin(), entries.end(),
                                  [](const entry& a, const entry& b) { return a.first == b.first; });
    return parameter_page_parameters(boost::container::ordered_unique_range, std::make_move_iterator(entries.begin()),
                                     std::make_move_iterator(last));
}

void write_parameter_page_parameters(codec::record_packer& packer, const parameter_page_parameters& parameters)
{
    packer.pack_map(static_cast<std::uint32_t>(parameters.size()));
    for (const auto& [id, parameter] : parameters) {
        codec::write_field(packer, nullptr, id);
        codec::write_field(packer, nullptr, parameter);
    }
}

bool set_parameter_value(parameter_page_parameters& parameters, parameter_id id, const parameter_value& value)
{
    const auto found = parameters.find(id);
    if (found == parameters.end()) {
        spdlog::warn("set_parameter_value: no parameter {}; value dropped", id);
        return false;
    }
    parameter_page_parameter& parameter = found->second;
    if (parameter.index() != value.index()) {
        spdlog::warn("set_parameter_value: parameter {} is a {}, not a {}; value dropped", id,
                     kind_name(parameter.index()), kind_name(value.index()));
        return false;
    }
    std::visit(
        [&](auto& kind) {
            using kind_value = std::remove_cvref_t<decltype(kind.parameter_value)>;
            kind.parameter_value = std::get<kind_value>(value);
        },
        parameter);
    return true;
}

}  // namespace vq::odr::models
