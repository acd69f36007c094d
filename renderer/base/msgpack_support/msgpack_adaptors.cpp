/*
 * Reads symbols, UUIDs and nanosecond durations out of msgpack objects; each conversion writes its
 * target only once the object has proved valid, so a msgpack::type_error leaves the old value in
 * place.
 */
#include "base/msgpack_support/msgpack_adaptors.hpp"

#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

namespace msgpack {
// The convert specialisations must sit in the library's own versioned namespace to specialise its
// template.
MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS) {
namespace adaptor {

const msgpack::object& convert<vq::symbol>::operator()(const msgpack::object& o,
                                                       vq::symbol& v) const
{
    switch (o.type) {
    case msgpack::type::STR:
        v = vq::symbol(std::string_view(o.via.str.ptr, o.via.str.size));
        return o;
    case msgpack::type::BIN:
        v = vq::symbol(std::string_view(o.via.bin.ptr, o.via.bin.size));
        return o;
    default:
        throw msgpack::type_error();
    }
}

const msgpack::object& convert<boost::uuids::uuid>::operator()(const msgpack::object& o,
                                                               boost::uuids::uuid& v) const
{
    if (o.type == msgpack::type::BIN && o.via.bin.size == v.size()) {
        std::copy_n(reinterpret_cast<const std::uint8_t*>(o.via.bin.ptr), v.size(), v.begin());
        return o;
    }
    if (o.type == msgpack::type::STR) {
        std::istringstream text(std::string(o.via.str.ptr, o.via.str.size));
        boost::uuids::uuid parsed{};
        text >> parsed;
        // fail() is asked first, since peek() on a stream already at its end sets the fail bit
        // too. The peek refuses text with anything after the UUID.
        if (!text.fail() && text.peek() == std::char_traits<char>::eof()) {
            v = parsed;
            return o;
        }
    }
    throw msgpack::type_error();
}

const msgpack::object& convert<vq::milliseconds_from_nanoseconds>::operator()(
    const msgpack::object& o, vq::milliseconds_from_nanoseconds& v) const
{
    // as<> checks that the object is an integer that fits.
    const auto nanoseconds = o.as<std::int64_t>();
    // Integer division drops the fraction: 2,999,999 gives 2 ms and -1,999,999 gives -1 ms.
    v = vq::milliseconds_from_nanoseconds(nanoseconds / 1'000'000);
    return o;
}

}  // namespace adaptor
}  // MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS)
}  // namespace msgpack
