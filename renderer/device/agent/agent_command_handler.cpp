/*
 * Receives the agent's commands and hands them to the mediator, doing little work itself. The
 * connection is what it keeps state for: handshake answers and arms the heartbeat monitor,
 * agent_heartbeat arms it again, and goodbye or the monitor's callback ends the connection through
 * the mediator. Commands for an instance share one pattern, in which the argument goes into a
 * lambda that updateInstanceClient is given together with the client's name. Several others call
 * the endpoint's implementation first, while the argument is still intact, and then pass it to the
 * mediator.
 */
#include "device/agent/agent_command_handler.hpp"

#include "board/system/system_clock.hpp"
#include "device/agent/host_protocol_version_check.hpp"
#include "device/client_manager/instance_client.hpp"

#include <boost/asio/dispatch.hpp>
#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace vq::odr::renderer {

// Delegates with a timer built on the same loop that goodbye uses to stop the supervision.
AgentCommandHandler::AgentCommandHandler(boost::asio::io_context& intercoreLoop,
                                         std::shared_ptr<AbstractParserRendererMediator> mediator)
    : AgentCommandHandler(intercoreLoop, std::move(mediator), std::make_unique<steady_deadline_timer>(intercoreLoop))
{
}

// The loop is kept as a reference and must outlive the handler. mediator_ is declared before
// heartbeatMonitor_, so it is set before the monitor receives its callback and destroyed after the
// monitor is gone. The callback tells the mediator directly and does not go through goodbye, so it
// queues no disarm.
AgentCommandHandler::AgentCommandHandler(boost::asio::io_context& intercoreLoop,
                                         std::shared_ptr<AbstractParserRendererMediator> mediator,
                                         std::unique_ptr<deadline_timer> heartbeatTimer)
    : intercoreLoop_(intercoreLoop),
      mediator_(std::move(mediator)),
      heartbeatMonitor_(std::move(heartbeatTimer), [this] { mediator_->handleGoodbye(); })
{
}

// The members are strings, so the assignments copy the characters and the caller's buffers need
// not live on. A later handshake reply reads them, which is why they have to be set first.
void AgentCommandHandler::set_versions(std::string_view rendererVersion, std::string_view lumerosVersion,
                                       std::string_view firmwareVersion, std::string_view modelName)
{
    rendererVersion_ = rendererVersion;
    lumerosVersion_ = lumerosVersion;
    firmwareVersion_ = firmwareVersion;
    modelName_ = modelName;
}

void AgentCommandHandler::handshake(protocol::pmx::handshake record)
{
    // Checked before anything is touched, so a refused handshake leaves the symbols, the clock and
    // the heartbeat state as they were. A text of exactly the maximum length still passes.
    if (record.utc_clock.size() > vq::stm32mp1::max_system_date_text) {
        throw std::length_error("n > max_size()");
    }
    // Comes before the clock and the mediator: if the registration throws, neither has been
    // changed and no reply goes out.
    register_handshake_symbols(record.symbol_registry);
    mediator_->setSystemDate(record.utc_clock);
    mediator_->handleHandshake(record.host_protocol_version, record.agent_version);
    // Without an asset cache the reply lists no assets but still announces the full asset space.
    auto* const cache = mediator_->assetCache();
    handshake_reply({.device_protocol_version = pmx_mk3::device_protocol_version,
                     .total_asset_space = total_asset_space,
                     .assets = cache ? cache->assets() : std::vector<protocol::pmx::handshake_asset>{},
                     .os_version = lumerosVersion_,
                     .firmware_version = firmwareVersion_,
                     .renderer_version = rendererVersion_,
                     .hw_model = modelName_});
    // Remembered beyond this call, because agent_heartbeat and goodbye decide by it until the next
    // handshake replaces it.
    heartbeatValidationDisabled_ = record.disable_heartbeat_validation;
    // An earlier handshake may have left the monitor armed. Without the disarm, its deadline could
    // still end a connection whose agent has now switched validation off.
    if (heartbeatValidationDisabled_) {
        heartbeatMonitor_.disarm();
    } else {
        heartbeatMonitor_.arm();
    }
}

// The mediator is told at once, on the calling thread; just the monitor is left to the loop.
void AgentCommandHandler::goodbye()
{
    mediator_->handleGoodbye();
    // dispatch runs the lambda immediately when the caller is already on the loop's thread and
    // queues it otherwise. The flag is read inside the lambda, so that it is read on the thread
    // where handshake writes it. The lambda holds a bare this, so the handler must still exist
    // when it runs.
    boost::asio::dispatch(intercoreLoop_, [this] {
        if (!heartbeatValidationDisabled_) {
            heartbeatMonitor_.disarm();
        }
    });
}

