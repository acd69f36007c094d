#include "device/client_manager/instance_client.hpp"

#include "models/parameters/plugin_parameters.hpp"
#include "models/parameters/view_state.hpp"

#include <spdlog/spdlog.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <variant>

// What the host's parameter page commands do: the page model replaced in
// parts, the view address kept valid for the host's layouts, the edit page
// list and the ERPs' parameters refreshed.
namespace vq::odr::renderer::pmx {

void instance_client::set_parameter_page(models::parameter_page_viewmodel_data<protocol::device_asset_id> data)
{
    models_.parameters->data() = std::move(data);
    models_.parameters->notify_model_changed();
    addresses_.forget();
    const auto& model = models_.parameters->get_data();
    if (!model.device_owned_viewstate.force_host_viewstate && model.host_owned_viewstate.vts2_layout) {
        if (!std::holds_alternative<models::vts2_view_address>(model.device_owned_viewstate.view_address)) {
            addresses_.set_view_address(*models_.parameters, models::vts2_view_address{}, true, true);
        }
        reset_page_list_offset();
    }
    refresh_parameter_page();
}

void instance_client::set_plugin_data(models::parameter_page_plugin_data<protocol::device_asset_id> data)
{
    models_.parameters->data().plugin_data = std::move(data);
    models_.parameters->notify_plugin_data_changed();
    if (focused_) {
        parameter_page_.refresh_erp_parameter_ids(false);
        delegate_->refresh_leds();
    }
}

void instance_client::set_parameter_device_owned_viewstate(models::parameter_page_device_owned_viewstate viewstate)
{
    auto& current = models_.parameters->data().device_owned_viewstate;
    if (viewstate.view_address.index() == current.view_address.index() || viewstate.force_host_viewstate) {
        current.force_host_viewstate = viewstate.force_host_viewstate;
    }
    addresses_.set_view_address(*models_.parameters, viewstate.view_address, viewstate.force_host_viewstate, true);
    refresh_parameter_page();
}

void instance_client::set_parameter_host_owned_viewstate(models::parameter_page_host_owned_viewstate viewstate)
{
    auto& layouts = models_.parameters->data().host_owned_viewstate;
    const bool had_vts2 = layouts.vts2_layout.has_value();
    layouts = std::move(viewstate);
    models_.parameters->notify_host_owned_viewstate_changed();
    repair_view_address(had_vts2);
}

void instance_client::update_parameter_value(parameter_id parameter, const models::parameter_value& value)
{
    auto& parameters = models_.parameters->data().plugin_data.parameters;
    const auto found = parameters.find(parameter);
    if (found == parameters.end()) {
        std::size_t held_back = 0;
        if (unknown_parameter_log_.allow(held_back)) {
            if (held_back != 0) {
                spdlog::critical("parameter_page_model_set_parameter_value: {} more unknown parameters not logged",
                                 held_back);
            }
            spdlog::critical("parameter_page_model_set_parameter_value: no parameter with ID {}", parameter);
        }
        return;
    }
    if (found->second.index() == value.index()) {
        models::set_parameter_value(parameters, parameter, value);
    } else {
        spdlog::error("Invalid VTS parameter value given to update VTS parameter");
    }
    models_.parameters->notify_parameter_value_changed(parameter);
}

void instance_client::repair_view_address(bool had_vts2)
{
    constexpr std::size_t vts1 = 0;
    constexpr std::size_t vts2 = 1;
    const auto& model = models_.parameters->get_data();
    const bool has_vts1 = model.host_owned_viewstate.vts1_layout.has_value();
    const bool has_vts2 = model.host_owned_viewstate.vts2_layout.has_value();
    const bool on_vts2 = std::holds_alternative<models::vts2_view_address>(model.device_owned_viewstate.view_address);
    const auto switch_to = [this](std::size_t layout) {
        addresses_.set_view_address(*models_.parameters, addresses_.remembered_or_first(layout), true, true);
    };
    if (on_vts2 && !has_vts2) {
        if (!has_vts1) {
            refresh_parameter_page();
            return;
        }
        switch_to(vts1);
    } else if (has_vts1 || on_vts2) {
        if (has_vts2 && !had_vts2) {
            switch_to(vts2);
        }
    } else {
        // A vts1 address without its layout.
        if (!has_vts2) {
            refresh_parameter_page();
            return;
        }
        switch_to(vts2);
    }
    reset_page_list_offset();
    refresh_parameter_page();
}

void instance_client::reset_page_list_offset()
{
    if (models_.parameters->get_data().host_owned_viewstate.vts2_layout &&
        models_.parameters->page_list().page_list_offset != 0) {
        move_page_list(0);
    }
}

void instance_client::move_page_list(std::optional<std::uint8_t> offset)
{
    if (offset) {
        models_.parameters->page_list().page_list_offset = *offset;
        models_.parameters->notify_page_list_offset_changed();
    }
}

void instance_client::refresh_parameter_page()
{
    if (focused_) {
        send(touched_.reset());
        send(touched_.resolve(delegate_->touched_encoders(),
                              [this](std::size_t erp) { return parameter_page_.parameter_at(erp); }));
        parameter_page_.refresh_erp_parameter_ids(false);
        delegate_->refresh_leds();
    }
    if (!chain_linked_ || !device_chain_->data().view) {
        return;
    }
    const auto& layout = models_.parameters->get_data().host_owned_viewstate.vts2_layout;
    const bool pages = layout && !layout->groups.empty();
    auto& view = *device_chain_->data().view;
    if (view.has_parameter_pages != pages) {
        view.has_parameter_pages = pages;
        device_chain_->notify_view_changed();
    }
}

}  // namespace vq::odr::renderer::pmx
