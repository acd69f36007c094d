#include "kestrel2/display/bulk_commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace VQ::Kestrel2::Display {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct CommandCase {
    const char* name;
    std::function<std::uint8_t*(std::uint8_t*)> build;
    Bytes bytes;
};

TEST(BulkDisplayCommands, ByteLayouts)
{
    const CommandCase cases[] = {
        {"transfer header",
         [](std::uint8_t* out) { return makeTransferHeader(out, 1, 0, 0x0102, 3, 480, 272, kRGB565RLE); },
         {0x84, 0x00, 0x01, 0x60, 0, 0, 0, 0, 0x01, 0x02, 0x00, 0x03, 0x01, 0xE0, 0x01, 0x10}},
        {"end of update", [](std::uint8_t* out) { return makeEndOfUpdateCommand(out, 0); }, {0x40, 0x00, 0x00, 0x00}},
        {"register", [](std::uint8_t* out) { return makeRegisterCommand(out, 2, 0x21, 0x11223344); },
         {0x21, 0x00, 0x02, 0x00, 0x11, 0x22, 0x33, 0x44}},
        {"select", [](std::uint8_t* out) { return makeSelectCommand(out, 3, 0xA1B2C3D4); },
         {0x01, 0x00, 0x03, 0x00, 0xA1, 0xB2, 0xC3, 0xD4}},
        {"fill",
         [](std::uint8_t* out) { return makeFillCommand(out, 1, 0x01020304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0xFF00FF00); },
         {0x81, 0x00, 0x01, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0xFF, 0x00,
          0xFF, 0x00}},
        {"copy",
         [](std::uint8_t* out) { return makeCopyCommand(out, 0, 1, 2, 3, 4, 5, 6, 7, 8); },
         {0x82, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 0, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}},
        {"blend",
         [](std::uint8_t* out) { return makeBlendCommand(out, 4, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11); },
         {0x85, 0, 4, 0x7F, 0, 0, 0, 1, 0, 2, 0, 3, 0, 0, 0, 4, 0, 5, 0, 6, 0, 0, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11}},
        {"truncated fields",
         [](std::uint8_t* out) { return makeTransferHeader(out, 0x1FF, 0, 0x12345, 0x1FFFF, 0x10000, 2, kXRGB8); },
         {0x84, 0x00, 0xFF, 0x10, 0, 0, 0, 0, 0x23, 0x45, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x02}},
    };
    for (const CommandCase& c : cases) {
        std::array<std::uint8_t, 40> buffer;
        buffer.fill(0xEE);
        std::uint8_t* end = c.build(buffer.data());
        EXPECT_THAT(Bytes(buffer.data(), end), ::testing::ElementsAreArray(c.bytes)) << c.name;
        EXPECT_EQ(buffer[c.bytes.size()], 0xEE) << c.name;
    }
}

TEST(BulkDisplayCommands, SizesMatchTheBuilders)
{
    std::array<std::uint8_t, 40> buffer{};
    std::uint8_t* out = buffer.data();
    EXPECT_EQ(makeSelectCommand(out, 0, 0) - out, std::ptrdiff_t(kSelectCommandSize));
    EXPECT_EQ(makeEndOfUpdateCommand(out, 0) - out, std::ptrdiff_t(kEndOfUpdateCommandSize));
    EXPECT_EQ(makeFillCommand(out, 0, 0, 0, 0, 0, 0, 0) - out, std::ptrdiff_t(kFillCommandSize));
    EXPECT_EQ(makeCopyCommand(out, 0, 0, 0, 0, 0, 0, 0, 0, 0) - out, std::ptrdiff_t(kCopyCommandSize));
    EXPECT_EQ(makeTransferHeader(out, 0, 0, 0, 0, 0, 0, kXRGB8) - out, std::ptrdiff_t(kTransferHeaderSize));
    EXPECT_EQ(makeBlendCommand(out, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) - out, std::ptrdiff_t(kBlendCommandSize));
    EXPECT_EQ(makeRegisterCommand(out, 0, 0, 0) - out, std::ptrdiff_t(kRegisterCommandSize));
}

}  // namespace
}  // namespace VQ::Kestrel2::Display