void AgentCommandHandler::agent_heartbeat()
{
    // With validation off a heartbeat has no effect at all: it neither asks for a handshake nor
    // starts the monitor.
    if (heartbeatValidationDisabled_) {
        return;
    }
    // Not armed means that no handshake has started the supervision yet, or that it has since been
    // stopped, for instance by goodbye.
    if (!heartbeatMonitor_.armed()) {
        spdlog::info("AgentHeartbeatMonitor::handleHeartbeatReply: unexpected heartbeat. Asking for handshake");
        mediator_->requestHandshake();
    }
    // Reached by expected and unexpected heartbeats alike. After an unexpected one the monitor is
    // therefore armed before the requested handshake arrives, and a following heartbeat that finds
    // it still armed does not ask again.
    heartbeatMonitor_.arm();
}

void AgentCommandHandler::show_global_notification(models::global_notification notification)
{
    // Must stay ahead of the mediator call, which moves the notification away.
    device::show_global_notification(notification);
    mediator_->showGlobalNotification(std::move(notification));
}

void AgentCommandHandler::show_client_notification(client_odr_client_name client,
                                                   models::client_notification notification)
{
    // The same order as for the global notification: the endpoint sees the full notification
    // before it is moved on.
    device::show_client_notification(client, notification);
    mediator_->showClientNotification(client, std::move(notification));
}

// info is used twice, first as an intact object by the endpoint and then moved to the mediator.
// Swapping the two calls would hand the endpoint a moved-from value.
void AgentCommandHandler::add_instance(client_odr_client_name client, instance_info info)
{
    device::add_instance(client, info);
    mediator_->addInstanceClient(client, std::move(info));
}

void AgentCommandHandler::remove_instance(client_odr_client_name client)
{
    device::remove_instance(client);
    mediator_->removeInstanceClient(client);
}

// Passes on the focus that the agent chose for a client; release_focus is its counterpart and
// names the client too.
void AgentCommandHandler::set_focus(client_odr_client_name client)
{
    device::set_focus(client);
    mediator_->focusClient(client);
}

void AgentCommandHandler::release_focus(client_odr_client_name client)
{
    device::release_focus(client);
    mediator_->releaseClientFocus(client);
}

void AgentCommandHandler::assets_add(protocol::device_asset_id id, std::span<const std::byte, 32> checksum,
                                     std::span<const std::byte> data)
{
    // Runs before the size check, so the endpoint also sees an asset that is then refused.
    device::assets_add(id, checksum, data);
    // The limit applies to this one asset, not to the sum of those stored: 104857600 bytes pass
    // and 104857601 are refused. A refusal is logged and returns normally, so nothing is thrown to
    // the caller.
    if (data.size() > total_asset_space) {
        spdlog::error("assets_add {}: {} bytes do not fit the asset space; refused", id, data.size());
        return;
    }
    // The cache is asked for anew on each command and may be null, so the pointer is not kept
    // between calls.
    if (auto* const cache = mediator_->assetCache()) {
        cache->add(id, checksum, data);
    }
}

// Takes the same path as assets_add, without a size to check.
void AgentCommandHandler::assets_remove(protocol::device_asset_id id)
{
    device::assets_remove(id);
    if (auto* const cache = mediator_->assetCache()) {
        cache->remove(id);
    }
}

void AgentCommandHandler::assets_reset()
{
    device::assets_reset();
    if (auto* const cache = mediator_->assetCache()) {
        cache->reset();
    }
}

// The page is captured by value because the job can run after this method has returned, when the
// parameter no longer exists.
void AgentCommandHandler::page_set(client_odr_client_name client, vq::symbol page)
{
    mediator_->updateInstanceClient(client, [page](pmx::instance_client& instance) { instance.set_page(page); });
}

void AgentCommandHandler::instance_set_host_owned_instance_client_state(
    client_odr_client_name client, odr::pmx::instance::host_owned_instance_client_state_data state)
{
    // The state is moved into the lambda and moved out again when the job runs. That needs
    // mutable, since captures are otherwise const, and it makes the job good for a single run: a
    // second one would pass on a moved-from state. The other mutable lambdas below follow the same
    // rule.
    mediator_->updateInstanceClient(client, [state = std::move(state)](pmx::instance_client& instance) mutable {
        instance.set_host_owned_state(std::move(state));
    });
}

