#include "base/msgpack_support/message_unpacker.hpp"

#include "base/msgpack_support/unpack_limits.hpp"

namespace vq::msgpack_support {

namespace {

bool reference_everything(msgpack::type::object_type, std::size_t, void*)
{
    return true;
}

// msgpack-c's own object builder, with the container limits of the message at
// hand (the library fixes them when the builder is made).
class limited_object_builder : public msgpack::detail::create_object_visitor {
public:
    limited_object_builder() : create_object_visitor(reference_everything, nullptr, msgpack::unpack_limit()) {}

    void limit_to(std::size_t message_size) { limit_ = unpack_limit_for(message_size); }

    bool start_array(std::uint32_t elements)
    {
        if (elements > limit_.array()) {
            throw msgpack::array_size_overflow("array size overflow");
        }
        return create_object_visitor::start_array(elements);
    }
    bool start_map(std::uint32_t pairs)
    {
        if (pairs > limit_.map()) {
            throw msgpack::map_size_overflow("map size overflow");
        }
        return create_object_visitor::start_map(pairs);
    }
    // msgpack-c's parser gives an empty string or binary a null pointer, which
    // copies of the object (msgpack::clone) hand to memcpy: they point at a
    // byte of their own instead.
    bool visit_str(const char* bytes, std::uint32_t size)
    {
        return create_object_visitor::visit_str(bytes != nullptr ? bytes : &no_bytes, size);
    }
    bool visit_bin(const char* bytes, std::uint32_t size)
    {
        return create_object_visitor::visit_bin(bytes != nullptr ? bytes : &no_bytes, size);
    }

private:
    static constexpr char no_bytes = 0;
    msgpack::unpack_limit limit_;
};

}  // namespace

// msgpack-c's parser, kept with its stacks between messages.
struct message_unpacker::parser {
    limited_object_builder builder;
    msgpack::detail::parse_helper<limited_object_builder> helper{builder};
};

message_unpacker::message_unpacker() : parser_(std::make_unique<parser>()) {}

message_unpacker::~message_unpacker() = default;

const msgpack::object& message_unpacker::unpack(const std::byte* data, std::size_t size)
{
    zone_.clear();
    parser_->helper.init();
    parser_->builder.set_zone(zone_);
    parser_->builder.set_referenced(false);
    parser_->builder.limit_to(size);
    std::size_t offset = 0;
    const auto result = parser_->helper.execute(reinterpret_cast<const char*>(data), size, offset);
    if (result == msgpack::PARSE_CONTINUE) {
        throw msgpack::insufficient_bytes("insufficient bytes");
    }
    if (result != msgpack::PARSE_SUCCESS && result != msgpack::PARSE_EXTRA_BYTES) {
        throw msgpack::parse_error("parse error");
    }
    return parser_->builder.data();
}

}  // namespace vq::msgpack_support
