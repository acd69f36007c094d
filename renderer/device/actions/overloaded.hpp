#pragma once

// One visitor made of several callables, for std::visit over the actions.
namespace vq::odr::renderer {

template <class... Handlers>
struct overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace vq::odr::renderer
