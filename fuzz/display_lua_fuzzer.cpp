// Runs scripts made from the input through the display tool's Lua layer: the
// tools' interpreter with the `display` table (over a display of the input's
// size and data format, with no device behind it), Picture, Slice and Rect.
// Each statement calls a function, method or property of those APIs, or of
// a value of the wrong type, with arguments of every Lua type. A wrong call
// must end in an error that is a message text; a crash, a sanitizer report,
// an error of another kind or an error that escapes its statement is a
// finding.
//
// Input, one byte at a time (missing bytes read as 0): the display's width,
// height and data format, then statements of a kind byte and the bytes of
// its parts.

#include "displaytool/lua_scripting.hpp"
#include "kestrel2/displays/generic_hid.hpp"
#include "lua_script_fuzzing.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using vq::fuzz::Bytes;

constexpr std::array<char const*, 16> kVariables = {"p1", "p2", "p3", "r1", "r2", "r3", "s1", "s2",
                                                    "s3", "v1", "v2", "v3", "v4", "display", "(nil)", "Rect"};

// Sizes stay small enough for a picture of any two of them to be made quickly;
// the extremes are refused or clamped by the API.
constexpr std::array<char const*, 32> kNumbers = {
    "0",   "1",    "-1",         "2",           "3",          "7",          "8",    "15",
    "16",  "17",   "31",         "32",          "33",         "64",         "255",  "256",
    "1023", "65535", "65536",    "2147483647",  "-2147483648", "4294967295", "4294967296", "-4294967296",
    "0.5", "-0.5", "1e300",      "-1e300",      "(0/0)",      "(1/0)",      "(-1/0)", "0x7FFFFFFF"};

constexpr std::array<char const*, 10> kOtherValues = {
    "\"\"", "\"7\"", "\"missing.bmp\"", "\".\"", "true", "false", "{}", "{1, 2}", "function() end", "string.rep(\"x\", 300)"};

constexpr std::array<char const*, 11> kFunctions = {
    "Picture", "Slice", "Rect", "RectLTWH", "RectLTRB", "tostring", "display.width", "display.height",
    "display.bytesPerPixel", "display.dataFormat", "display.setDataFormat"};

constexpr std::array<char const*, 8> kDisplayCommands = {"display.fill", "display.copy", "display.window",
                                                         "display.alphablend", "display.endOfUpdate",
                                                         "display.writeRegister", "display.select", "display.fill"};

constexpr std::array<char const*, 26> kMethods = {
    "load",      "setSize",   "clear",      "getPixel",  "setPixel",  "drawLine",   "drawRect",
    "fillRect",  "putPicture", "setLTRB",   "setLTWH",   "isEmpty",   "setEmpty",   "contains",
    "intersects", "intersect", "makeUnion", "subtract",  "normalize", "getIntersection", "getUnion",
    "moveBy",    "moveTo",    "setPixel",   "putPicture", "contains"};

constexpr std::array<char const*, 8> kProperties = {"width", "height", "left", "top", "right", "bottom", "x", "picture"};

constexpr std::array<char const*, 12> kTargets = {"p1", "p2", "p3", "r1", "r2", "r3", "s1", "s2", "s3", "v1", "v2", "v4"};

void appendArgument(std::string& script, Bytes& input)
{
    const std::uint8_t kind = input.next();
    switch (kind % 4) {
    case 0:
    case 1: script += input.pick(kNumbers); break;
    case 2: script += input.pick(kVariables); break;
    default: script += input.pick(kOtherValues); break;
    }
}

void appendArguments(std::string& script, Bytes& input)
{
    vq::fuzz::appendArguments(script, input, &appendArgument);
}

// One statement; every one runs in its own protected call.
std::string statement(Bytes& input)
{
    std::string text;
    switch (input.next() % 8) {
    case 0:
    case 1:
        text = std::string(input.pick(kTargets)) + " = " + input.pick(kFunctions);
        appendArguments(text, input);
        break;
    case 2:
        text = input.pick(kDisplayCommands);
        appendArguments(text, input);
        break;
    case 3:
    case 4:
        text = std::string("v3 = ") + input.pick(kVariables) + ":" + input.pick(kMethods);
        appendArguments(text, input);
        break;
    case 5:
        text = std::string("v1 = ") + input.pick(kVariables) + "." + input.pick(kProperties);
        break;
    case 6:
        text = std::string(input.pick(kVariables)) + "." + input.pick(kProperties) + " = ";
        appendArgument(text, input);
        break;
    default:
        // Drops a value and collects it: what was made from it must outlive it.
        text = std::string(input.pick(kTargets)) + " = nil collectgarbage()";
        break;
    }
    return text;
}

// The values the statements start from.
constexpr std::string_view kSetUp =
    "p1, p2, p3 = Picture(), Picture(), Picture()\n"
    "r1, r2, r3 = Rect(), RectLTWH(1, 2, 3, 4), RectLTRB(4, 3, 2, 1)\n"
    "p2:setSize(8, 4)\n"
    "s1, s2, s3 = Slice(p1, r1), Slice(p2, r2), Slice(p2, 0, 0, 8, 4)\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Bytes input(data, size);
    VQ::Kestrel2::Display::GenericHID display(0);
    auto& description = display.featureReport();
    description.setByte(0, input.next() % 65);  // width
    description.setByte(2, input.next() % 65);  // height
    description.setByte(4, 16);                 // bit depth
    description.setByte(5, input.next());       // data format

    std::string script(vq::fuzz::kRunFunction);
    script += kSetUp;
    for (unsigned count = 0; !input.empty() && count < 256; ++count)
        script += "run(function() " + statement(input) + " end)\n";
    vq::fuzz::runProtectedScript(script, [&](lua_State* L) { displaytool::registerDisplayScripting(L, display); });
    return 0;
}
