/*
 * Tests the descriptor dumper by feeding it hand-built descriptor bytes and comparing what it
 * prints. A helper copies the bytes to the heap, captures stdout around the dumper call and
 * returns the text. Data that would need a second request to a device (strings, HID report
 * descriptors, group terminal blocks) comes from a fake source, which a test fills before dumping
 * and may change between dumps. Many inputs are deliberately short or inconsistent, so the
 * expected text fixes both the decoded fields and the exact error messages.
 */
#include "kestrel2/usb/dump/descriptor_dump.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace VQ::Kestrel2::USB {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Bytes = std::vector<std::uint8_t>;

// A device's answers, from tables.
class FakeSource : public DescriptorSource {
public:
    // A stored but empty text still returns true, and a missing index returns false with text
    // untouched. The dumper prints the two cases differently.
    bool string(std::uint8_t index, std::string& text) override
    {
        const auto found = strings.find(index);
        if (found == strings.end())
            return false;
        text = found->second;
        return true;
    }
    // The reply ignores the requested length, so a test can return fewer bytes than the HID
    // descriptor promised. The length is kept so the test can check what was asked for.
    std::optional<Bytes> hidReportDescriptor(std::uint8_t, std::uint16_t length) override
    {
        requestedReportLength = length;
        return report;
    }
    // Gives the same answer whatever the arguments; nullopt plays the part of a failed request.
    std::optional<Bytes> groupTerminalBlocks(std::uint8_t, std::uint8_t) override { return blocks; }

    std::map<std::uint8_t, std::string> strings;
    std::optional<Bytes> report;
    std::optional<Bytes> blocks;
    std::uint16_t requestedReportLength = 0;
};

// The dump of `bytes`, each in a buffer of exactly its size.
std::string dump(Bytes const& bytes, DescriptorSource* source = nullptr)
{
    // The copy has no spare room behind the last byte, so a read past the end leaves the
    // allocation, where a memory checker can report it. A vector may have unused capacity that
    // would hide such a read.
    const auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    // googletest allows one stdout capture at a time, so each capture has to be ended by
    // GetCapturedStdout before the next begins.
    testing::internal::CaptureStdout();
    dumpDescriptorBlock(source, copy.get(), static_cast<std::uint32_t>(bytes.size()));
    return testing::internal::GetCapturedStdout();
}

std::string decode(Bytes const& bytes)
{
    const auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    testing::internal::CaptureStdout();
    dumpReportDescriptor(copy.get(), static_cast<std::uint32_t>(bytes.size()));
    return testing::internal::GetCapturedStdout();
}

// Multi-byte fields are little-endian: 0x55, 0x3A reads as vendor 0x3A55, and 0x07, 0x02 as
// version 2.07. The 1, 2, 3 near the end are the string indexes, followed by one configuration.
const Bytes kDevice = {18, 1, 0x00, 0x02, 0xEF, 2, 1, 64, 0x55, 0x3A, 0x10, 0x21, 0x07, 0x02, 1, 2, 3, 1};

TEST(DescriptorDumpTest, DeviceDescriptorWithStrings)
{
    FakeSource source;
    // Index 1 has text, 2 is empty and 3 is absent, which covers the three ways a string line can
    // end.
    source.strings = {{1, "Tamsor"}, {2, ""}};
    EXPECT_EQ(dump(kDevice, &source), "[DEVICE]\n"
                                      "  bcdUSB:                2.0\n"
                                      "  bDeviceClass:          0xEF (Miscellaneous)\n"
                                      "  bDeviceSubClass:       0x02 (Interface Association Descriptor)\n"
                                      "  bDeviceProtocol:       0x01\n"
                                      "  bMaxPacketSize:        64 bytes (0x40)\n"
                                      "  idVendor:              0x3A55\n"
                                      "  idProduct:             0x2110\n"
                                      "  bcdDevice:             2.07\n"
                                      "  iManufacturer:         0x01: Tamsor\n"
                                      "  iProduct:              0x02: *** <empty string> ***\n"
                                      "  iSerialNumber:         0x03: *** string not found ***\n"
                                      "  bNumConfigurations:    0x01\n");
    // Without a device the indexes stand alone; a short descriptor prints no fields.
    EXPECT_THAT(dump(kDevice), HasSubstr("  iManufacturer:         0x01\n"));
    Bytes shortDevice(kDevice.begin(), kDevice.begin() + 9);
    // The length byte must match the nine bytes kept. Left at 18, it would exceed the buffer and
    // test the size check instead of the device descriptor's own length check.
    shortDevice[0] = 9;
    EXPECT_EQ(dump(shortDevice), "[DEVICE]\n*** illegal DEVICE descriptor (length is 9 instead of 18)\n");
}

