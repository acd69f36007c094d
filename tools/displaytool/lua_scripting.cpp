/*
 * Chains the registration steps for one Lua state, in which luabind must already be open.
 */
#include "displaytool/lua_scripting.hpp"

#include "displaytool/lua_display_api.hpp"
#include "displaytool/lua_picture_api.hpp"
#include "displaytool/lua_rect_api.hpp"

namespace displaytool {

void registerDisplayScripting(lua_State* L, VQ::Kestrel2::Display::GenericHID& display)
{
    bindDisplay(L, display);
    registerPictureAPI(L);
    registerRectAPI(L);
}

}  // namespace displaytool