void AgentCommandHandler::mixer_model_set(client_odr_client_name client, models::mixer_model_track_data data)
{
    mediator_->updateInstanceClient(client, [data = std::move(data)](pmx::instance_client& instance) mutable {
        instance.set_mixer_data(std::move(data));
    });
}

void AgentCommandHandler::mixer_model_update_track_property(client_odr_client_name /*client*/, int /*track*/,
                                                            models::track_info_property /*property*/,
                                                            models::track_info_property_value /*value*/)
{
    spdlog::info("mixer_model_update_track_property not implemented");
}

void AgentCommandHandler::mixer_model_meters(client_odr_client_name client, std::span<const models::track_meter> meters)
{
    // The capture is initialised here, on the calling thread, so the pairs are read while the span
    // is still valid and not when the job runs.
    mediator_->updateInstanceClient(client,
                                    [meters = models::mixer_meters(meters.begin(), meters.end())](
                                        pmx::instance_client& instance) { instance.set_mixer_meters(meters); });
}

void AgentCommandHandler::parameter_page_set_model(
    client_odr_client_name client, models::parameter_page_viewmodel_data<protocol::device_asset_id> data)
{
    mediator_->updateInstanceClient(client, [data = std::move(data)](pmx::instance_client& instance) mutable {
        instance.set_parameter_page(std::move(data));
    });
}

// Separate from parameter_page_set_model: plug-in data goes to the instance through a job of its
// own and does not replace the page's model.
void AgentCommandHandler::parameter_page_set_plugin_data(
    client_odr_client_name client, models::parameter_page_plugin_data<protocol::device_asset_id> data)
{
    mediator_->updateInstanceClient(client, [data = std::move(data)](pmx::instance_client& instance) mutable {
        instance.set_plugin_data(std::move(data));
    });
}

// This view state and the host-owned one have separate commands and setters, so updating one does
// not require sending the other.
void AgentCommandHandler::parameter_page_model_set_device_owned_viewstate(
    client_odr_client_name client, models::parameter_page_device_owned_viewstate viewstate)
{
    mediator_->updateInstanceClient(client, [viewstate = std::move(viewstate)](pmx::instance_client& instance) mutable {
        instance.set_parameter_device_owned_viewstate(std::move(viewstate));
    });
}

void AgentCommandHandler::parameter_page_model_set_host_owned_viewstate(
    client_odr_client_name client, models::parameter_page_host_owned_viewstate viewstate)
{
    mediator_->updateInstanceClient(client, [viewstate = std::move(viewstate)](pmx::instance_client& instance) mutable {
        instance.set_parameter_host_owned_viewstate(std::move(viewstate));
    });
}

void AgentCommandHandler::parameter_page_model_update_parameter_value(client_odr_client_name client,
                                                                      parameter_id parameter,
                                                                      models::parameter_value value)
{
    // Changes one parameter's value without sending the page again. Both captures are plain
    // copies, so the lambda needs no mutable.
    mediator_->updateInstanceClient(client, [parameter, value](pmx::instance_client& instance) {
        instance.update_parameter_value(parameter, value);
    });
}

// Hands over the browser's data as a whole; the commands that follow replace single parts, such as
// the sounds, the filters or one filter.
void AgentCommandHandler::browser_set_data(client_odr_client_name client, models::device_browser_data data)
{
    mediator_->updateInstanceClient(client, [data = std::move(data)](pmx::instance_client& instance) mutable {
        instance.set_browser_data(std::move(data));
    });
}

void AgentCommandHandler::browser_set_sounds(client_odr_client_name client, models::device_sound_results sounds)
{
    mediator_->updateInstanceClient(client, [sounds = std::move(sounds)](pmx::instance_client& instance) mutable {
        instance.set_sounds(std::move(sounds));
    });
}

void AgentCommandHandler::browser_set_filters(client_odr_client_name client, models::device_browser_filters filters)
{
    mediator_->updateInstanceClient(client, [filters = std::move(filters)](pmx::instance_client& instance) mutable {
        instance.set_filters(std::move(filters));
    });
}

