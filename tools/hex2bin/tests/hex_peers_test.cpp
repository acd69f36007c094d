#include "hex_file_generator.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace hex2bin {
namespace {

using dfutool::testing::Bytes;
using dfutool::testing::readBytes;
using dfutool::testing::runTool;
using dfutool::testing::TemporaryFolder;
using dfutool::testing::writeText;
using testing::GeneratedHex;
using testing::generateHex;
using testing::Segment;

std::string hexNumber(std::uint32_t value)
{
    return fmt::format("0x{:X}", value);
}

// Compares a peer's binary, which starts at `peerStart` and fills gaps with
// `peerFill`, with ours over the addresses both cover.
void expectSameData(const Bytes& ours, std::uint32_t ourStart, const Bytes& peer, std::uint32_t peerStart,
                    std::uint8_t peerFill, const GeneratedHex& hex, const char* peerName)
{
    std::size_t mismatches = 0;
    for (std::size_t index = 0; index < peer.size(); ++index) {
        const std::uint32_t address = peerStart + static_cast<std::uint32_t>(index);
        const bool covered = address < hex.covered.size() && hex.covered[address];
        const std::uint8_t expected = covered ? ours.at(address - ourStart) : peerFill;
        if (peer[index] != expected && ++mismatches <= 3)
            ADD_FAILURE() << peerName << " differs at 0x" << std::hex << address;
    }
    EXPECT_EQ(mismatches, 0U) << peerName;
}

class HexPeers : public ::testing::Test {
protected:
    // Converts the window with VQHex2bin and checks it against the generator
    // and srec_cat filled with the same fill word.
    Bytes convertAndCompareWithSrecCat(const GeneratedHex& hex, std::uint32_t offset, std::uint32_t end)
    {
        writeText(folder / "in.hex", hex.text);
        const auto ours = runTool(VQ_HEX2BIN_PROGRAM,
                                  {"-x", "in.hex", "-b", "ours.bin", "-o", hexNumber(offset), "-l", hexNumber(end)},
                                  folder.path());
        EXPECT_EQ(ours.status, 0) << ours.err;
        const Bytes ourBytes = readBytes(folder / "ours.bin");
        EXPECT_TRUE(ourBytes == hex.expectedImage(offset, end)) << "differs from the generated data";

        // The fill word comes from a generator starting at the even address
        // 0, where the data leave room; then the window is cut out.
        const auto srecCat = runTool(VQ_SREC_CAT,
                                     {"(", "-generate", "0", hexNumber(end), "-repeat-data", "0xFF", "0x3F",
                                      "-exclude", "-within", "in.hex", "-intel", "in.hex", "-intel", ")", "-crop",
                                      hexNumber(offset), hexNumber(end), "-offset", fmt::format("-0x{:X}", offset), "-o",
                                      "srec.bin", "-binary"},
                                     folder.path());
        EXPECT_EQ(srecCat.status, 0) << srecCat.err;
        EXPECT_TRUE(readBytes(folder / "srec.bin") == ourBytes) << "differs from srec_cat";
        return ourBytes;
    }

    // objcopy's binary runs from the lowest to the highest address with data.
    void compareWithObjcopy(const GeneratedHex& hex, const Bytes& ours, std::uint32_t lowest)
    {
        const auto objcopy = runTool(VQ_OBJCOPY, {"-I", "ihex", "-O", "binary", "--gap-fill", "0xFF", "in.hex", "objcopy.bin"},
                                     folder.path());
        ASSERT_EQ(objcopy.status, 0) << objcopy.err;
        expectSameData(ours, 0, readBytes(folder / "objcopy.bin"), lowest, 0xFF, hex, "objcopy");
    }

    TemporaryFolder folder;
};

// Several segments with gaps at odd and even addresses, across 64 KiB
// boundaries and extended linear address records.
const std::vector<Segment> kOneMebibyte = {
    {0x00000, 0x0FFF1}, {0x10005, 0x2FFFB}, {0x40000, 0x40000}, {0x80003, 0x10}, {0x90000, 0x6FFFF}};

TEST_F(HexPeers, OneMebibyteEqualsSrecCatObjcopyAndPythonIntelhex)
{
    const GeneratedHex hex = generateHex(kOneMebibyte, 1);
    const Bytes ours = convertAndCompareWithSrecCat(hex, 0, 0x100000);
    compareWithObjcopy(hex, ours, 0);

    const auto python = runTool(VQ_PYTHON3,
                                {"-c",
                                 "import intelhex, sys\n"
                                 "intelhex.IntelHex('in.hex').tobinfile('python.bin', start=0, size=0x100000)\n"},
                                folder.path());
    ASSERT_EQ(python.status, 0) << python.err;
    expectSameData(ours, 0, readBytes(folder / "python.bin"), 0, 0xFF, hex, "python3-intelhex");
}

TEST_F(HexPeers, AWindowWithOddEndsEqualsSrecCat)
{
    // Starts inside a record; ends where the record at 0x80003 ends (a
    // record reaching past the end would be left out as a whole).
    const GeneratedHex hex = generateHex(kOneMebibyte, 2);
    convertAndCompareWithSrecCat(hex, 0x12345, 0x80013);
}

TEST_F(HexPeers, SixteenMebibytesEqualSrecCatAndObjcopy)
{
    const GeneratedHex hex = generateHex({{0x000000, 0x7FFFFF}, {0x800100, 0x7FFF00}}, 3);
    const Bytes ours = convertAndCompareWithSrecCat(hex, 0, 0x1000000);
    compareWithObjcopy(hex, ours, 0);
}

}  // namespace
}  // namespace hex2bin