TEST(DescriptorDumpTest, AConfigurationCutShortEndsWithTheSizeMessage)
{
    // The total length says 30, but 9 + 9 + 5 = 23 bytes are present. MaxPower counts in units of
    // 2 mA, so 50 prints as 100 mA.
    const Bytes configuration = {9, 2, 30, 0, 1, 1, 0, 0xC0, 50,  // self-powered, 100 mA
                                 9, 4, 0, 0, 0, 0xFF, 0, 0, 0,
                                 9, 0x24, 1, 0, 1};  // claims 9 bytes, 5 arrived
    const std::string text = dump(configuration);
    EXPECT_THAT(text, HasSubstr("  bmAttributes:          0xC0 Self-powered.\n"));
    EXPECT_THAT(text, HasSubstr("  MaxPower:              100 mA (0x0032)\n"));
    EXPECT_THAT(text, HasSubstr("[INTERFACE #0]\n"));
    // Matching the end of the text proves that the walk stops at the truncated descriptor, after
    // the complete ones before it were printed.
    EXPECT_TRUE(text.ends_with("invalid descriptor size: pNext->bLength = 9, uRemainingSize = 5\n")) << text;
    // Here the very first descriptor does not fit, so the message names pStart rather than pNext
    // and nothing else is printed.
    EXPECT_EQ(dump({9, 2, 30}), "invalid descriptor size: pStart->bLength = 9, uRemainingSize = 3\n");
}

TEST(DescriptorDumpTest, EndpointsAndTheDFUFunctionalDescriptor)
{
    const std::string text = dump({
        9, 4, 2, 1, 1, 0xFE, 1, 2, 0,              // interface 2, alternate 1: DFU mode
        9, 0x21, 0x0D, 0xFF, 0x00, 0x00, 0x04, 0x10, 0x01,
        7, 5, 0x81, 0x0D, 0x40, 0x08, 1,           // isochronous, synchronous, 2 transactions
        7, 5, 0x02, 0xC6, 0x00, 0x02, 0,           // bulk with synchronisation bits and reserved bits
    });
    EXPECT_THAT(text, HasSubstr("[INTERFACE #2 - 1]\n"));
    EXPECT_THAT(text, HasSubstr("  bInterfaceSubClass:    0x01 (DFU)\n"));
    // Type 0x21 is also the HID descriptor's type; the interface's class 0xFE and subclass 1 make
    // it a DFU one here. Attributes 0x0D set bits 0, 2 and 3, leaving out upload (bit 1).
    EXPECT_THAT(text, HasSubstr("[CLASS_DEVICE (DFU Functional)]\n"
                                "  bmAttributes:          0x0D (Download, Manifestation tolerant, Will detach)\n"
                                "  wDetachTimeOut:        255 ms\n"
                                "  wTransferSize:         1024 bytes\n"
                                "  bcdDFUVersion:         1.10\n"));
    // In 0x0840 the low 11 bits give 64 bytes, and bits 11 and 12 hold 1 additional transaction,
    // hence 2 per microframe.
    EXPECT_THAT(text, HasSubstr("[ENDPOINT 1 - In]\n  bEndpointAddress:      0x81\n"
                                "  bmAttributes:          0x0D (Isochronous, Synchronous, Data endpoint)\n"
                                "  wMaxPacketSize:        64 bytes, 2 transaction(s) per microframe (0x0840)\n"));
    EXPECT_THAT(text, HasSubstr("0xC6 (Bulk, *** invalid bits ***, Data endpoint  *** invalid attributes 0xC6 ***)"));
}

