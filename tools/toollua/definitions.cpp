#include "toollua/definitions.hpp"

#include "toollua/interpreter.hpp"

#include <luabind/luabind.hpp>

namespace toollua {

namespace {

#define VQ_TOOLLUA_TEXT(value) #value
#define VQ_TOOLLUA_NUMBER_TEXT(value) VQ_TOOLLUA_TEXT(value)

constexpr char const* kRequirePrelude =
    "local luaRequire = require\n"
    "function require(name)\n"
    "  if CustomLoader.isPredefinedModule(name) then\n"
    "    return true\n"
    "  end\n"
    "  return luaRequire(name)\n"
    "end\n";

constexpr char const* kDefinitionsBeforeMaker = R"lua(--[[
  Type definitions of the Lua scripting of the device tools.

  Scripts may `require "KestrelDefinitions"`; the tables below are globals
  of every script either way.
]]

ClientRole = {
  Editor = 0x4D696469,    -- 'Midi'
  Primary = 0x70726D79,   -- 'prmy'
  Secondary = 0x73636E64, -- 'scnd'
  Mapping = 0x534D6170,   -- 'SMap'
  Sleepmode = 0x536C6570, -- 'Slep'
  Instance = 0x496E7374,  -- 'Inst'
}

InstanceType = { Standalone = 0, Plugin = 1 }

ControllerRequest = {
  User = 0x75736572,     -- 'user'
  Instance = 0x696E7374, -- 'inst'
  Chunk = 0x63686E6B,    -- 'chnk'
}

MidiPort = { Input = 1, Output = 2, Internal = 1, External = 2 }

ControlType = {
  Button = 0, Switch = 0, Knob = 1, Poti = 1, Fader = 1, Pedal = 2, Encoder = 3, Pad = 4,
  Jogwheel = 5, Touchstrip = 6, Key = 7,
}

LEDType = { Single = 0, RGB = 1, Color = 2 }

LEDCompound = { None = 0, Multi = 1, Meter = 2, Ring = 3, Segments = 4 }

LEDColor = {
  Black = 0, Red = 1, Orange = 2, Lightorange = 3, Warmyellow = 4, Yellow = 5, Lime = 6, Green = 7,
  Mint = 8, Cyan = 9, Turquoise = 10, Blue = 11, Plum = 12, Violet = 13, Purple = 14, Magenta = 15,
  Fuchsia = 16, Grey = 30, White = 31,
}

LEDState = { Dim = 0, DimFlash = 1, Bright = 2, Flash = 3 }

PadEvent = { SwitchOn = 0, HitOn = 1, SwitchOff = 2, HitOff = 3, Pressure = 4 }

VelocityCurve = { Soft3 = 0, Soft2 = 1, Soft1 = 2, Linear = 3, Hard1 = 4, Hard2 = 5, Hard3 = 6, Fixed = 7 }

Property = {
  LEDLevelDim = 0x4C454430,      -- 'LED0'
  LEDLevelOn = 0x4C454431,       -- 'LED1'
  DisplayBacklight = 0x44697342, -- 'DisB'
  DisplayContrast = 0x44697343,  -- 'DisC'
  DisplayInverted = 0x44697349,  -- 'DisI'
  DisplayCalibR = 0x44435230,    -- 'DCR0'
  DisplayCalibG = 0x44434730,    -- 'DCG0'
  DisplayCalibB = 0x44434230,    -- 'DCB0'
  PadCompensation = 0x50616443,  -- 'PadC'
  PadVelocity = 0x50616456,      -- 'PadV'
  PadSensivity = 0x50616453,     -- 'PadS'
}

DisplayDataFormat = {
  MonoCol = 0x00, MonoRow = 0x01, RGB_565 = 0x20, BRG_565 = 0x21, FlagRLE = 0x40,
  RGB_565_RLE = 0x60, BGR_565_RLE = 0x61,
}

-- Status bytes, then system-exclusive manufacturer ids packed as 0xAABBCC
-- (a one-byte id as 0xAA0000, a three-byte id 00 BB CC as 0x00BBCC).
MIDI = {
  NoteOff = 0x80, NoteOn = 0x90, PolyPressure = 0xA0, Controller = 0xB0, ProgramChange = 0xC0,
  ChannelPressure = 0xD0, Pitchbend = 0xE0, TCQuarterFrame = 0xF1, SongPosition = 0xF2,
  SongSelect = 0xF3, TuneRequest = 0xF6, Clock = 0xF8, Tick = 0xF9, Start = 0xFA, Continue = 0xFB,
  Stop = 0xFC, ActiveSense = 0xFE, Reset = 0xFF,

  SequentialCircuits = 0x010000, Moog = 0x030000, Lexicon = 0x060000, Kurzweil = 0x070000,
  Fender = 0x080000, Oberheim = 0x100000, Simmons = 0x120000, DigiDesign = 0x130000,
  Fairlight = 0x140000, Emu = 0x180000, BonTempi = 0x100000, Hohner = 0x240000, PPG = 0x290000,
  Waldorf = 0x3E0000, Kawai = 0x400000, Roland = 0x410000, Korg = 0x420000, Yamaha = 0x430000,
  Casio = 0x440000, Akai = 0x450000, Fujitsu = 0x4B0000, Sony = 0x4C0000, Teac = 0x4E0000,
  Fostex = 0x510000, Zoom = 0x520000, Suzuki = 0x550000, Educational = 0x7D0000,
  UniversalNonRealTime = 0x7E0000, UniversalRealTime = 0x7F0000, Mackie = 0x000066,
  MAudio = 0x000105, Microsoft = 0x00010A, Line6 = 0x00010C, Cakewalk = 0x000121,
  Numark = 0x00013F, Muse = 0x00014C, OpenLabs = 0x00014D, Access = 0x002033,
  Terratec = 0x002036, Propellerhead = 0x00203A, Klavis = 0x002047, Vermona = 0x00204D,
  Nokia = 0x00204E, Hartmann = 0x002050, Waves = 0x002066, Arturia = 0x00206B,
  Varquist = )lua";

constexpr char const* kDefinitionsAfterMaker = R"lua(, Ableton = 0x00211D,
}
)lua";

}  // namespace

bool isPredefinedModule(std::string const& name)
{
    return name == kDefinitionsModule;
}

std::string const& definitionsChunk()
{
    static const std::string chunk = std::string(kDefinitionsBeforeMaker)
                                     + VQ_TOOLLUA_NUMBER_TEXT(VQ_MAKER_SYSEX_MANUFACTURER_ID)
                                     + kDefinitionsAfterMaker;
    return chunk;
}

void installRequireWrapper(lua_State* L)
{
    luabind::module(L, "CustomLoader")[luabind::def("isPredefinedModule", &isPredefinedModule)];
    runScriptString(kRequirePrelude);
    runScriptString(definitionsChunk());
}

}  // namespace toollua
