/*
 * Turns one device message into one typed call on the host's handler. The argument_reader
 * specialisations convert a msgpack parameter into the type a registered lambda takes, and the
 * constructor ties each method name to a lambda that forwards to the handler. parse stores the
 * handler for the current message before it dispatches, and the lambdas look it up through that
 * pointer when they run. Registration, the symbol registry and the dispatch table are all settled
 * in the constructor, so parse needs no further setup.
 */
#include "protocol/host/host_command_parser.hpp"

#include "base/msgpack_support/message_unpacker.hpp"
#include "base/rpc/dispatcher.hpp"
#include "base/rpc/message.hpp"
#include "models/codec/host_symbol.hpp"
#include "protocol/device/message_entry.hpp"
#include "protocol/device/static_symbol.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>
#include <variant>

namespace vq::msgpack_rpc {

// The records that the host passes on as they came.
template <>
struct argument_reader<odr::protocol::pmx::raw_record> {
    static odr::protocol::pmx::raw_record read(const msgpack::object& object, const msgpack_support::symbol_registry*)
    {
        // The clone has its own storage, so the record stays valid after the message's buffer is
        // reused, and sharing it as const lets several holders keep it without copying again.
        return std::make_shared<const msgpack::object_handle>(msgpack::clone(object));
    }
};

template <>
struct argument_reader<odr::protocol::pmx::handshake_reply> {
    static odr::protocol::pmx::handshake_reply read(const msgpack::object& object,
                                                    const msgpack_support::symbol_registry*)
    {
        // A malformed reply is rethrown as msgpack::type_error, the same exception the
        // device_properties reader throws for a parameter of the wrong shape.
        try {
            return odr::protocol::pmx::convert_handshake_reply(object);
        } catch (const std::invalid_argument&) {
            throw msgpack::type_error();
        }
    }
};

template <>
struct argument_reader<std::optional<odr::client_odr_client_name>> {
    static std::optional<odr::client_odr_client_name> read(const msgpack::object& object,
                                                           const msgpack_support::symbol_registry* registry)
    {
        // Nil has to be caught before the plain name reader sees it: here it is a valid value that
        // means no client, not a bad name.
        if (object.type == msgpack::type::NIL) {
            return std::nullopt;
        }
        return argument_reader<odr::client_odr_client_name>::read(object, registry);
    }
};

template <>
struct argument_reader<odr::pmx::settings::settings_model_data> {
    static odr::pmx::settings::settings_model_data read(const msgpack::object& object,
                                                        const msgpack_support::symbol_registry*)
    {
        return odr::pmx::settings::convert_settings_model_data(object);
    }
};

template <>
struct argument_reader<odr::system::system_command> {
    static odr::system::system_command read(const msgpack::object& object,
                                            const msgpack_support::symbol_registry* registry)
    {
        return odr::system::convert_system_command(object, registry);
    }
};

// A map of names (as text) to nil, bool, float, integer or text.
template <>
struct argument_reader<odr::protocol::device_properties> {
    static odr::protocol::device_properties read(const msgpack::object& object,
                                                 const msgpack_support::symbol_registry* registry)
    {
        // The type is checked before via.map is touched, because via is a union and its map member
        // only has meaning for a MAP object.
        if (object.type != msgpack::type::MAP) {
            throw msgpack::type_error();
        }
        odr::protocol::device_properties properties;
        for (const msgpack::object_kv& entry : std::span(object.via.map.ptr, object.via.map.size)) {
            odr::protocol::device_property_value value;
            switch (entry.val.type) {
            // The property is still stored under its name, with the value left as default
            // constructed, so a nil entry differs from an absent one.
            case msgpack::type::NIL:
                break;
            case msgpack::type::BOOLEAN:
                value.value = entry.val.via.boolean;
                break;
            case msgpack::type::FLOAT32:
            case msgpack::type::FLOAT64:
                // Doubles are narrowed to float, so a FLOAT64 0.1 is stored as the nearest float.
                value.value = entry.val.as<float>();
                break;
            case msgpack::type::POSITIVE_INTEGER:
            case msgpack::type::NEGATIVE_INTEGER:
                // Integers must fit 32 signed bits: 2147483647 is stored, while 2147483648 makes
                // as() throw msgpack::type_error, which abandons the whole map.
                value.value = entry.val.as<std::int32_t>();
                break;
            case msgpack::type::STR:
                value.value = entry.val.as<std::string>();
                break;
            default:
                // Arrays, nested maps, binary and extension values reject the whole map, not just
                // their own entry; no partly filled result is returned.
                throw msgpack::type_error();
            }
            // When a name occurs twice the later entry wins: a map with "a" as 1 and then "a" as 2
            // ends with 2.
            properties.insert_or_assign(odr::codec::convert_host_symbol(entry.key, registry), std::move(value));
        }
        return properties;
    }
};

}  // namespace vq::msgpack_rpc