TEST(DescriptorDumpTest, VendorInterfacesLaidOutLikeAudioGetTheAudioDescriptors)
{
    // The last entry's length byte agrees with its 3 bytes, so the walk accepts it and the class
    // decoder is what rejects it.
    const std::string text = dump({
        9, 4, 1, 0, 2, 0xFF, 3, 0, 0,        // vendor class, subclass 3, protocol 0
        7, 0x24, 1, 0x00, 0x01, 0x41, 0x00,  // MIDI Streaming header 1.00
        6, 0x24, 2, 1, 1, 0,                 // MIDI In Jack
        9, 0x24, 3, 1, 2, 1, 1, 1, 0,        // MIDI Out Jack with one input pin
        5, 0x25, 1, 1, 1,                    // MIDI Streaming endpoint with one jack
        3, 0x24, 1,                          // too short
    });
    EXPECT_THAT(text, HasSubstr("  bInterfaceSubClass:    0x03 (MIDI Streaming)\n"));
    EXPECT_THAT(text, HasSubstr("[CLASS_INTERFACE (MIDI Streaming Header)]\n  bcdMSC:                1.00\n"));
    EXPECT_THAT(text, HasSubstr("[CLASS_INTERFACE (MIDI Streaming MIDI In Jack)]\n"));
    EXPECT_THAT(text, HasSubstr("  baSourceID (Pin):      0x01 (0x01)\n"));
    EXPECT_THAT(text, HasSubstr("[CLASS_ENDPOINT (MIDI Streaming General)]\n  bNumEmbMIDIJack:       0x01\n"));
    EXPECT_THAT(text, HasSubstr("*** illegal CLASS_INTERFACE (MIDI Streaming) descriptor (length is 3 instead of >= 4)\n"));
}

TEST(DescriptorDumpTest, AudioControlDescriptorsByVersion)
{
    // Protocol 0x20 in the interface descriptor selects the 2.0 layouts. Clock attributes 0x05
    // combine type 1 in the low two bits (internal fixed) with bit 2 (synchronized to SOF).
    const std::string text = dump({
        9, 4, 0, 0, 0, 1, 1, 0x20, 0,                          // Audio 2.0 control
        9, 0x24, 1, 0x00, 0x02, 0x09, 0x40, 0x00, 0x00,        // header 2.00, musical instrument
        8, 0x24, 10, 1, 0x05, 0, 0, 0,                         // clock source
        17, 0x24, 2, 2, 0x01, 0x01, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0,  // input terminal
        4, 0x24, 0x33, 0,                                      // unknown subtype
    });
    EXPECT_THAT(text, HasSubstr("  bCategory:             Musical Instrument\n"));
    EXPECT_THAT(text, HasSubstr("0x05 (Internal fixed Clock, synchronized to SOF)"));
    EXPECT_THAT(text, HasSubstr("  wTerminalType:         0x0101 (USB streaming)\n"));
    EXPECT_THAT(text, HasSubstr("[CLASS_INTERFACE (Audio Control unknown 0x33)]\n"));
    // An unknown subtype is named by its number and is not an error, and the lengths of the known
    // descriptors are accepted.
    EXPECT_THAT(text, Not(HasSubstr("illegal")));
}

// Each listed descriptor takes 3 bytes after a fixed 6, so the second dump's count of 2 needs 6 +
// 3 * 2 = 12 bytes while its descriptor has 9.
TEST(DescriptorDumpTest, HIDReportDescriptorsAreReadAndBoundedByWhatArrived)
{
    FakeSource source;
    source.report = Bytes{0x05, 0x01, 0x09, 0x06, 0x16};  // the last item lost two of its bytes
    const std::string text = dump({9, 4, 0, 0, 1, 3, 1, 1, 0, 9, 0x21, 0x11, 0x01, 0, 1, 0x22, 0x40, 0x00}, &source);
    // The request uses the length from the HID descriptor, 64, though 5 bytes come back; decoding
    // then has to follow the 5.
    EXPECT_EQ(source.requestedReportLength, 0x40);
    EXPECT_THAT(text, HasSubstr("  bInterfaceSubClass:    0x01 (Boot Interface - keyboard)\n"));
    EXPECT_THAT(text, HasSubstr("  wDescriptorLength:     64 bytes (0x0040)\n\n"
                                "    Usage Page(0x01)\n"
                                "    Usage(0x06)\n"
                                "\n"));
    // A HID descriptor listing more descriptors than it holds.
    EXPECT_THAT(dump({9, 4, 0, 0, 1, 3, 0, 0, 0, 9, 0x21, 0x11, 0x01, 0, 2, 0x22, 0x40, 0x00}, &source),
                HasSubstr("\n*** illegal CLASS_INTERFACE (HID) descriptor (length is 9 instead of >= 12)\n"));
}

