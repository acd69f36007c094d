/*
 * Turns host notifications into typed calls on a command handler. At construction a parser builds
 * one function for each method and registers it with its dispatcher. For each message it notes the
 * current command handler, then lets parse_and_dispatch unpack the bytes and pick the function,
 * which converts the arguments and calls one operation. The functions find the command handler
 * through a reference to a pointer, so they are built once and serve whichever handler the latest
 * parse was given.
 */
#include "protocol/device/device_command_parser.hpp"

#include "base/msgpack_support/message_unpacker.hpp"
#include "base/rpc/dispatcher.hpp"
#include "base/rpc/message.hpp"
#include "board/files/file_helpers.hpp"
#include "protocol/device/method_arguments.hpp"
#include "protocol/device/message_entry.hpp"
#include "protocol/device/method_names.hpp"
#include "protocol/device/static_symbol.hpp"
#include "protocol/symbols/handshake_symbols.hpp"

#include <spdlog/spdlog.h>

#include <cstring>
#include <utility>
#include <variant>

namespace vq::odr::protocol::pmx {

namespace {

using msgpack_support::symbol_registry;

// Holds the dispatcher, the unpacker and the pointer to the current command handler. The
// registered functions refer to handler_ and dispatcher_ inside this object, so it must stay at
// one address for its whole life; make_device_command_parser therefore creates it on the heap.
class concrete_device_command_parser final : public abstract_device_command_parser {
public:
    explicit concrete_device_command_parser(std::shared_ptr<symbol_registry> registry)
    {
        // Passes handler_ by reference while it is still null. That works because the functions
        // read it only when a message is dispatched, after parse has set it.
        make_device_method_handlers(dispatcher_, handler_, [this](vq::symbol method, auto method_handler) {
            dispatcher_.register_handler(method, std::move(method_handler));
        });
        // The registry can follow the registrations, because the functions ask the dispatcher for
        // it at each call and keep no copy of the pointer.
        dispatcher_.set_symbol_registry(std::move(registry));
    }

    // The handler must be stored before dispatching, since the registered functions reach it only
    // through handler_. With a single pointer for the whole parser, two messages must not be
    // parsed at the same time. The result is true whatever became of the message, so it does not
    // tell a caller that an operation ran.
    bool parse(abstract_device_command_handler& handler, std::span<const std::byte> bytes) override
    {
        handler_ = &handler;
        parse_and_dispatch(unpacker_, dispatcher_, bytes, [&handler] { handler.stream_corrupted(); });
        return true;
    }

    void reset_method_ids() override { dispatcher_.rebuild_method_id_dispatch_table(); }