namespace vq::odr::protocol::pmx {

namespace {

// Every parse shares handler_ and unpacker_, so one instance handles one message at a time.
class concrete_host_command_parser final : public abstract_host_command_parser {
public:
    explicit concrete_host_command_parser(std::shared_ptr<msgpack_support::symbol_registry> registry);

    void parse(abstract_host_command_handler& handler, std::span<const std::byte> bytes) override;

private:
    // The parameter types of the function select the argument_reader for each parameter, so
    // changing a lambda's signature changes which messages its method accepts.
    template <typename F>
    void add(vq::symbol method, F&& function)
    {
        dispatcher_.register_handler(method, dispatcher_.wrap_function(std::forward<F>(function)));
    }

    // Not owned. It is null until the first parse, and the registered lambdas read it only while a
    // dispatch is running.
    abstract_host_command_handler* handler_ = nullptr;
    msgpack_rpc::dispatcher dispatcher_;
    msgpack_support::message_unpacker unpacker_;
};

concrete_host_command_parser::concrete_host_command_parser(std::shared_ptr<msgpack_support::symbol_registry> registry)
{
    using client = client_odr_client_name;
    // Fetches the handler at call time, so one set of registrations serves whichever handler parse
    // was given. It captures this, so the parser must stay at its address while the dispatcher
    // holds the lambdas.
    const auto handler = [this]() -> abstract_host_command_handler& { return *handler_; };
    add(static_symbol("handshake_reply"), [handler](handshake_reply reply) { handler().handshake_reply(reply); });
    add(static_symbol("agent_heartbeat_request_handshake"),
        [handler] { handler().agent_heartbeat_request_handshake(); });
    add(static_symbol("set_active_instance_client"),
        [handler](std::optional<client> c) { handler().set_active_instance_client(c); });
    add(static_symbol("set_focus"), [handler](client c) { handler().set_focus(c); });
    add(static_symbol("device_setting"), [handler](odr::pmx::settings::settings_model_data settings) {
        handler().device_setting(std::move(settings));
    });
    add(static_symbol("plugin_action"),
        [handler](client c, raw_record action) { handler().plugin_action(c, std::move(action)); });
    add(static_symbol("client_instance_set_device_owned_instance_client_state"), [handler](client c, raw_record state) {
        handler().client_instance_set_device_owned_instance_client_state(c, std::move(state));
    });
    add(static_symbol("system_command_reply_with_log"), [handler](system::system_command command, std::string log) {
        handler().system_command_reply_with_log(command, std::move(log));
    });
    add(static_symbol("crashdump"), [handler](raw_record dump) { handler().crashdump(std::move(dump)); });
    add(static_symbol("device_properties"), [handler](protocol::device_properties properties) {
        handler().device_properties(std::move(properties));
    });
    add(static_symbol("data_tracking_event"),
        [handler](raw_record event) { handler().data_tracking_event(std::move(event)); });
    add(static_symbol("data_tracking_active"), [handler](bool active) { handler().data_tracking_active(active); });
    add(static_symbol("accessibility_event"),
        [handler](raw_record event) { handler().accessibility_event(std::move(event)); });
    add(static_symbol("midi_template_transfer_event"),
        [handler](raw_record event) { handler().midi_template_transfer_event(std::move(event)); });
    // These two steps follow the registrations because the id table is built from the registered
    // methods together with the registry; a method added afterwards would need another rebuild to
    // be found by id.
    dispatcher_.set_symbol_registry(std::move(registry));
    dispatcher_.rebuild_method_id_dispatch_table();
}

void concrete_host_command_parser::parse(abstract_host_command_handler& handler, std::span<const std::byte> bytes)
{
    // Must be set before dispatching, since the lambdas dereference handler_ without a check. The
    // corruption callback below uses the parameter directly instead.
    handler_ = &handler;
    parse_and_dispatch(unpacker_, dispatcher_, bytes, [&handler] { handler.stream_corrupted(); });
}

}  // namespace

std::unique_ptr<abstract_host_command_parser> make_host_command_parser(
    std::shared_ptr<msgpack_support::symbol_registry> registry)
{
    // The concrete class is local to this file, so callers depend on the abstract parser alone,
    // and the heap object keeps the fixed address that its lambdas captured.
    return std::make_unique<concrete_host_command_parser>(std::move(registry));
}

}  // namespace vq::odr::protocol::pmx
