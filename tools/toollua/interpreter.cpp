#include "toollua/interpreter.hpp"

#include "toollua/definitions.hpp"
#include "toollua/system_module.hpp"
#include "toollua/timestamp_binding.hpp"

#include <luabind/luabind.hpp>

extern "C" {
#include <lualib.h>
}

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <iostream>
#include <string_view>

namespace toollua {

lua_State* interpreter = nullptr;
std::mutex scriptMutex;

namespace {

// Replaces the message on top of the stack by debug.traceback(message, 2)
// when the global debug library offers it.
int appendTraceback(lua_State* L)
{
    lua_getglobal(L, "debug");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return 1;
    }
    lua_getfield(L, -1, "traceback");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 2);
        return 1;
    }
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

// luabind keeps its objects, whose type asks for 16-byte alignment, in Lua
// userdata, and Lua 5.2 places a userdata's payload 40 bytes into its block.
// Blocks that start 8 bytes past malloc's 16-byte boundary put every payload
// on a 16-byte boundary.
constexpr std::size_t kBlockShift = 8;

void* allocate(void*, void* block, std::size_t, std::size_t size)
{
    char* base = block ? static_cast<char*>(block) - kBlockShift : nullptr;
    if (size == 0) {
        std::free(base);
        return nullptr;
    }
    auto* moved = static_cast<char*>(std::realloc(base, size + kBlockShift));
    return moved ? moved + kBlockShift : nullptr;
}

int panic(lua_State* L)
{
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
    return 0;
}

enum class ChunkSource { File, Text };

bool runChunk(ChunkSource source, std::string const& chunk)
{
    lua_State* L = interpreter;
    try {
        std::lock_guard lock(scriptMutex);
        const int loaded = source == ChunkSource::File
                               ? luaL_loadfile(L, chunk.c_str())
                               : luaL_loadbuffer(L, chunk.data(), chunk.size(), chunk.c_str());
        if (loaded != LUA_OK) {
            reportScriptError(L);
            lua_pop(L, 1);
            return false;
        }
        const int chunkIndex = lua_gettop(L);
        lua_pushcfunction(L, &tracebackHandler);
        lua_insert(L, chunkIndex);
        const int status = lua_pcall(L, 0, LUA_MULTRET, chunkIndex);
        lua_remove(L, chunkIndex);
        if (status == LUA_OK)
            return true;
        reportScriptError(L);
        lua_pop(L, 1);
        return false;
    } catch (luabind::error const& error) {
        reportScriptError(error.state());
    } catch (std::exception const& error) {
        std::cout << error.what() << '\n';
    } catch (...) {
        std::cout << "Unknown exception\n";
    }
    return false;
}

}  // namespace

void openState(Registration const& registration)
{
    lua_State* L = lua_newstate(&allocate, nullptr);
    if (!L)
        throw std::bad_alloc();
    lua_atpanic(L, &panic);
    luaL_openlibs(L);
    luabind::set_pcall_callback(&pcallErrorHandler);
    luabind::open(L);
    interpreter = L;
    installRequireWrapper(L);
    registerSystemModule(L);
    registerTimestamp(L);
    if (registration)
        registration(L);
}

void closeState()
{
    if (!interpreter)
        return;
    lua_close(interpreter);
    interpreter = nullptr;
}

bool runScriptFile(std::string const& path)
{
    return runChunk(ChunkSource::File, path);
}

bool runScriptString(std::string const& text)
{
    return runChunk(ChunkSource::Text, text);
}

void reportScriptError(lua_State* L)
{
    std::size_t length = 0;
    // lua_tolstring converts numbers and gives null for other non-strings.
    if (char const* message = lua_tolstring(L, -1, &length))
        std::cout << "Error executing LUA script:\n" << std::string_view(message, length) << '\n';
}

int tracebackHandler(lua_State* L)
{
    if (!lua_isstring(L, 1))
        return 1;
    return appendTraceback(L);
}

int pcallErrorHandler(lua_State* L)
{
    lua_Debug level;
    if (!lua_getstack(L, 1, &level))
        return 1;
    if (!lua_isstring(L, 1)) {
        lua_pushliteral(L, "invalid argument passed to error()");
        lua_replace(L, 1);
    }
    return appendTraceback(L);
}

}  // namespace toollua
