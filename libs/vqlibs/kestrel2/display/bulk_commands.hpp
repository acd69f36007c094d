#pragma once

#include "kestrel2/display/data_format.hpp"

#include <cstddef>
#include <cstdint>

// The command stream of a display reached through a bulk pipe. Every command
// starts with the command byte, a zero byte, the display index and one more
// byte; multi-byte fields are big-endian; commands follow each other without
// padding. A picture update is one or more pixel transfers (a transfer header
// followed by the display data of its rectangle) and an end of update.
//
// Each builder writes exactly its command's size at `out` and returns the
// position after it. Coordinates and sizes are cut to 16 bits, the display
// index and the byte-3 parameters to 8 bits. Surfaces are 0 for every picture
// transfer of this system.
namespace VQ::Kestrel2::Display {

constexpr std::size_t kSelectCommandSize = 8;
constexpr std::size_t kEndOfUpdateCommandSize = 4;
constexpr std::size_t kFillCommandSize = 20;
constexpr std::size_t kCopyCommandSize = 24;
constexpr std::size_t kTransferHeaderSize = 16;
constexpr std::size_t kBlendCommandSize = 32;
constexpr std::size_t kRegisterCommandSize = 8;

std::uint8_t* makeSelectCommand(std::uint8_t* out, unsigned display, std::uint32_t value);
std::uint8_t* makeEndOfUpdateCommand(std::uint8_t* out, unsigned display);
std::uint8_t* makeFillCommand(std::uint8_t* out, unsigned display, std::uint32_t surface, unsigned x, unsigned y,
                              unsigned width, unsigned height, std::uint32_t fillValue);
std::uint8_t* makeCopyCommand(std::uint8_t* out, unsigned display, std::uint32_t sourceSurface, unsigned sourceX,
                              unsigned sourceY, std::uint32_t targetSurface, unsigned targetX, unsigned targetY,
                              unsigned width, unsigned height);
std::uint8_t* makeTransferHeader(std::uint8_t* out, unsigned display, std::uint32_t surface, unsigned x, unsigned y,
                                 unsigned width, unsigned height, DataFormat format);
std::uint8_t* makeBlendCommand(std::uint8_t* out, unsigned display, unsigned blendParameter,
                               std::uint32_t firstSurface, unsigned firstX, unsigned firstY,
                               std::uint32_t secondSurface, unsigned secondX, unsigned secondY,
                               std::uint32_t targetSurface, unsigned targetX, unsigned targetY, unsigned width,
                               unsigned height);
std::uint8_t* makeRegisterCommand(std::uint8_t* out, unsigned display, unsigned registerNumber, std::uint32_t value);

}  // namespace VQ::Kestrel2::Display
