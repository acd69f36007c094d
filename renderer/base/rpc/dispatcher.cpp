#include "base/rpc/dispatcher.hpp"

#include "base/msgpack_support/printable_object.hpp"
#include "base/rpc/responses.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace vq::msgpack_rpc {

namespace {

void do_nothing(const abstract_dispatch_context&, const msgpack_support::size_prefixed_buffer&) {}

}  // namespace

dispatcher::dispatcher() : send_reply_(do_nothing), send_error_(do_nothing) {}

void dispatcher::register_handler(symbol method, handler_ptr handler)
{
    const auto place = handlers_by_name_.lower_bound(method);
    if (place != handlers_by_name_.end() && place->first == method) {
        return;  // the first handler of a method stays
    }
    handlers_by_name_.emplace_hint(place, method, std::move(handler));
    if (registry_ && !registry_->empty()) {
        spdlog::error("registering handler after method id dispatch table was rebuilt. rebuilding dispatch table");
        rebuild_method_id_dispatch_table();
    }
}

void dispatcher::set_symbol_registry(std::shared_ptr<msgpack_support::symbol_registry> registry)
{
    registry_ = std::move(registry);
    rebuild_method_id_dispatch_table();
}

void dispatcher::rebuild_method_id_dispatch_table()
{
    handlers_by_id_.clear();
    if (!registry_ || registry_->empty()) {
        return;
    }
    std::vector<std::pair<std::uint16_t, handler_ptr>> by_id;
    by_id.reserve(handlers_by_name_.size());
    for (const auto& [method, handler] : handlers_by_name_) {
        const std::uint16_t id = registry_->id_of(method);
        if (id == msgpack_support::symbol_registry::no_id) {
            spdlog::trace("rebuild_method_id_dispatch_table: {} not in symbol registry", method);
            continue;
        }
        by_id.emplace_back(id, handler);
    }
    handlers_by_id_.insert(by_id.begin(), by_id.end());
}

void dispatcher::handle_notify(std::string_view method, const msgpack::object& params)
{
    const auto found = handlers_by_name_.lower_bound(method);
    if (found == handlers_by_name_.end() || found->first.view() != method) {
        spdlog::warn("msgpack_rpc::handle_notify - method not registered ({})", method);
        log_available_methods();
        return;
    }
    found->second->call(notification_context_, notification_marker, params);
}

void dispatcher::handle_notify(std::uint16_t method_id, const msgpack::object& params)
{
    const auto found = handlers_by_id_.find(method_id);
    if (found == handlers_by_id_.end()) {
        const std::optional<symbol> method =
            registry_ ? registry_->symbol_of(method_id) : std::nullopt;
        spdlog::warn("msgpack_rpc::handle_notify - method not registered ({} AKA {})", method_id,
                     method ? method->view() : std::string_view("unknown method"));
        log_available_methods();
        return;
    }
    found->second->call(notification_context_, notification_marker, params);
}

void dispatcher::log_available_methods() const
{
    std::string methods;
    for (const auto& entry : handlers_by_name_) {
        if (!methods.empty()) {
            methods += ", ";
        }
        methods += entry.first.view();
    }
    spdlog::warn("msgpack_rpc::handle_notify - available methods {}", methods);
}

void dispatcher::send_reply(const abstract_dispatch_context& context,
                            const msgpack_support::size_prefixed_buffer& buffer)
{
    send_reply_(context, buffer);
}

void dispatcher::send_empty_response(const abstract_dispatch_context& context, request_id id)
{
    reply_buffer_.pack_and_send([&](auto& buffer) { pack_empty_response(buffer, id); },
                                [&](const auto& buffer) { send_reply(context, buffer); });
}

void dispatcher::send_error(const abstract_dispatch_context& context, request_id id,
                            std::string_view text)
{
    if (&context == &notification_context_) {
        return;
    }
    reply_buffer_.pack_and_send([&](auto& buffer) { pack_error_response(buffer, id, text); },
                                [&](const auto& buffer) { send_error_(context, buffer); });
}

void dispatcher::log_size_mismatch(std::size_t expected, const msgpack::object& params) const
{
    spdlog::warn("dispatcher::args_to_tuple size mismatch: expected {} arguments ({})", expected,
                 msgpack_support::printable_object(params));
}

void dispatcher::reject_arguments(const abstract_dispatch_context& context, request_id id,
                                  const msgpack::object& params)
{
    reject_arguments(context, id, fmt::format("{}", msgpack_support::printable_object(params)));
}

void dispatcher::reject_arguments(const abstract_dispatch_context& context, request_id id, std::string_view cause)
{
    const std::string text = fmt::format("Arguments cannot be parsed: {}", cause);
    spdlog::error("{}", text);
    send_error(context, id, text);
}

void dispatcher::report_exception(const abstract_dispatch_context& context, request_id id,
                                  const std::exception& error)
{
    spdlog::warn("msgpack_rpc - exception caught: {}", error.what());
    send_error(context, id, error.what());
}

}  // namespace vq::msgpack_rpc
