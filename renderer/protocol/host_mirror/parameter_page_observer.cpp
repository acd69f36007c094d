/*
 * Sends a parameter page to the device in two parts, plug-in data and host-owned view state, and
 * remembers each as last sent. No page message goes out without focus. A single property or
 * parameter value goes out on its own only once the plug-in data was sent; until then
 * send_plugin_data takes its place. Sending a property updates just that field of the remembered
 * data. A picture's hold is taken before the message that names it and replaces the old hold only
 * afterwards.
 */
#include "protocol/host_mirror/parameter_page_observer.hpp"

#include "models/parameters/plugin_data_wire_forms.hpp"
#include "models/parameters/view_state.hpp"
#include "protocol/device/static_symbol.hpp"

#include <spdlog/spdlog.h>

#include <variant>

namespace vq::odr::protocol::host_model_observers {

namespace {

using models::parameter_page_plugin_data_property;

// Each kind of parameter has its own value member; wrapping it in the common parameter_value lets
// callers compare and send values without knowing the kind.
models::parameter_value value_of(const models::parameter_page_parameter& parameter)
{
    return std::visit([](const auto& kind) { return models::parameter_value(kind.parameter_value); }, parameter);
}

// Calls visit(field) with the field of `data` that `property` names.
template <typename Data, typename Visit>
void visit_property(Data& data, parameter_page_plugin_data_property property, Visit&& visit)
{
    // The visitor is compiled for all five fields, so it must accept each of their types although
    // one call reaches a single field. A value outside the enumeration visits nothing.
    switch (property) {
    case parameter_page_plugin_data_property::name:
        return visit(data.name);
    case parameter_page_plugin_data_property::background:
        return visit(data.background);
    case parameter_page_plugin_data_property::parameters:
        return visit(data.parameters);
    case parameter_page_plugin_data_property::plugin_color:
        return visit(data.plugin_color);
    case parameter_page_plugin_data_property::vts_control_color:
        return visit(data.vts_control_color);
    }
}

}  // namespace

void parameter_page_observer::model_changed(const host_parameter_page_model& model)
{
    plugin_data_changed(model);
    host_owned_viewstate_changed(model);
}

void parameter_page_observer::device_owned_viewstate_changed(const models::parameter_page_device_owned_viewstate&) {}

void parameter_page_observer::host_owned_viewstate_changed(const host_parameter_page_model& model)
{
    const auto& viewstate = model.get_data().host_owned_viewstate;
    if (!focused() || sent_viewstate_ == viewstate) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_parameter_page_model_set_host_owned_viewstate");
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        models::write_host_owned_viewstate(packer, registry, viewstate);
    });
    sent_viewstate_ = viewstate;
}

void parameter_page_observer::plugin_data_changed(const host_parameter_page_model& model)
{
    const plugin_data& data = model.get_data().plugin_data;
    if (focused() && sent_plugin_data_ != data) {
        send_plugin_data(data);
    }
}

void parameter_page_observer::hold_assets(const host_parameter_page_model& model)
{
    // A copy, because assign_device_id works on the asset it is given and the model's own picture
    // must stay as it is.
    auto background = model.get_data().plugin_data.background;
    background_hold_ = assign_device_id(registrar_.get(), background);
}

// Callers check the focus and the need to send; this sends whatever it is given.
void parameter_page_observer::send_plugin_data(const plugin_data& data)
{
    static const vq::symbol method = static_symbol("client_instance_parameter_page_model_set_plugin_data");
    // The record as the device knows it: its picture by the device's id.
    plugin_data sent = data;
    asset_hold hold = assign_device_id(registrar_.get(), sent.background);
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        codec::write_record(packer, registry, sent);
    });
    // The old hold lasts until the new record is out, since the device's record names the old
    // picture until then.
    background_hold_ = std::move(hold);
    // The model's data is kept, not the copy made for the device, as later comparisons are with
    // the model.
    sent_plugin_data_ = data;
}

void parameter_page_observer::plugin_data_property_changed(const host_parameter_page_model& model,
                                                           parameter_page_plugin_data_property property)
{
    if (!focused()) {
        return;
    }
    const plugin_data& data = model.get_data().plugin_data;
    if (!sent_plugin_data_) {
        send_plugin_data(data);
        return;
    }
    bool same = false;
    // Both visits pick the same property, but the nested call is compiled for every pair of
    // fields, so the type test drops pairs that cannot match. For plugin_color the outer visit
    // hands over the model's colour and the inner one the colour sent before.
    visit_property(data, property, [&](const auto& field) {
        visit_property(*sent_plugin_data_, property, [&](const auto& sent) {
            if constexpr (std::is_same_v<decltype(field), decltype(sent)>) {
                same = field == sent;
            }
        });
    });
    if (same) {
        return;
    }
    const bool picture = property == parameter_page_plugin_data_property::background;
    auto background = data.background;
    // For other properties the hold stays empty and is not stored, so the picture in use keeps its
    // hold.
    asset_hold hold = picture ? assign_device_id(registrar_.get(), background) : asset_hold{};
    static const vq::symbol method = static_symbol("client_instance_parameter_page_model_update_property");
    send_params(
        method,
        [&](codec::record_packer& packer, const symbol_registry* registry) {
            msgpack_support::pack_registered_symbol(packer, registry, vq::symbol(models::property_name(property)));
        },
        [&](codec::record_packer& packer, const symbol_registry* registry) {
            if (picture) {
                // Writes the local copy that went through assign_device_id; visiting data here
                // would write the model's own picture.
                codec::write_field(packer, registry, background);
                return;
            }
            visit_property(data, property, [&](const auto& field) { codec::write_field(packer, registry, field); });
        });
    if (picture) {
        background_hold_ = std::move(hold);
    }
    // The other remembered fields stay as sent, so a change in them that has not gone out is still
    // found.
    visit_property(*sent_plugin_data_, property, [&](auto& sent) {
        visit_property(data, property, [&](const auto& field) {
            if constexpr (std::is_assignable_v<decltype(sent), decltype(field)>) {
                sent = field;
            }
        });
    });
}

void parameter_page_observer::parameter_value_changed(const host_parameter_page_model& model, parameter_id parameter)
{
    const plugin_data& data = model.get_data().plugin_data;
    const auto changed = data.parameters.find(parameter);
    // A parameter the model does not have is ignored, as there is no value to send.
    if (!focused() || changed == data.parameters.end()) {
        return;
    }
    if (!sent_plugin_data_) {
        send_plugin_data(data);
        return;
    }
    const auto sent = sent_plugin_data_->parameters.find(parameter);
    if (sent == sent_plugin_data_->parameters.end()) {
        // The device has not got this parameter yet: only the whole data brings it.
        send_plugin_data(data);
        return;
    }
    const models::parameter_value value = value_of(changed->second);
    if (value == value_of(sent->second)) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_parameter_page_model_update_parameter_value");
    send_params(
        method, [&](codec::record_packer& packer, const symbol_registry*) { packer.pack(parameter.value()); },
        [&](codec::record_packer& packer, const symbol_registry* registry) {
            models::write_parameter_value(packer, registry, value);
        });
    if (value.index() != sent->second.index()) {
        spdlog::error("Invalid VTS parameter value given to update VTS parameter");
        return;
    }
    models::set_parameter_value(sent_plugin_data_->parameters, parameter, value);
}

}  // namespace vq::odr::protocol::host_model_observers
