/*
 * Serialises display commands into a buffer supplied by the caller. A builder lays down the
 * four-byte head with commandBytes and, where the command has more fields, appends them through
 * put32 and put16. Each helper returns the position after its bytes, so nested calls run from the
 * inside out and the nesting fixes the field order. Nothing here knows where the buffer ends: the
 * caller must have room for the command's size constant before the call. No state is kept between
 * calls.
 */
#include "kestrel2/display/bulk_commands.hpp"

namespace VQ::Kestrel2::Display {

namespace {

std::uint8_t* commandBytes(std::uint8_t* out, unsigned command, unsigned display, unsigned parameter)
{
    out[0] = static_cast<std::uint8_t>(command);
    out[1] = 0;
    out[2] = static_cast<std::uint8_t>(display);
    out[3] = static_cast<std::uint8_t>(parameter);
    return out + 4;
}

// High byte first: 0x1234 becomes 12 34. Upper bits are dropped without notice, so 0x10005 is
// written as 00 05.
std::uint8_t* put16(std::uint8_t* out, unsigned value)
{
    out[0] = static_cast<std::uint8_t>(value >> 8);
    out[1] = static_cast<std::uint8_t>(value);
    return out + 2;
}

std::uint8_t* put32(std::uint8_t* out, std::uint32_t value)
{
    out = put16(out, value >> 16);
    return put16(out, value & 0xFFFF);
}

}  // namespace

std::uint8_t* makeSelectCommand(std::uint8_t* out, unsigned display, std::uint32_t value)
{
    return put32(commandBytes(out, 0x01, display, 0), value);
}

std::uint8_t* makeEndOfUpdateCommand(std::uint8_t* out, unsigned display)
{
    return commandBytes(out, 0x40, display, 0);
}

// Head, surface, position, size and value add up to 4 + 4 + 4 + 4 + 4 = 20 bytes, which must stay
// equal to kFillCommandSize.
std::uint8_t* makeFillCommand(std::uint8_t* out, unsigned display, std::uint32_t surface, unsigned x, unsigned y,
                              unsigned width, unsigned height, std::uint32_t fillValue)
{
    out = put32(commandBytes(out, 0x81, display, 0), surface);
    out = put16(put16(out, x), y);
    out = put16(put16(out, width), height);
    return put32(out, fillValue);
}

// The size is written once and serves both rectangles: 4 + 8 (source) + 8 (target) + 4 = 24 bytes.
std::uint8_t* makeCopyCommand(std::uint8_t* out, unsigned display, std::uint32_t sourceSurface, unsigned sourceX,
                              unsigned sourceY, std::uint32_t targetSurface, unsigned targetX, unsigned targetY,
                              unsigned width, unsigned height)
{
    out = put32(commandBytes(out, 0x82, display, 0), sourceSurface);
    out = put16(put16(out, sourceX), sourceY);
    out = put32(out, targetSurface);
    out = put16(put16(out, targetX), targetY);
    return put16(put16(out, width), height);
}

std::uint8_t* makeTransferHeader(std::uint8_t* out, unsigned display, std::uint32_t surface, unsigned x, unsigned y,
                                 unsigned width, unsigned height, DataFormat format)
{
    // The format code travels in byte 3 of the head, so it needs no field of its own.
    out = put32(commandBytes(out, 0x84, display, format), surface);
    out = put16(put16(out, x), y);
    return put16(put16(out, width), height);
}

// Three surface-and-position groups share one size: 4 + 3 * 8 + 4 = 32 bytes.
std::uint8_t* makeBlendCommand(std::uint8_t* out, unsigned display, unsigned blendParameter,
                               std::uint32_t firstSurface, unsigned firstX, unsigned firstY,
                               std::uint32_t secondSurface, unsigned secondX, unsigned secondY,
                               std::uint32_t targetSurface, unsigned targetX, unsigned targetY, unsigned width,
                               unsigned height)
{
    out = put32(commandBytes(out, 0x85, display, blendParameter), firstSurface);
    out = put16(put16(out, firstX), firstY);
    out = put32(out, secondSurface);
    out = put16(put16(out, secondX), secondY);
    out = put32(out, targetSurface);
    out = put16(put16(out, targetX), targetY);
    return put16(put16(out, width), height);
}

std::uint8_t* makeRegisterCommand(std::uint8_t* out, unsigned display, unsigned registerNumber, std::uint32_t value)
{
    // The register number itself takes the place of the command byte, and only its low 8 bits
    // survive.
    return put32(commandBytes(out, registerNumber, display, 0), value);
}

}  // namespace VQ::Kestrel2::Display
