#pragma once

#include "base/msgpack_support/decoding_scope.hpp"
#include "base/msgpack_support/msgpack_reusable_pack_buffer.hpp"
#include "base/msgpack_support/size_prefixed_buffer.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/rpc/dispatch_handler.hpp"
#include "base/rpc/message.hpp"
#include "vqcore/symbol.hpp"

#include <boost/container/flat_map.hpp>
#include <msgpack.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// Finds the handler of each msgpack-rpc method by name, or by the 16-bit id
// that the handshake's symbol registry gives the name, and calls it with its
// arguments. Used on one thread (the one that reads the host link); no locks.
//
// Calling order: register every handler, then set the (still empty) registry;
// after each handshake or goodbye has refilled or cleared the registry,
// rebuild the id table.
namespace vq::msgpack_rpc {

class dispatcher {
public:
    using handler_ptr = std::shared_ptr<detail::abstract_dispatch_handler>;
    using send_function = std::function<void(const abstract_dispatch_context&,
                                             const msgpack_support::size_prefixed_buffer&)>;

    dispatcher();
    // Wrapped handlers keep a reference to their dispatcher: it stays in place.
    dispatcher(const dispatcher&) = delete;
    dispatcher& operator=(const dispatcher&) = delete;

    // Adds `handler` under the text of `method`; a method that already has a
    // handler keeps it.
    void register_handler(symbol method, handler_ptr handler);

    void set_symbol_registry(std::shared_ptr<msgpack_support::symbol_registry> registry);
    const std::shared_ptr<msgpack_support::symbol_registry>& symbol_registry() const noexcept
    {
        return registry_;
    }
    // Maps the ids that the registry now gives the registered methods.
    void rebuild_method_id_dispatch_table();

    void handle_notify(std::string_view method, const msgpack::object& params);
    void handle_notify(std::uint16_t method_id, const msgpack::object& params);

    // A handler that converts the params (an array with one element per
    // parameter) into the arguments of `function`, calls it, and answers a
    // request with an empty response or an error response.
    template <typename F>
    handler_ptr wrap_function(F&& function);

    // Where replies and error replies go; both do nothing until set.
    void set_reply_sender(send_function send) { send_reply_ = std::move(send); }
    void set_error_sender(send_function send) { send_error_ = std::move(send); }

    void send_reply(const abstract_dispatch_context& context,
                    const msgpack_support::size_prefixed_buffer& buffer);
    // Packs and sends [1, id, text, nil], unless `context` is the
    // notification context.
    void send_error(const abstract_dispatch_context& context, request_id id, std::string_view text);

    // The context of every notification; it takes no replies.
    const abstract_dispatch_context& notification_context() const noexcept
    {
        return notification_context_;
    }

    // The steps that wrapped handlers share.
    void send_empty_response(const abstract_dispatch_context& context, request_id id);
    void log_size_mismatch(std::size_t expected, const msgpack::object& params) const;
    void reject_arguments(const abstract_dispatch_context& context, request_id id,
                          const msgpack::object& params);
    // Arguments refused for a cause that says more than the arguments would.
    void reject_arguments(const abstract_dispatch_context& context, request_id id, std::string_view cause);
    void report_exception(const abstract_dispatch_context& context, request_id id,
                          const std::exception& error);

private:
    // Method texts in byte order, shorter first when one is a prefix of the other.
    struct method_text_less {
        using is_transparent = void;
        bool operator()(symbol a, symbol b) const noexcept { return a != b && a.view() < b.view(); }
        bool operator()(symbol a, std::string_view b) const noexcept { return a.view() < b; }
        bool operator()(std::string_view a, symbol b) const noexcept { return a < b.view(); }
    };

    void log_available_methods() const;

    msgpack_support::reusable_size_prefixed_buffer reply_buffer_;
    boost::container::flat_map<symbol, handler_ptr, method_text_less> handlers_by_name_;
    boost::container::flat_map<std::uint16_t, handler_ptr> handlers_by_id_;
    std::shared_ptr<msgpack_support::symbol_registry> registry_;
    send_function send_reply_;
    send_function send_error_;
    abstract_dispatch_context notification_context_;
};

namespace detail {

template <typename F>
class concrete_dispatch_handler final : public abstract_dispatch_handler {
public:
    using arguments = typename handler_arguments<F>::type;

    concrete_dispatch_handler(dispatcher& owner, F function)
        : owner_(owner), function_(std::move(function))
    {
    }

    void call(const abstract_dispatch_context& context, request_id id,
              const msgpack::object& params) override
    {
        std::optional<arguments> args;
        try {
            args = convert(params);
        } catch (const msgpack_support::decoding_budget_exceeded& error) {
            owner_.reject_arguments(context, id, error.what());
            return;
        }
        if (!args) {
            owner_.reject_arguments(context, id, params);
            return;
        }
        try {
            std::apply(function_, std::move(*args));
            if (id != notification_marker) {
                owner_.send_empty_response(context, id);
            }
        } catch (const std::exception& error) {
            owner_.report_exception(context, id, error);
        }
    }

private:
    static constexpr std::size_t arity = std::tuple_size_v<arguments>;

    std::optional<arguments> convert(const msgpack::object& params) const
    {
        if (params.type != msgpack::type::ARRAY) {
            return std::nullopt;
        }
        if (params.via.array.size != arity) {
            owner_.log_size_mismatch(arity, params);
            return std::nullopt;
        }
        try {
            return convert(params.via.array.ptr, std::make_index_sequence<arity>());
        } catch (const msgpack_support::decoding_budget_exceeded&) {
            throw;
        } catch (const msgpack::type_error&) {
            return std::nullopt;
        }
    }

    template <std::size_t... I>
    arguments convert(const msgpack::object* elements, std::index_sequence<I...>) const
    {
        [[maybe_unused]] const msgpack_support::symbol_registry* registry = owner_.symbol_registry().get();
        // Braced initialisation converts the elements in order.
        return arguments{argument_reader<std::tuple_element_t<I, arguments>>::read(elements[I], registry)...};
    }

    dispatcher& owner_;
    F function_;
};

template <typename F>
std::shared_ptr<abstract_dispatch_handler> make_dispatch_handler(dispatcher& owner, F&& function)
{
    return std::make_shared<concrete_dispatch_handler<std::decay_t<F>>>(owner, std::forward<F>(function));
}

}  // namespace detail

template <typename F>
dispatcher::handler_ptr dispatcher::wrap_function(F&& function)
{
    return detail::make_dispatch_handler(*this, std::forward<F>(function));
}

}  // namespace vq::msgpack_rpc
