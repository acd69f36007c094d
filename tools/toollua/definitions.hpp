#pragma once

#include <string>

struct lua_State;

namespace toollua {

// The name scripts require to get the constant tables.
inline constexpr char const* kDefinitionsModule = "KestrelDefinitions";

// True for the modules built into the program ("KestrelDefinitions").
bool isPredefinedModule(std::string const& name);

// The Lua text run at every opening: the constant tables of the device tools.
std::string const& definitionsChunk();

// Registers CustomLoader.isPredefinedModule, replaces `require` so that a
// predefined module gives true without any file being searched, and runs the
// definitions chunk.
void installRequireWrapper(lua_State* L);

}  // namespace toollua
