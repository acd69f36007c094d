#pragma once

// One visitor made of several callables, for std::visit over a variant.
namespace vq::util {

template <class... Handlers>
struct overloaded : Handlers... {
    using Handlers::operator()...;
};

// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... Handlers>
overloaded(Handlers...) -> overloaded<Handlers...>;

}  // namespace vq::util