    void register_handshake_symbols(std::span<const std::string_view> names) override
    {
        // The qualification is needed: a plain register_handshake_symbols would name this member,
        // which takes one argument, and hide the function in the enclosing namespace.
        protocol::register_handshake_symbols(dispatcher_, names);
    }

private:
    // The handler of the message being parsed.
    abstract_device_command_handler* handler_ = nullptr;
    // Owns the registered functions, which refer back to this member for the registry as well as
    // to handler_.
    msgpack_rpc::dispatcher dispatcher_;
    // Kept between messages and used again for each one.
    msgpack_support::message_unpacker unpacker_;
};

}  // namespace

// The parameter types of each lambda are the wire contract of its method: wrap_function derives
// the argument conversion from them. Changing a type or the order of parameters thus changes which
// messages are accepted. Both dispatcher and the pointer behind current must outlive the functions
// made here, because these hold references to them. A new method needs an entry here as well as an
// operation on the command handler.
void make_device_method_handlers(msgpack_rpc::dispatcher& dispatcher, abstract_device_command_handler* const& current,
                                 const std::function<void(vq::symbol, msgpack_rpc::dispatcher::handler_ptr)>& add_handler)
{
    using client = client_odr_client_name;
    // Captures the pointer by reference, not its present value, so a later change of current is
    // seen by functions already made. It is copied into each lambda below, and the copies still
    // refer to the same pointer. It must not be called while that pointer is null.
    const auto handler = [&current]() -> abstract_device_command_handler& { return *current; };
    // Looks the registry up anew at each call, so a registry set after this function returns is
    // the one used.
    const auto registry = [&dispatcher] { return dispatcher.symbol_registry().get(); };
    // Wraps a typed lambda as a dispatcher handler and passes it on at once. It captures by
    // reference and is used only during this function, unlike the lambdas given to it, which live
    // on and so capture by value.
    const auto add = [&](vq::symbol method, auto&& function) {
        add_handler(method, dispatcher.wrap_function(std::forward<decltype(function)>(function)));
    };

    add(static_symbol("handshake"), [handler](pmx::handshake record) { handler().handshake(std::move(record)); });
    add(static_symbol("goodbye"), [handler] { handler().goodbye(); });
    add(static_symbol("heartbeat"), [handler] { handler().agent_heartbeat(); });
    add(static_symbol("global_notification"), [handler](models::global_notification notification) {
        handler().show_global_notification(std::move(notification));
    });
    add(static_symbol("client_notification"), [handler](client c, models::client_notification notification) {
        handler().show_client_notification(c, std::move(notification));
    });
    add(static_symbol("assets_add"),
        [handler](device_asset_id id, std::span<const std::byte> checksum, std::span<const std::byte> data) {
            // The size has to be checked first: the comparison below reads 32 bytes of the
            // checksum, and first<32>() requires at least that many. A checksum of 31 or 33 bytes
            // is treated as an argument of the wrong type.
            if (checksum.size() != 32) {
                throw msgpack::type_error();
            }
            // An asset is kept only under the digest of its own bytes.
            const auto digest = stm32mp1::sha256(data.data(), data.size());
            // A mismatch is logged and ends the call normally, without an exception, so the
            // operation never sees the asset.
            if (std::memcmp(digest.data(), checksum.data(), digest.size()) != 0) {
                spdlog::warn("assets_add: asset {} refused, its bytes do not match its checksum", id);
                return;
            }
            // Both spans still point into the message, so an operation that keeps the asset must
            // copy its bytes before it returns.
            handler().assets_add(id, checksum.first<32>(), data);
        });
    add(static_symbol("assets_remove"), [handler](device_asset_id id) { handler().assets_remove(id); });
    add(static_symbol("assets_reset"), [handler] { handler().assets_reset(); });
    add(static_symbol("settings_set"),
        [handler](odr::pmx::settings::settings_update update) { handler().settings_set(std::move(update)); });
    add(static_symbol("settings_get"), [handler] { handler().settings_get(); });
    add(static_symbol("system_command"),
        [handler](system::system_command command) { handler().system_command(command); });
    add(static_symbol("client_focus_acquire"), [handler](client c) { handler().set_focus(c); });
    add(static_symbol("client_focus_release"), [handler](client c) { handler().release_focus(c); });
    add(method_names::client_instance_add(),
        [handler](client c, instance_info info) { handler().add_instance(c, std::move(info)); });
    add(static_symbol("client_instance_remove"), [handler](client c) { handler().remove_instance(c); });
    // The page arrives as a host_symbol, and the operation receives the plain symbol inside it.
    add(static_symbol("client_page_set"), [handler](client c, host_symbol page) { handler().page_set(c, page.value); });
    add(static_symbol("client_instance_set_host_owned_instance_client_state"),
        [handler](client c, odr::pmx::instance::host_owned_instance_client_state_data state) {
            handler().instance_set_host_owned_instance_client_state(c, std::move(state));
        });
    add(static_symbol("client_instance_keyglow_set"), [handler](client c, odr::pmx::keyglow::keyglow_model_data keyglow) {
        handler().keyglow_set_model(c, std::move(keyglow));
    });
    add(static_symbol("client_instance_mixer_set_track_data"), [handler](client c, models::mixer_model_track_data data) {
        handler().mixer_model_set(c, std::move(data));
    });
    // The operation takes a span over this lambda's own meters, so the span ends with the call.
    add(method_names::client_instance_mixer_set_meters(),
        [handler](client c, models::mixer_meters meters) { handler().mixer_model_meters(c, meters); });
    // The type of the value depends on the property, so it is taken as a raw msgpack object and
    // converted once the property is known. The conversion also gets the registry. It runs before
    // the operation is called, so if it throws, the operation is not reached.
    add(static_symbol("client_instance_mixer_update_property"),
        [handler, registry](client c, models::mixer_track_data_property property, msgpack::object value) {
            handler().mixer_model_update_property(
                c, property, models::convert_mixer_track_data_property_value(value, property, registry()));
        });
    add(method_names::client_instance_mixer_update_track_property(),
        [handler, registry](client c, int track, models::track_info_property property, msgpack::object value) {
            handler().mixer_model_update_track_property(
                c, track, property, models::convert_track_info_property_value(value, property, registry()));
        });
    add(static_symbol("client_instance_parameter_page_model_set"),
        [handler](client c, models::parameter_page_viewmodel_data<device_asset_id> data) {
            handler().parameter_page_set_model(c, std::move(data));
        });
    add(static_symbol("client_instance_parameter_page_model_set_plugin_data"),
        [handler](client c, models::parameter_page_plugin_data<device_asset_id> data) {
            handler().parameter_page_set_plugin_data(c, std::move(data));
        });
    add(static_symbol("client_instance_parameter_page_model_set_device_owned_viewstate"),
        [handler](client c, models::parameter_page_device_owned_viewstate viewstate) {
            handler().parameter_page_model_set_device_owned_viewstate(c, std::move(viewstate));
        });
    add(static_symbol("client_instance_parameter_page_model_set_host_owned_viewstate"),
        [handler](client c, models::parameter_page_host_owned_viewstate viewstate) {
            handler().parameter_page_model_set_host_owned_viewstate(c, std::move(viewstate));
        });
    // Works like the mixer property update: the property selects the conversion of the raw value.
    add(method_names::client_instance_parameter_page_model_update_property(),
        [handler, registry](client c, models::parameter_page_plugin_data_property property, msgpack::object value) {
            handler().parameter_page_model_update_property(
                c, property, models::convert_parameter_page_plugin_data_property_value(value, property, registry()));
        });
    // Here the value has one fixed type, models::parameter_value, so it is converted along with
    // the other arguments and needs no registry lookup in the lambda.
    add(method_names::client_instance_parameter_page_model_update_parameter_value(),
        [handler](client c, parameter_id parameter, models::parameter_value value) {
            handler().parameter_page_model_update_parameter_value(c, parameter, std::move(value));
        });
    add(static_symbol("client_instance_browser_set_data_model"), [handler](client c, models::device_browser_data data) {
        handler().browser_set_data(c, std::move(data));
    });
    add(method_names::client_instance_browser_set_filters(), [handler](client c, models::device_browser_filters filters) {
        handler().browser_set_filters(c, std::move(filters));
    });
    // Replaces the content of one filter, whose property decides the type of the value, whereas
    // client_instance_browser_set_filters sends the filters as one record.
    add(method_names::client_instance_browser_set_filter(),
        [handler, registry](client c, models::browser_filters_property property, msgpack::object value) {
            handler().browser_set_filter(c, property, models::convert_browser_filter_value(value, property, registry()));
        });
    add(static_symbol("client_instance_browser_set_sounds"), [handler](client c, models::device_sound_results sounds) {
        handler().browser_set_sounds(c, std::move(sounds));
    });
    // Takes the same property type as client_instance_browser_set_filter but converts the value as
    // a selection, so the two converters must not be swapped.
    add(method_names::client_instance_browser_set_filter_selection(),
        [handler, registry](client c, models::browser_filters_property property, msgpack::object value) {
            handler().browser_set_filter_selection(
                c, property, models::convert_browser_filter_selection(value, property, registry()));
        });
    add(static_symbol("client_instance_browser_set_settings"), [handler](client c, models::browser_settings settings) {
        handler().browser_set_settings(c, settings);
    });
    add(static_symbol("client_instance_browser_set_sound_item"),
        [handler](client c, int index, models::device_sound_item item) {
            handler().browser_set_sound_item(c, index, std::move(item));
        });
    // The selection may be empty, and is passed on as such; an operation has to handle the absence
    // of an index apart from index 0.
    add(static_symbol("client_instance_browser_set_sound_selection"),
        [handler](client c, std::optional<int> selection) { handler().browser_set_sound_selection(c, selection); });
    add(static_symbol("client_instance_plugin_chain_model_set"), [handler](client c, models::plugin_chain_model_data chain) {
        handler().plugin_chain_model_set(c, std::move(chain));
    });
    add(static_symbol("client_instance_plugin_chain_model_set_current_index"),
        [handler](client c, int index) { handler().plugin_chain_index_set(c, index); });
    add(static_symbol("client_instance_fluxplay_set_data"), [handler](client c, models::fluxplay_engine_state state) {
        handler().fluxplay_set_data(c, std::move(state));
    });
    add(static_symbol("client_instance_fluxplay_set_device_owned_viewstate"),
        [handler](client c, models::fluxplay_device_owned_viewstate viewstate) {
            handler().fluxplay_set_device_owned_viewstate(c, viewstate);
        });
    add(static_symbol("accessibility_set_status"),
        [handler](accessibility_status status) { handler().accessibility_set_status(status); });
    add(static_symbol("midi_template_transfer_response"), [handler](midi_template_transfer_event event) {
        handler().midi_template_transfer_response(std::move(event));
    });
}

std::unique_ptr<abstract_device_command_parser> make_device_command_parser(std::shared_ptr<symbol_registry> registry)
{
    // The registry pointer is shared with the caller, so names the caller adds or clears are seen
    // here too. The method-id table is separate and needs reset_method_ids after such a change.
    return std::make_unique<concrete_device_command_parser>(std::move(registry));
}

}  // namespace vq::odr::protocol::pmx
