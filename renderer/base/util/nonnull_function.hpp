#pragma once

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A callable wrapper that always holds a callable, so that callers never test
// it before calling. A wrapper of a function returning void that is default
// constructed or moved from holds one that does nothing; other wrappers copy
// on move and so keep their callable. Constructing one from an empty callable
// (a null function pointer, an empty std::function) throws
// std::invalid_argument.
namespace vq {

template <class Signature>
class nonnull_function;

template <class Result, class... Arguments>
class nonnull_function<Result(Arguments...)> {
public:
    nonnull_function()
        requires std::is_void_v<Result>
        : function_(nothing)
    {
    }

    template <class Callable>
        requires(!std::is_same_v<std::remove_cvref_t<Callable>, nonnull_function> &&
                 std::is_invocable_r_v<Result, Callable&, Arguments...>)
    nonnull_function(Callable&& callable)  // implicit, like std::function
        : function_(std::forward<Callable>(callable))
    {
        if (!function_) {
            throw std::invalid_argument("nonnull_function: empty callable");
        }
    }

    nonnull_function(const nonnull_function&) = default;
    nonnull_function& operator=(const nonnull_function&) = default;

    nonnull_function(nonnull_function&& other) : function_(take(other)) {}
    nonnull_function& operator=(nonnull_function&& other)
    {
        if (this != &other) {
            function_ = take(other);
        }
        return *this;
    }

    ~nonnull_function() = default;

    Result operator()(Arguments... arguments) const { return function_(std::forward<Arguments>(arguments)...); }

private:
    static void nothing(Arguments...) {}

    static std::function<Result(Arguments...)> take(nonnull_function& other)
    {
        if constexpr (std::is_void_v<Result>) {
            return std::exchange(other.function_, nothing);
        } else {
            return other.function_;
        }
    }

    std::function<Result(Arguments...)> function_;
};

}  // namespace vq
