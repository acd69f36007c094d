#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "base/rpc/dispatcher.hpp"
#include "models/testing/mock_device_command_handler.hpp"
#include "models/testing/msgpack_literal.hpp"

#include <gmock/gmock.h>

#include <memory>
#include <string_view>

// Host methods dispatched as the host link does it: the parameters must be an
// array of exactly the method's arguments, each argument is converted by this
// library's reader (its registry form when the dispatcher has a registry),
// and only a complete conversion calls the command handler. Tests state what
// the handler must receive.
namespace vq::odr::models::testing {

class dispatch_probe {
public:
    dispatch_probe();

    // From now on methods, keys and names may arrive as ids of `registry`.
    void use_registry(std::shared_ptr<msgpack_support::symbol_registry> registry);

    // The host's notification of `method` with these parameters.
    void notify(std::string_view method, const msgpack_literal& params);

    ::testing::StrictMock<mock_device_command_handler> handler;

private:
    template <typename Function>
    void add(std::string_view method, Function&& function);

    msgpack_rpc::dispatcher dispatcher_;
};

}  // namespace vq::odr::models::testing
