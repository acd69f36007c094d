#include "hid_tool_fixture.hpp"

#include "kestrel2/usb/testing/emulated_display.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace hidtool::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using VQ::Kestrel2::Testing::EmulatedDisplay;
using VQ::Kestrel2::Testing::EmulatedDisplaySpec;

constexpr std::uint8_t kRGB565RLE = 0x60;
constexpr std::size_t kHeaderSize = 16;

// One display update as the bulk interface received it: the transfer
// header, the run-length coded pixels (ended by their end record) and the
// end-of-update command.
struct Update {
    std::uint8_t display;
    unsigned x, y, width, height;
    Bytes data;  // the coded pixels
};

unsigned be16(Bytes const& bytes, std::size_t at)
{
    return unsigned(bytes[at]) << 8 | bytes[at + 1];
}

// The updates in the bytes of all transfers; a large update arrives in
// several transfers.
std::vector<Update> updates(std::vector<Bytes> const& transfers)
{
    Bytes stream;
    for (Bytes const& transfer : transfers)
        stream.insert(stream.end(), transfer.begin(), transfer.end());
    std::vector<Update> result;
    std::size_t at = 0;
    while (at + kHeaderSize <= stream.size() && stream[at] == 0x84) {
        const std::size_t first = at + kHeaderSize;
        std::size_t record = first;
        while (record + 4 <= stream.size() && stream[record] != 0x03) {
            const std::size_t count = std::size_t(stream[record + 1]) << 16 | std::size_t(stream[record + 2]) << 8
                                      | stream[record + 3];
            record += 4 + 4 * (stream[record] == 0x00 ? count : 1);
        }
        const std::size_t end = record + 4;  // after the end record
        if (end + 4 > stream.size())
            break;
        result.push_back({stream[at + 2], be16(stream, at + 8), be16(stream, at + 10), be16(stream, at + 12),
                          be16(stream, at + 14), Bytes(stream.begin() + std::ptrdiff_t(first),
                                                       stream.begin() + std::ptrdiff_t(end))});
        at = end + 4;  // the end-of-update command
    }
    EXPECT_EQ(at, stream.size()) << "bytes left that are no update";
    return result;
}

// The 16-bit pixels of a run-length coded update, two to a 4-byte unit.
std::vector<std::uint16_t> decode(Bytes const& data)
{
    std::vector<std::uint16_t> pixels;
    const auto addUnit = [&](std::size_t at) {
        pixels.push_back(std::uint16_t(data[at] << 8 | data[at + 1]));
        pixels.push_back(std::uint16_t(data[at + 2] << 8 | data[at + 3]));
    };
    for (std::size_t at = 0; at + 4 <= data.size();) {
        const std::uint8_t opcode = data[at];
        const std::size_t count = std::size_t(data[at + 1]) << 16 | std::size_t(data[at + 2]) << 8 | data[at + 3];
        at += 4;
        if (opcode == 0x00) {
            for (std::size_t i = 0; i < count && at + 4 <= data.size(); ++i, at += 4)
                addUnit(at);
        } else if (opcode == 0x01 && at + 4 <= data.size()) {
            for (std::size_t i = 0; i < count; ++i)
                addUnit(at);
            at += 4;
        } else {
            break;
        }
    }
    return pixels;
}

// The display test's pauses are for a person watching.
constexpr int kWatchingDivisor = 200;

class DisplayTests : public HIDToolTest {
protected:
    // A display of the K25 MK2 (two bulk displays in the device table); the
    // emulated device describes only the first.
    EmulatedDisplay& plugDisplay(std::uint16_t width, std::uint16_t height)
    {
        EmulatedDisplaySpec spec;
        spec.vendorId = VQ::Kestrel2::USBDeviceDB::vendorId;
        spec.productId = 0x1610;
        spec.width = width;
        spec.height = height;
        spec.dataFormat = kRGB565RLE;
        display = std::make_unique<EmulatedDisplay>(testbed, spec);
        return *display;
    }

    std::unique_ptr<EmulatedDisplay> display;
};

TEST_F(DisplayTests, DriveTheWholeSequenceOverTheBulkInterface)
{
    EmulatedDisplay& emulated = plugDisplay(480, 272);
    const ToolRun run = tool({"-d", "pmxm2-25", "-t", "display"}, kWatchingDivisor);
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\nStarting display tests...\n  +++Testing display 0 (Generic HID)+++\n1000 frames took "));
    EXPECT_THAT(run.out, HasSubstr(" frames per second)\n  +++Testing display 1 (Generic HID)+++\n1000 frames took "));
    EXPECT_THAT(run.out, MatchesRegex("(.|\n)*1000 frames took [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\\.[0-9][0-9][0-9] "
                                      "\\([0-9.e+]+ frames per second\\)\n(.|\n)*"));

    const std::vector<Update> all = updates(emulated.bulkTransfers());
    const auto wholeFrames = std::count_if(all.begin(), all.end(), [](Update const& update) {
        return update.display == 0 && update.x == 0 && update.y == 0 && update.width == 480 && update.height == 272;
    });
    EXPECT_GE(wholeFrames, 1000);
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](Update const& update) { return update.display == 0; }));

    // The vertical grid, one of the last whole frames: its first gap follows
    // the 23 horizontal lines.
    const std::vector<unsigned> gridColumns{0, 24, 49, 75, 102, 130, 159, 189, 220, 252, 285, 319, 354, 390, 427, 465};
    const bool gridShown = std::any_of(all.rbegin(), all.rend(), [&](Update const& update) {
        if (update.width != 480 || update.height != 272)
            return false;
        const std::vector<std::uint16_t> pixels = decode(update.data);
        if (pixels.size() != 480u * 272u)
            return false;
        std::vector<unsigned> black;
        for (unsigned x = 0; x < 480; ++x)
            if (pixels[100 * 480 + x] == 0)
                black.push_back(x);
        return black == gridColumns;
    });
    EXPECT_TRUE(gridShown);

    // The crawling squares: 4 x 4 updates (6 wide at odd columns, as the
    // format takes pixel pairs), 269 from each corner.
    const auto squares = std::count_if(all.begin(), all.end(), [](Update const& update) {
        return update.height == 4 && update.width <= 6;
    });
    EXPECT_EQ(squares, 2 * 269);
}

TEST_F(DisplayTests, ADisplayTooNarrowForTheSquaresSkipsThem)
{
    EmulatedDisplay& emulated = plugDisplay(3, 16);
    const ToolRun run = tool({"-d", "pmxm2-25", "-t", "display"}, kWatchingDivisor);
    EXPECT_EQ(run.status, 0);
    const std::vector<Update> all = updates(emulated.bulkTransfers());
    EXPECT_FALSE(all.empty());
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](Update const& update) { return update.height == 4; }));
}

TEST_F(DisplayTests, WithoutItsBulkInterfaceADisplayIsNotTested)
{
    EmulatedDisplaySpec spec;
    spec.vendorId = VQ::Kestrel2::USBDeviceDB::vendorId;
    spec.productId = 0x1610;
    spec.bulk = false;
    display = std::make_unique<EmulatedDisplay>(testbed, spec);
    const ToolRun run = tool({"-d", "pmxm2-25", "-t", "display"}, kWatchingDivisor);
    EXPECT_THAT(run.out, HasSubstr("  +++Testing display 0 (Generic HID)+++\n***error: cannot connect to bulk display***\n\n"
                                   "  +++Testing display 1 (Generic HID)+++\n***error: cannot connect to bulk display***\n\n"));
    EXPECT_TRUE(display->outputReports().empty());
}

}  // namespace
}  // namespace hidtool::testing
