#include "toollua/timestamp_binding.hpp"

#include "kestrel2/timestamp.hpp"
#include "toollua/number_converters.hpp"

#include <luabind/operator.hpp>

#include <string>

namespace toollua {

namespace {

using VQ::Kestrel2::Timestamp;

// Sums and differences wrap around like the unsigned 64-bit values.
Timestamp wrappingSum(Timestamp const& a, Timestamp const& b)
{
    return Timestamp(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.value) + static_cast<std::uint64_t>(b.value)));
}

Timestamp wrappingDifference(Timestamp const& a, Timestamp const& b)
{
    return Timestamp(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.value) - static_cast<std::uint64_t>(b.value)));
}

std::string asString(Timestamp const& time, unsigned format, unsigned decimals)
{
    return time.asString(static_cast<Timestamp::eFormat>(format), decimals);
}

}  // namespace

void registerTimestamp(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<Timestamp>("Timestamp")
                  .def(constructor<>())
                  .def(constructor<std::uint32_t, std::uint32_t>())
                  .def("set", &Timestamp::set)
                  .def("asMicroSeconds", &Timestamp::asMicroSeconds)
                  .def("asMilliSeconds", &Timestamp::asMilliSeconds)
                  .def("asSeconds", &Timestamp::asSeconds)
                  .def("asString", &asString)
                  .def("__add", &wrappingSum)
                  .def("__sub", &wrappingDifference)
                  .def(const_self == const_self)
                  .def(const_self < const_self)
                  .def(const_self <= const_self)
                  .scope[def("now", &Timestamp::now)]];
}

}  // namespace toollua
