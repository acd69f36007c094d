#include "display_tool_fixture.hpp"

#include <gmock/gmock.h>

#include <tuple>

namespace displaytool::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST_F(LuaScript, DisplayCommandsSendTheDocumentedBytes)
{
    EXPECT_EQ(runScript("display.fill(0, 10, 20, 30, 40, 0x123456)\n"
                        "display.fill(1, 0, 0, 0, 8, 8, 255)\n"
                        "display.fill(0, 70000, 0, 1, 1, 0)\n"
                        "display.writeRegister(2, 0x20, 1)\n"
                        "display.writeRegister(0x21, 0x12345678)\n"
                        "display.select(256, 5)\n"
                        "display.select(-1, 5)\n"
                        "display.select(7)\n"
                        "display.alphablend(0, 128, 1, 2, 3, 4, 5, 6, 7)\n"
                        "display.endOfUpdate(3)\n"
                        "display.copy(1, 2, 3, 4, 5, 6, 7, 8)\n"),
              "");
    EXPECT_THAT(
        display.bulkTransfers(),
        ElementsAre(ElementsAre(0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0, 0x14, 0, 0x1E, 0, 0x28, 0, 0x12, 0x34, 0x56),
                    ElementsAre(0x81, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 0, 0, 0xFF),
                    ElementsAre(0x81, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x70, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0),
                    ElementsAre(0x20, 0, 2, 0, 0, 0, 0, 1),
                    ElementsAre(0x21, 0, 0, 0, 0x12, 0x34, 0x56, 0x78),
                    ElementsAre(0x01, 0, 0, 0, 0, 0, 0, 5),
                    ElementsAre(0x01, 0, 0xFF, 0, 0, 0, 0, 5),
                    ElementsAre(0x01, 0, 0, 0, 0, 0, 0, 7),
                    ElementsAre(0x85, 0, 0, 0x80, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 4, 0,
                                5, 0, 6, 0, 7),
                    ElementsAre(0x40, 0, 3, 0),
                    ElementsAre(0x82, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 0, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8)));
}

TEST_F(LuaScript, WrongArgumentsRaiseLuabindsOverloadErrorWithTheSignatures)
{
    EXPECT_EQ(runScript("print(select(2, pcall(display.endOfUpdate)))\n"
                        "print(select(2, pcall(function() display:select(1) end)))\n"
                        "print(select(2, pcall(display.writeRegister, '1', 2)))\n"),
              "No matching overload found, candidates:\nvoid endOfUpdate(unsigned char)\n"
              "No matching overload found, candidates:\nvoid select(unsigned int)\n"
              "void select(unsigned char,unsigned int)\n"
              "No matching overload found, candidates:\nvoid writeRegister(unsigned char,unsigned int)\n"
              "void writeRegister(unsigned char,unsigned char,unsigned int)\n");
    EXPECT_THAT(display.bulkTransfers(), IsEmpty());
}

TEST_F(LuaScript, DisplayQueriesAndDataFormats)
{
    EXPECT_EQ(runScript("print(display.width(), display.height(), display.dataFormat(), display.bytesPerPixel())\n"
                        "display.setDataFormat(0x150)\n"
                        "print(display.dataFormat(), display.bytesPerPixel())\n"
                        "display.setDataFormat(0)\n"
                        "local pic = Picture() pic:setSize(4, 4) pic:clear(0xFFFFFFFF)\n"
                        "display.window(0, 0, 0, 4, 4, pic)\n"
                        "print(display.bytesPerPixel())\n"),
              "32\t16\t32\t2\n80\t4\n1\n");
    EXPECT_THAT(display.bulkTransfers(), IsEmpty());  // MONO-C has no bulk encoding
}

TEST_F(LuaScript, SetPixelWritesOrBlendsAsDocumented)
{
    EXPECT_EQ(runScript("local pic = Picture()\n"
                        "pic:setPixel(0, 0, 0xFFFF0000)\n"
                        "print(pic.width, pic.height, pic:getPixel(0, 0))\n"
                        "pic:setSize(4, 4)\n"
                        "pic:setPixel(0, 0, 0xFF123456)\n"
                        "local function hex(x, y) return string.format('%08X', pic:getPixel(x, y)) end\n"
                        "print(hex(0, 0))\n"
                        "pic:clear(0xFF000000) pic:setPixel(1, 1, 0x80FFFFFF) print(hex(1, 1))\n"
                        "pic:clear(0) pic:setPixel(2, 2, 0x80FF0000) print(hex(2, 2))\n"
                        "print(pic:getPixel(4, 0), pic:getPixel(0, -1))\n"
                        "pic:setSize(-1, 5) print(pic.width, pic.height)\n"
                        "print(select(2, pcall(function() pic.width = 3 end)))\n"),
              "0\t0\tnil\nFF123456\nFF808080\n80FF0000\nnil\tnil\n4\t4\nproperty 'width' is read only\n");
}

TEST_F(LuaScript, WindowsOutsideANeverSizedPictureOrOfNilSendNothing)
{
    EXPECT_EQ(runScript("local pic = Picture()\n"
                        "display.window(0, 0, 0, 1, 1, pic)\n"
                        "display.window(0, 0, 0, 1, 1, nil)\n"
                        "display.window(0, 0, 0, 0, nil)\n"
                        "display.window(0, 0, 0, Slice(pic, 0, 0, 4, 4))\n"),
              "");
    EXPECT_THAT(display.bulkTransfers(), IsEmpty());
}

