#pragma once

struct lua_State;

namespace displaytool {

// The class `Rect` (over VQ::GP::Rect, right and bottom exclusive) and the
// functions RectLTWH and RectLTRB. Sums wrap around like 32-bit integers.
void registerRectAPI(lua_State* L);

}  // namespace displaytool
