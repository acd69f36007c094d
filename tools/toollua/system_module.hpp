#pragma once

#include <cstdint>

struct lua_State;

namespace toollua {

// Blocks the calling thread for `ms` milliseconds, sleeping on for the rest
// when a signal interrupts; other failures end the sleep early.
void sleepMilliseconds(std::uint32_t ms);

// The table `system`: sleep(ms) and now(), a new Timestamp of the monotonic
// clock.
void registerSystemModule(lua_State* L);

}  // namespace toollua
