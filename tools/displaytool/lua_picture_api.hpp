#pragma once

struct lua_State;

namespace displaytool {

// The classes `Picture` (over VQ::UIA::Picture) and `Slice`.
void registerPictureAPI(lua_State* L);

}  // namespace displaytool
