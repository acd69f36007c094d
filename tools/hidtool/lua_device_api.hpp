#pragma once

struct lua_State;

namespace hidtool {

class TestHIDDevice;

// The HID tool's registration step of the Lua layer: the classes Report and
// Device, then the global `device`, which refers to `device` without owning it.
void registerDeviceAPI(lua_State* L, TestHIDDevice& device);

}  // namespace hidtool