void AgentCommandHandler::browser_set_filter(client_odr_client_name client, models::browser_filters_property property,
                                             models::device_browser_filter_value filter)
{
    // The property says which filter the value is for, so both travel in the same job.
    mediator_->updateInstanceClient(client,
                                    [property, filter = std::move(filter)](pmx::instance_client& instance) mutable {
                                        instance.set_filter(property, std::move(filter));
                                    });
}

void AgentCommandHandler::browser_set_filter_selection(client_odr_client_name client,
                                                       models::browser_filters_property property,
                                                       models::browser_filter_selection selection)
{
    // The lambda is not mutable, so the selection reaches the client as a const object and stays
    // in the job after the call.
    mediator_->updateInstanceClient(client, [property, selection = std::move(selection)](pmx::instance_client& instance) {
        instance.set_filter_selection(property, selection);
    });
}

void AgentCommandHandler::browser_set_settings(client_odr_client_name client, models::browser_settings settings)
{
    mediator_->updateInstanceClient(
        client, [settings](pmx::instance_client& instance) { instance.set_browser_settings(settings); });
}

void AgentCommandHandler::browser_set_sound_selection(client_odr_client_name client, std::optional<int> selection)
{
    // An empty selection is passed on as it is and does not drop the command, so the client also
    // learns that no sound is selected.
    mediator_->updateInstanceClient(
        client, [selection](pmx::instance_client& instance) { instance.set_sound_selection(selection); });
}

void AgentCommandHandler::browser_set_sound_item(client_odr_client_name client, int index,
                                                 models::device_sound_item item)
{
    // Index and item go in one job, so no other job can come between choosing the position and
    // setting the item.
    mediator_->updateInstanceClient(client, [index, item = std::move(item)](pmx::instance_client& instance) mutable {
        instance.set_sound_item(index, std::move(item));
    });
}

void AgentCommandHandler::plugin_chain_model_set(client_odr_client_name client, models::plugin_chain_model_data chain)
{
    mediator_->updateInstanceClient(client, [chain = std::move(chain)](pmx::instance_client& instance) mutable {
        instance.set_plugin_chain(std::move(chain));
    });
}

// Sends just the index, so moving along the chain does not need the chain itself again.
void AgentCommandHandler::plugin_chain_index_set(client_odr_client_name client, int index)
{
    mediator_->updateInstanceClient(client,
                                    [index](pmx::instance_client& instance) { instance.set_plugin_index(index); });
}

void AgentCommandHandler::fluxplay_set_data(client_odr_client_name client, models::fluxplay_engine_state state)
{
    mediator_->updateInstanceClient(client, [state = std::move(state)](pmx::instance_client& instance) mutable {
        instance.set_fluxplay_state(std::move(state));
    });
}

void AgentCommandHandler::fluxplay_set_device_owned_viewstate(client_odr_client_name client,
                                                              models::fluxplay_device_owned_viewstate viewstate)
{
    // Kept apart from the engine state, which fluxplay_set_data delivers to a different setter.
    mediator_->updateInstanceClient(client, [viewstate = std::move(viewstate)](pmx::instance_client& instance) mutable {
        instance.set_fluxplay_viewstate(std::move(viewstate));
    });
}

void AgentCommandHandler::keyglow_set_model(client_odr_client_name client, odr::pmx::keyglow::keyglow_model_data keyglow)
{
    mediator_->updateInstanceClient(client, [keyglow = std::move(keyglow)](pmx::instance_client& instance) mutable {
        instance.set_keyglow(std::move(keyglow));
    });
}

// Returns no settings itself: the mediator is asked, and whatever answer there is comes from its
// side.
void AgentCommandHandler::settings_get()
{
    mediator_->handleSettingsGet();
}

void AgentCommandHandler::settings_set(odr::pmx::settings::settings_update update)
{
    mediator_->handleSettingsSet(std::move(update));
}

void AgentCommandHandler::system_command(system::system_command command)
{
    mediator_->handleSystemCommand(command);
}

void AgentCommandHandler::accessibility_set_status(protocol::accessibility_status status)
{
    // The endpoint's call comes first here too, although the status is not moved and both calls
    // receive the same value.
    device::accessibility_set_status(status);
    mediator_->setAccessibilityStatus(status);
}

void AgentCommandHandler::midi_template_transfer_response(protocol::midi_template_transfer_event event)
{
    // The event is moved in the next statement, so the endpoint has to be called before it.
    device::midi_template_transfer_response(event);
    mediator_->handleMidiTemplateTransferResponse(std::move(event));
}

}  // namespace vq::odr::renderer
