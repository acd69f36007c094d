#pragma once

#include "kestrel2/usb/testing/emulated_display.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace displaytool::testing {

using Bytes = std::vector<std::uint8_t>;
using VQ::Kestrel2::Testing::EmulatedDisplay;
using VQ::Kestrel2::Testing::EmulatedDisplaySpec;

// The colour of pixel (x, y) of a test picture, 0xAARRGGBB.
using PixelFunction = std::function<std::uint32_t(int x, int y)>;

// Opaque colours that change from pixel to pixel.
std::uint32_t gradient(int x, int y);

// Writes a 24-bit Windows bitmap (the alpha of the colours is dropped).
void writeBitmap(std::string const& path, int width, int height, PixelFunction const& pixel);

// A bulk display (product 0x1610 of the device table) of the given size and
// data format.
EmulatedDisplaySpec bulkDisplay(std::uint16_t width, std::uint16_t height, std::uint8_t format);

// VQDisplayTool run in a private working folder against the displays that the
// test plugs into its USB testbed.
class DisplayToolProgram : public ::testing::Test {
protected:
    EmulatedDisplay& plug(EmulatedDisplaySpec spec);
    dfutool::testing::ToolRun run(std::vector<std::string> const& arguments) const;
    std::string path(std::string const& name) const { return folder / name; }
    void writeScript(std::string const& name, std::string const& text) const;

    // Declared first: the devices go before the bus.
    VQ::Kestrel2::Testing::USBTestbed testbed;
    std::vector<std::unique_ptr<EmulatedDisplay>> displays;
    dfutool::testing::TemporaryFolder folder;
};

// A Lua script run by the tool against a bulk display of 32 x 16 pixels in
// RGB-565.
class LuaScript : public DisplayToolProgram {
protected:
    LuaScript() : display(plug(bulkDisplay(32, 16, 0x20))) {}

    // The script's standard output between the tool's empty first and last lines.
    std::string runScript(std::string const& text);

    EmulatedDisplay& display;
};

// The display data that the library's encoder makes of a picture of `pixel`.
Bytes encoded(int width, int height, std::uint8_t format, PixelFunction const& pixel);

}  // namespace displaytool::testing
