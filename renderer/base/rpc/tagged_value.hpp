#pragma once

#include <fmt/format.h>

#include <compare>
#include <ostream>

// Strong typedefs: a number under a tag of its own, so that identifiers of
// different kinds (message ids, asset ids, parameter ids, note numbers) never
// mix with each other or with plain integers. Each compares, orders and
// formats as its value; the default is the value 0.
namespace vq::msgpack_rpc {

template <typename Value, typename Tag>
class tagged_value {
public:
    constexpr tagged_value() noexcept = default;
    constexpr explicit tagged_value(Value value) noexcept : value_(value) {}

    constexpr Value value() const noexcept { return value_; }

    friend constexpr auto operator<=>(tagged_value, tagged_value) = default;

    friend std::ostream& operator<<(std::ostream& stream, tagged_value v)
    {
        // Widened, so that 8-bit values print as numbers, not characters.
        return stream << +v.value_;
    }

private:
    Value value_{};
};

}  // namespace vq::msgpack_rpc

template <typename Value, typename Tag>
struct fmt::formatter<vq::msgpack_rpc::tagged_value<Value, Tag>> : fmt::formatter<decltype(+Value{})> {
    template <typename FormatContext>
    auto format(vq::msgpack_rpc::tagged_value<Value, Tag> v, FormatContext& context) const
    {
        return fmt::formatter<decltype(+Value{})>::format(+v.value(), context);
    }
};
