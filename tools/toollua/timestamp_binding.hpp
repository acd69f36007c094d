#pragma once

struct lua_State;

namespace toollua {

// The class `Timestamp`: signed 64-bit nanoseconds of the monotonic clock,
// with conversions, text forms, wrapping + and -, comparisons and
// Timestamp.now(). Lua holds its own copies.
void registerTimestamp(lua_State* L);

}  // namespace toollua
