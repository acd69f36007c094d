#pragma once

// What the Lua fuzz targets of the tools share: the input read one byte at a
// time, the start of a script whose statements each run in their own
// protected call, and the run of such a script in the tools' interpreter.

#include "toollua/interpreter.hpp"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vq::fuzz {

// Missing bytes read as 0.
class Bytes {
public:
    Bytes(std::uint8_t const* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return offset_ >= size_; }
    std::uint8_t next() { return offset_ < size_ ? data_[offset_++] : 0; }
    template <std::size_t N>
    char const* pick(std::array<char const*, N> const& choices)
    {
        return choices[next() % N];
    }

private:
    std::uint8_t const* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

// "(", up to ten arguments that `argument(script, input)` appends, ")".
template <class Argument>
void appendArguments(std::string& script, Bytes& input, Argument&& argument)
{
    script += '(';
    const unsigned count = input.next() % 11;
    for (unsigned i = 0; i < count; ++i) {
        if (i)
            script += ", ";
        argument(script, input);
    }
    script += ')';
}

// `run(f)`: a statement that fails must fail with a message text.
inline constexpr std::string_view kRunFunction =
    "local function run(f)\n"
    "  local ok, message = pcall(f)\n"
    "  if not ok and type(message) ~= 'string' then unclear_error(type(message)) end\n"
    "end\n";

namespace detail {

inline int unclearError(lua_State* L)
{
    std::fprintf(stderr, "a failed call raised a %s instead of a message\n", luaL_optstring(L, 1, "?"));
    __builtin_trap();
}

// Straight-line scripts run few instructions; this bounds what any one could.
inline void stopRunawayScript(lua_State* L, lua_Debug*)
{
    luaL_error(L, "instruction budget spent");
}

}  // namespace detail

// Runs a script of protected statements after the tool's registration step;
// VQ_FUZZ_PRINT_SCRIPT=1 prints it first. Every statement is protected, so
// the script as a whole failing is a finding.
inline void runProtectedScript(std::string const& script, toollua::Registration const& registration)
{
    if (std::getenv("VQ_FUZZ_PRINT_SCRIPT"))
        std::fprintf(stderr, "%s", script.c_str());
    toollua::openState([&](lua_State* L) {
        registration(L);
        lua_register(L, "unclear_error", &detail::unclearError);
        lua_sethook(L, &detail::stopRunawayScript, LUA_MASKCOUNT, 10'000'000);
    });
    const bool ran = toollua::runScriptString(script);
    toollua::closeState();
    if (!ran)
        __builtin_trap();
}

}  // namespace vq::fuzz
