#pragma once

#include <cstdint>
#include <vector>

struct lua_State;

namespace VQ::Kestrel2::Display {
class GenericHID;
}

namespace displaytool {

// The display the Lua table `display` sends its commands to, and what the
// table reads of it once, when it is bound.
struct DisplayBinding {
    VQ::Kestrel2::Display::GenericHID* connection = nullptr;  // not owned
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The data format of pixel transfers; setDataFormat changes it.
    std::uint8_t dataFormat = 0;
    // formatLayout's bytes per unit of dataFormat; 0 for an unknown code.
    std::uint32_t bytesPerPixel = 0;
    // Made by the first window call with a picture, or with a slice, each
    // with room for width x height x 4 + 16 bytes of the bound display.
    std::vector<std::uint8_t> pictureWindowBuffer;
    std::vector<std::uint8_t> sliceWindowBuffer;
};

// Binds `display` (reading its size and data format) and registers the
// table `display` in the Lua state.
void bindDisplay(lua_State* L, VQ::Kestrel2::Display::GenericHID& display);

// The table `display`: size and format queries, setDataFormat, and one
// function for each bulk display command (fill, copy, window, alphablend,
// endOfUpdate, writeRegister, select), each with and without a leading
// display index, all sent at once over the bulk pipe.
void registerDisplayAPI(lua_State* L);

}  // namespace displaytool