// The low two bits of an item's first byte give its data size, so 0x06 takes two bytes, forming
// page 0xFF01. The byte 0x81 is -127 as a logical minimum but 129 as a report count. Usage names
// depend on the current page: usage 0x01 is named under 0xFF01 and stays a number under 0x0C. An
// open collection indents what follows by two spaces.
TEST(DescriptorDumpTest, ReportDescriptorDecoder)
{
    // Six items: the vendor page, one of its usages, a collection, a signed
    // and an unsigned value with the same byte, and the end of the collection.
    EXPECT_EQ(decode({0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x81, 0x95, 0x81, 0xC0}),
              "\n"
              "    Usage Page(VQ HID Page)\n"
              "    Usage(Control Report)\n"
              "    Collection(Application)\n"
              "      Logical Minimum(-127)\n"
              "      Report Count(129)\n"
              "    End Collection\n"
              "\n");
    // The same usages under another page, main items and the rest.
    EXPECT_EQ(decode({0x05, 0x0C, 0x09, 0x01, 0x09, 0x30, 0x75, 0x08, 0x85, 0x02, 0x81, 0x06, 0xB1, 0x03,
                      0xA4, 0xB4, 0x06, 0x01, 0xFF, 0x19, 0x31, 0x29, 0x99, 0xA1, 0x80, 0xF4}),
              "\n"
              "    Usage Page(0x0C)\n"
              "    Usage(0x01)\n"
              "    Usage(0x30)\n"
              "    Report Size (8)\n"
              "    Report ID(0x02)\n"
              "    Input(Data, Variable, Relative)\n"
              "    Feature(Constant, Variable, Absolute)\n"
              "    Push\n"
              "    Pop\n"
              "    Usage Page(VQ HID Page)\n"
              "    Usage(Jogwheel)\n"
              "    Usage(VQ HID Unknown: 0x99)\n"
              "    Collection(Vendor defined)\n"
              "      ?invalid?(0)\n"
              "\n");
}

TEST(DescriptorDumpTest, GroupTerminalBlocksAreBoundedByWhatArrived)
{
    FakeSource source;
    // The class-specific header carries version 2.00 (0x00, 0x02); its alternate setting 1 is the
    // one whose terminal blocks are dumped.
    const Bytes interface = {9, 4, 1, 1, 2, 1, 3, 0, 0, 7, 0x24, 1, 0x00, 0x02, 0x07, 0x00};
    source.blocks = Bytes{5, 0x26, 1, 44, 0,  // announces 44 bytes, 18 arrived
                          13, 0x26, 2, 1, 0, 0, 1, 0, 0x11, 0x01, 0x00, 0x10, 0x00};
    const std::string text = dump(interface, &source);
    EXPECT_THAT(text, HasSubstr("*** inconsistent Group Terminal Block descriptor buffer size: 18 instead of "
                                "wTotalLength 44)\n"));
    // The size mismatch is reported without giving up: the 13-byte block that did arrive is still
    // decoded. Bandwidth 0x0010 is 16 units of 4 kb/s, or 64 kb/s, while 0x0001 is a special value
    // for the MIDI 1 rate.
    EXPECT_THAT(text, HasSubstr("  Group Terminal Block #1:\n  bGrpTrmBlkType:        bidirectional\n"));
    EXPECT_THAT(text, HasSubstr("  wMaxInputBandwidth:    0x0001 (MIDI1 31.25 kb/s)\n"
                                "  wMaxOutputBandwidth:   0x0010 (64 kb/s)\n"));

    // Length and total are both 5 and agree with the buffer, which leaves the type byte as the one
    // thing wrong.
    source.blocks = Bytes{5, 0x25, 1, 5, 0};
    EXPECT_THAT(dump(interface, &source), HasSubstr("*** invalid GR_TRM_BLOCK_HEADER descriptor type (0x25 instead "
                                                    "of 0x26)\n"));
    // An empty optional means the request failed, which is reported differently from blocks that
    // arrived malformed.
    source.blocks.reset();
    EXPECT_THAT(dump(interface, &source), HasSubstr("*** error retrieving Group Terminal descriptors\n"));
}

}  // namespace
}  // namespace VQ::Kestrel2::USB
