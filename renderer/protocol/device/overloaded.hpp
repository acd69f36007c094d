#pragma once

// One visitor made of several callables, for std::visit over a variant.
namespace vq::odr {

template <class... Handlers>
struct overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace vq::odr
