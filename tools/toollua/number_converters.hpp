#pragma once

// How the tools' Lua APIs take numbers: only a Lua number fits a number
// parameter (a numeric string does not), and its value is truncated toward
// zero and limited to the parameter's range, so that no Lua value turns into
// a wrapped-around count:
//
//   int            -2147483648 .. 2147483647
//   unsigned int   0 .. 4294967295 (a negative number gives 0)
//   unsigned char  the low 8 bits of the number taken as an int (256 gives 0,
//                  -1 gives 255)
//
// Include this header before registering any function with such parameters.
#include <luabind/luabind.hpp>

#include <cmath>
#include <cstdint>

namespace toollua::detail {

inline double limitedNumber(lua_State* L, int index, double min, double max)
{
    const double value = std::trunc(lua_tonumber(L, index));
    if (std::isnan(value))
        return 0;
    return value < min ? min : value > max ? max : value;
}

}  // namespace toollua::detail

namespace luabind {

template <>
struct default_converter<int> : native_converter_base<int> {
    static int compute_score(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER ? 0 : -1; }
    int from(lua_State* L, int index)
    {
        return static_cast<int>(toollua::detail::limitedNumber(L, index, INT32_MIN, INT32_MAX));
    }
    void to(lua_State* L, int value) { lua_pushnumber(L, value); }
};
template <>
struct default_converter<int const> : default_converter<int> {};
template <>
struct default_converter<int const&> : default_converter<int> {};

template <>
struct default_converter<unsigned int> : native_converter_base<unsigned int> {
    static int compute_score(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER ? 0 : -1; }
    unsigned int from(lua_State* L, int index)
    {
        return static_cast<unsigned int>(toollua::detail::limitedNumber(L, index, 0, UINT32_MAX));
    }
    void to(lua_State* L, unsigned int value) { lua_pushnumber(L, value); }
};
template <>
struct default_converter<unsigned int const> : default_converter<unsigned int> {};
template <>
struct default_converter<unsigned int const&> : default_converter<unsigned int> {};

template <>
struct default_converter<unsigned char> : native_converter_base<unsigned char> {
    static int compute_score(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER ? 0 : -1; }
    unsigned char from(lua_State* L, int index)
    {
        const auto asInt = static_cast<std::int32_t>(toollua::detail::limitedNumber(L, index, INT32_MIN, INT32_MAX));
        return static_cast<unsigned char>(static_cast<std::uint32_t>(asInt) & 0xFF);
    }
    void to(lua_State* L, unsigned char value) { lua_pushnumber(L, value); }
};
template <>
struct default_converter<unsigned char const> : default_converter<unsigned char> {};
template <>
struct default_converter<unsigned char const&> : default_converter<unsigned char> {};

}  // namespace luabind
