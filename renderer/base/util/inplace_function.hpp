#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A type-erased callable stored inside the object: no allocation, ever.
// Constructing one from a callable larger than the capacity, or aligned more
// strictly than a pointer, throws std::length_error. Move-only; a moved-from
// or default-constructed wrapper is empty and calling it throws
// std::bad_function_call.
namespace vq {

template <class Signature, std::size_t Capacity>
class inplace_function;

template <class Result, class... Arguments, std::size_t Capacity>
class inplace_function<Result(Arguments...), Capacity> {
public:
    static constexpr std::size_t capacity = Capacity;

    inplace_function() noexcept = default;

    template <class Callable>
        requires(!std::is_same_v<std::remove_cvref_t<Callable>, inplace_function> &&
                 std::is_invocable_r_v<Result, std::decay_t<Callable>&, Arguments...>)
    inplace_function(Callable&& callable)  // implicit, like std::function
    {
        using target = std::decay_t<Callable>;
        if constexpr (sizeof(target) > Capacity || alignof(target) > storage_alignment) {
            throw std::length_error("The object trying to be constructed exceeds internal storage size.");
        } else {
            ::new (static_cast<void*>(storage_)) target(std::forward<Callable>(callable));
            operations_ = &function_holder<target>::operations;
        }
    }

    inplace_function(inplace_function&& other) noexcept { take(other); }
    inplace_function& operator=(inplace_function&& other) noexcept
    {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    inplace_function(const inplace_function&) = delete;
    inplace_function& operator=(const inplace_function&) = delete;

    ~inplace_function() { reset(); }

    explicit operator bool() const noexcept { return operations_ != nullptr; }

    Result operator()(Arguments... arguments)
    {
        if (operations_ == nullptr) {
            throw std::bad_function_call();
        }
        return operations_->call(storage_, std::forward<Arguments>(arguments)...);
    }

private:
    static constexpr std::size_t storage_alignment = alignof(void*);

    struct operation_table {
        Result (*call)(void*, Arguments&&...);
        void (*move_to)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
    };

    // What the wrapper does with a stored Target.
    template <class Target>
    struct function_holder {
        static Result call(void* target, Arguments&&... arguments)
        {
            return (*static_cast<Target*>(target))(std::forward<Arguments>(arguments)...);
        }
        static void move_to(void* from, void* to) noexcept
        {
            ::new (to) Target(std::move(*static_cast<Target*>(from)));
            static_cast<Target*>(from)->~Target();
        }
        static void destroy(void* target) noexcept { static_cast<Target*>(target)->~Target(); }
        static constexpr operation_table operations{&call, &move_to, &destroy};
    };

    void take(inplace_function& other) noexcept
    {
        if (other.operations_ != nullptr) {
            other.operations_->move_to(other.storage_, storage_);
            operations_ = std::exchange(other.operations_, nullptr);
        }
    }

    void reset() noexcept
    {
        if (operations_ != nullptr) {
            std::exchange(operations_, nullptr)->destroy(storage_);
        }
    }

    alignas(storage_alignment) std::byte storage_[Capacity == 0 ? 1 : Capacity];
    const operation_table* operations_ = nullptr;
};

}  // namespace vq
