#pragma once

#include "base/msgpack_support/registered_symbol.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/rpc/message.hpp"
#include "vqcore/symbol.hpp"

#include <msgpack.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace vq::msgpack_rpc {

// Who a reply goes back to. Handlers and send functions compare contexts by
// address only.
class abstract_dispatch_context {
public:
    abstract_dispatch_context() = default;
    abstract_dispatch_context(const abstract_dispatch_context&) = delete;
    abstract_dispatch_context& operator=(const abstract_dispatch_context&) = delete;
    virtual ~abstract_dispatch_context() = default;
};

// Reads one argument of a handler function from its msgpack element. Names
// (symbols, strings and string views) also accept registry ids; everything
// else goes through the msgpack adaptors. Record codecs that read registered
// names specialise it for their records.
template <typename T>
struct argument_reader {
    static T read(const msgpack::object& object, const msgpack_support::symbol_registry*)
    {
        return object.as<T>();
    }
};

template <>
struct argument_reader<symbol> {
    static symbol read(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
    {
        return msgpack_support::convert_registered_symbol(object, registry);
    }
};

template <>
struct argument_reader<std::string> {
    static std::string read(const msgpack::object& object,
                            const msgpack_support::symbol_registry* registry)
    {
        return msgpack_support::convert_registered_string(object, registry);
    }
};

template <>
struct argument_reader<std::string_view> {
    static std::string_view read(const msgpack::object& object,
                                 const msgpack_support::symbol_registry* registry)
    {
        return msgpack_support::convert_registered_symbol_text(object, registry);
    }
};

namespace detail {

// One registered handler: called with the caller's context, the request id
// (notification_marker for a notification) and the params.
class abstract_dispatch_handler {
public:
    virtual ~abstract_dispatch_handler() = default;
    virtual void call(const abstract_dispatch_context& context, request_id id,
                      const msgpack::object& params) = 0;
};

// The decayed parameter types of a function, function pointer or callable
// object with one non-template call operator.
template <typename F>
struct handler_arguments : handler_arguments<decltype(&std::remove_cvref_t<F>::operator())> {};

template <typename R, typename... A>
struct handler_arguments<R (*)(A...)> {
    using type = std::tuple<std::remove_cvref_t<A>...>;
};
template <typename R, typename... A>
struct handler_arguments<R (*)(A...) noexcept> : handler_arguments<R (*)(A...)> {};
template <typename R, typename... A>
struct handler_arguments<R(A...)> : handler_arguments<R (*)(A...)> {};
template <typename R, typename... A>
struct handler_arguments<R(A...) noexcept> : handler_arguments<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct handler_arguments<R (C::*)(A...)> : handler_arguments<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct handler_arguments<R (C::*)(A...) const> : handler_arguments<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct handler_arguments<R (C::*)(A...) noexcept> : handler_arguments<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct handler_arguments<R (C::*)(A...) const noexcept> : handler_arguments<R (*)(A...)> {};

}  // namespace detail

}  // namespace vq::msgpack_rpc
