#pragma once

#include "base/rpc/dispatch_handler.hpp"
#include "vqcore/symbol.hpp"
#include "models/codec/host_symbol.hpp"

#include <fmt/format.h>

#include <compare>
#include <ostream>
#include <string_view>

namespace vq::odr {

// The name of a client or of a host plug-in instance: the first argument of
// every client instance method. Compares and formats as its symbol; the
// default is the empty name.
class client_odr_client_name {
public:
    client_odr_client_name() = default;
    explicit client_odr_client_name(vq::symbol name) noexcept : name_(name) {}

    vq::symbol value() const noexcept { return name_; }

    friend bool operator==(client_odr_client_name, client_odr_client_name) noexcept = default;
    friend std::strong_ordering operator<=>(client_odr_client_name, client_odr_client_name) noexcept = default;
    friend bool operator==(client_odr_client_name name, std::string_view text) noexcept
    {
        return name.name_.view() == text;
    }
    friend std::ostream& operator<<(std::ostream& stream, client_odr_client_name name)
    {
        return stream << name.name_;
    }

private:
    vq::symbol name_;
};

}  // namespace vq::odr

template <>
struct fmt::formatter<vq::odr::client_odr_client_name> : fmt::formatter<vq::symbol> {
    template <typename FormatContext>
    auto format(vq::odr::client_odr_client_name name, FormatContext& context) const
    {
        return fmt::formatter<vq::symbol>::format(name.value(), context);
    }
};

// As an argument: with a registry a registered id; STR or BIN as text, within
// the process's budget for names from the host.
template <>
struct vq::msgpack_rpc::argument_reader<vq::odr::client_odr_client_name> {
    static vq::odr::client_odr_client_name read(const msgpack::object& object,
                                                const msgpack_support::symbol_registry* registry)
    {
        return vq::odr::client_odr_client_name(vq::odr::codec::convert_host_symbol(object, registry));
    }
};