TEST_F(LuaScript, RectAlgebra)
{
    EXPECT_EQ(runScript("local function show(r) print(r.left, r.top, r.right, r.bottom) end\n"
                        "local r = RectLTRB(0, 0, 10, 10) r:subtract(RectLTRB(-5, -5, 20, 4)) show(r)\n"
                        "r = RectLTRB(0, 0, 10, 10) r:subtract(RectLTRB(2, 2, 5, 5)) show(r)\n"
                        "r = RectLTRB(0, 0, 10, 10) r:subtract(RectLTRB(-1, -1, 11, 11)) show(r)\n"
                        "r = RectLTRB(0, 0, 10, 10) r:subtract(RectLTRB(6, -1, 11, 11)) show(r)\n"
                        "r = RectLTRB(0, 0, 10, 10) r:intersect(RectLTRB(10, 0, 20, 10)) show(r)\n"
                        "show(RectLTRB(0, 0, 10, 10):getIntersection(RectLTRB(5, 5, 20, 20)))\n"
                        "show(RectLTRB(0, 0, 10, 10):getUnion(RectLTRB(5, 5, 20, 20)))\n"
                        "print(RectLTRB(0, 0, 10, 10):contains(RectLTRB(10, 10, 10, 10)), Rect():contains(Rect()))\n"
                        "r = RectLTWH(5, 5, -2, 3) r:normalize() show(r)\n"
                        "print(RectLTRB(1, 2, 3, 4) == RectLTRB(1, 2, 3, 4), RectLTRB(1, 2, 3, 4) == Rect())\n"
                        "r = Rect(RectLTRB(1, 2, 3, 4)) r:moveTo(10, 20) r.width = 5 print(r.width, r.height) show(r)\n"
                        "print(select(2, pcall(function() return Rect(0, 0, 10, 10) end)))\n"),
              "0\t4\t10\t10\n"
              "0\t0\t10\t10\n"
              "0\t0\t0\t0\n"
              "0\t0\t6\t10\n"
              "0\t0\t0\t0\n"
              "5\t5\t10\t10\n"
              "0\t0\t20\t20\n"
              "true\tfalse\n"
              "3\t5\t5\t8\n"
              "true\tfalse\n"
              "5\t2\n"
              "10\t20\t15\t22\n"
              "No matching overload found, candidates:\n"
              "void __init(luabind::argument const&,Rect const&)\n"
              "void __init(luabind::argument const&)\n");
}

TEST_F(LuaScript, SlicesAreCutToTheirPictureAndKeepItAlive)
{
    EXPECT_EQ(runScript("local pic = Picture() pic:setSize(10, 10) pic:clear(0xFF00FF00)\n"
                        "display.window(1, 7, 5, 6, Slice(pic, RectLTRB(2, 2, 100, 100)))\n"
                        "display.window(0, 0, 0, Slice(pic, 20, 0, 5, 5))\n"
                        "display.window(0, 5, 5, 6, 6, pic)\n"
                        "display.window(0, 0, 0, 0, Slice(pic, RectLTRB(-3, -2, 4, 5)))\n"
                        "local kept = Slice((function() local p = Picture() p:setSize(2, 2) p:clear(0xFFFFFFFF)"
                        " return p end)(), 0, 0, 2, 2)\n"
                        "collectgarbage() collectgarbage()\n"
                        "display.window(0, 0, 0, kept)\n"
                        "local target = Picture() target:setSize(4, 4) target:clear(0)\n"
                        "target:putPicture(1, 1, kept)\n"
                        "target:putPicture(0, 0, Slice(pic, 20, 0, 5, 5))\n"
                        "print(string.format('%08X %08X', target:getPixel(1, 1), target:getPixel(0, 0)))\n"),
              "FFFFFFFF 00000000\n");
    const auto green = [](int, int) { return 0xFF00FF00u; };
    const auto white = [](int, int) { return 0xFFFFFFFFu; };
    Bytes first{0x84, 0, 1, 0x20, 0, 0, 0, 7, 0, 5, 0, 6, 0, 8, 0, 8};
    const Bytes greenData = encoded(8, 8, 0x20, green);
    first.insert(first.end(), greenData.begin(), greenData.end());
    Bytes clipped{0x84, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 5};
    const Bytes clippedData = encoded(4, 5, 0x20, green);
    clipped.insert(clipped.end(), clippedData.begin(), clippedData.end());
    Bytes kept{0x84, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2};
    const Bytes keptData = encoded(2, 2, 0x20, white);
    kept.insert(kept.end(), keptData.begin(), keptData.end());
    EXPECT_THAT(display.bulkTransfers(), ElementsAre(first, clipped, kept));
}

TEST_F(DisplayToolProgram, EachDisplayOfARunGetsWholeScreenTransfers)
{
    auto small = bulkDisplay(8, 4, 0x20);
    small.serialNumber = "D-1";
    auto large = bulkDisplay(32, 16, 0x20);
    large.serialNumber = "D-2";
    EmulatedDisplay& first = plug(small);
    EmulatedDisplay& second = plug(large);
    writeScript("screen.lua", "local pic = Picture() pic:setSize(display.width(), display.height())"
                              " pic:clear(0xFFFFFFFF)\n"
                              "display.window(0, 0, 0, 0, display.width(), display.height(), pic)\n"
                              "display.window(0, 0, 0, Slice(pic, 0, 0, display.width(), display.height()))\n");
    EXPECT_EQ(run({"-l", "screen.lua"}).status, 0);
    const auto white = [](int, int) { return 0xFFFFFFFFu; };
    for (auto [display, width, height] : {std::tuple{&first, 8, 4}, std::tuple{&second, 32, 16}}) {
        SCOPED_TRACE(width);
        Bytes screen{0x84, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::uint8_t(width), 0, std::uint8_t(height)};
        const Bytes data = encoded(width, height, 0x20, white);
        screen.insert(screen.end(), data.begin(), data.end());
        EXPECT_THAT(display->bulkTransfers(), ElementsAre(screen, screen));
    }
}

}  // namespace
}  // namespace displaytool::testing
