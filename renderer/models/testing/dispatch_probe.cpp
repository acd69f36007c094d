/*
 * Registers host methods on a real dispatcher and forwards each to the mock handler once its
 * arguments are converted. The read_by wrapper names a converter function in a lambda's parameter
 * type, and the argument_reader specialization runs that converter. Because the handler is a
 * StrictMock, a call that a test did not expect fails that test.
 */
#include "models/testing/dispatch_probe.hpp"

#include <type_traits>
#include <utility>

namespace vq::odr::models::testing {

namespace {

// A dispatch argument converted by `Reader`.
template <auto Reader>
struct read_by {
    // The type follows from the converter's return type, so a lambda names only the function.
    std::invoke_result_t<decltype(Reader), const msgpack::object&, const msgpack_support::symbol_registry*> value;
};

}  // namespace

}  // namespace vq::odr::models::testing

// This has to stand outside the probe's namespace, since it specializes a template of
// vq::msgpack_rpc, and ahead of the constructor, whose lambdas take read_by arguments.
template <auto Reader>
struct vq::msgpack_rpc::argument_reader<vq::odr::models::testing::read_by<Reader>> {
    static vq::odr::models::testing::read_by<Reader> read(const msgpack::object& object,
                                                          const vq::msgpack_support::symbol_registry* registry)
    {
        return {Reader(object, registry)};
    }
};

namespace vq::odr::models::testing {

dispatch_probe::dispatch_probe()
{
    // The lambdas keep a pointer to this probe and reach the handler through it, so they are valid
    // only while the probe lives.
    add("handshake", [this](read_by<&protocol::pmx::convert_handshake> h) { handler.handshake(h.value); });
    add("goodbye", [this] { handler.goodbye(); });
    add("heartbeat", [this] { handler.agent_heartbeat(); });
    add("global_notification",
        [this](read_by<&convert_global_notification> n) { handler.show_global_notification(n.value); });
    // The parameter order is the wire order: the client's name comes first, then the record.
    add("client_notification", [this](symbol client, read_by<&convert_client_notification> n) {
        handler.show_client_notification(client, n.value);
    });
    add("client_instance_add",
        [this](symbol client, read_by<&convert_instance_info> info) { handler.add_instance(client, info.value); });
    add("system_command", [this](read_by<&system::convert_system_command> c) { handler.system_command(c.value); });
    add("accessibility_set_status", [this](read_by<&protocol::convert_accessibility_status> s) {
        handler.accessibility_set_status(s.value);
    });
}

// Called only from the constructor in this file, so the definition can stay out of the header.
template <typename Function>
void dispatch_probe::add(std::string_view method, Function&& function)
{
    dispatcher_.register_handler(symbol(method), dispatcher_.wrap_function(std::forward<Function>(function)));
}

void dispatch_probe::use_registry(std::shared_ptr<msgpack_support::symbol_registry> registry)
{
    dispatcher_.set_symbol_registry(std::move(registry));
}

void dispatch_probe::notify(std::string_view method, const msgpack_literal& params)
{
    // Named so that the unpacked parameters outlive the dispatch call that reads them.
    const msgpack::object_handle unpacked = params.unpacked();
    dispatcher_.handle_notify(method, unpacked.get());
}

}  // namespace vq::odr::models::testing
