/*
 * Adds the names in the order given, which decides their ids: with {"command", "abort"}, "abort"
 * gets id 1.
 */
#include "models/testing/registry_builder.hpp"

#include "vqcore/symbol.hpp"

namespace vq::odr::models::testing {

std::shared_ptr<msgpack_support::symbol_registry> registry_of(std::initializer_list<std::string_view> names)
{
    auto registry = std::make_shared<msgpack_support::symbol_registry>();
    for (const std::string_view name : names) {
        registry->add(symbol(name));
    }
    return registry;
}

}  // namespace vq::odr::models::testing
