#pragma once

struct lua_State;

namespace VQ::Kestrel2::Display {
class GenericHID;
}

namespace displaytool {

// The display tool's registration step of the Lua layer: the table
// `display` bound to `display`, then the classes Picture, Slice and Rect.
void registerDisplayScripting(lua_State* L, VQ::Kestrel2::Display::GenericHID& display);

}  // namespace displaytool
