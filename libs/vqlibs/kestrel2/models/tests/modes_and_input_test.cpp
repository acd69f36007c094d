/*
 * Checks how the models switch modes, decode input reports and take configuration commands,
 * against the fixture's emulated controller. Mode and command cases connect, drop earlier output
 * and compare the bytes sent afterwards. Cases for incoming reports hand a HIDReport straight to
 * handleInputReport() and watch the callbacks, so those reports need no USB transfer. The
 * parameterized InputState suite does go through USB: the emulated device gets its answer before
 * the model connects, and the decoded state is read back with getParameter().
 */
#include "kestrel2/models/model103.hpp"
#include "kestrel2/models/model157.hpp"
#include "kestrel2/models/model21.hpp"
#include "kestrel2/models/model221.hpp"
#include "kestrel2/models/model289.hpp"
#include "kestrel2/models/model80.hpp"
#include "model_device_fixture.hpp"

#include <string>

namespace VQ::Kestrel2::Testing {
namespace {

class ModesAndInputTest : public ModelDeviceTest {};

constexpr std::uint32_t kApp = fourCC("APP ");
constexpr std::uint32_t kMIDI = fourCC("MIDI");

TEST_F(ModesAndInputTest, Member289ModeCodesSendTheModeReportAndInvalidateTheLEDCopy)
{
    plug(0x1620);
    auto keys289 = connect<Model289::Device>();
    takeOutput();
    // Fills the LED copy first, so that the later flush sends everything only if the mode change
    // discarded that copy.
    keys289->flush(true);
    takeOutput();
    // Three calls give two reports: an unknown code such as ABCD sends nothing.
    for (const auto mode : {kApp, kMIDI, fourCC("ABCD")})
        keys289->setMode(mode);
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{{0xA0, 0x00, 0x00}, {0xA0, 0xD9, 0x00}}));
    keys289->flush(true);  // the copy was invalidated: everything again
    EXPECT_EQ(takeOutput().size(), 2u);
}

TEST_F(ModesAndInputTest, Member21ModeReports)
{
    plug(0x1710);
    // This class takes its key count as a constructor argument, and keyCount() returns it below.
    auto device = connect<Model21::Device>(61u);
    takeOutput();
    // Code 0 sends nothing. The two known modes use other bytes than they do for Model289.
    for (const auto mode : {kApp, kMIDI, 0u})
        device->setMode(mode);
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{{0xA0, 0x03, 0x04}, {0xA0, 0x07, 0x00}}));
    EXPECT_EQ(device->keyCount(), 61u);
}

TEST_F(ModesAndInputTest, Member157ModeReportsInvalidateTheLEDCopy)
{
    plug(Model157::Device::kProductId49);
    auto device = connect<Model157::Device>();
    device->flush(true);
    takeOutput();
    // Code 1 is unknown, which leaves two reports. The switches also discard the copy that the
    // forced flush above filled.
    for (const auto mode : {kApp, kMIDI, 1u})
        device->setMode(mode);
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{{0xA0, 0x00, 0x10}, {0xA0, 0x93, 0x00}}));
    EXPECT_EQ(device->keyCount(), 49u);

    // One changed key LED: without the invalidation only its report would go.
    device->setColor(70, 3, 2);
    device->flush(false);
    std::vector<std::uint8_t> ids;
    for (const Bytes& report : takeOutput())
        ids.push_back(report.at(0));
    EXPECT_EQ(ids, (std::vector<std::uint8_t>{0x80, 0x81}));
}

TEST_F(ModesAndInputTest, KeyPageReportsSendOneEventPerChange)
{
    plug(0x1620);
    auto device = connect<Model289::Device>();
    std::vector<DeviceEvent> events;
    device->setEventCallback([&](const DeviceEvent& event) { events.push_back(event); });

    device->handleInputReport(HIDReport(Bytes{0x0F, 0}));  // the stored page
    // The page starts at 0, so a report of page 0 is no change and raises no event.
    EXPECT_TRUE(events.empty());
    // A real change shows in two places: as an event with the property id and value, and through
    // getParameter().
    device->handleInputReport(HIDReport(Bytes{0x0F, 3}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, DeviceEvent::UIntProperty);
    EXPECT_EQ(events[0].id, fourCC("CPag"));
    EXPECT_EQ(events[0].value.uintValue, 3u);
    std::uint32_t page = 0;
    EXPECT_TRUE(device->getParameter(fourCC("CPag"), page));
    EXPECT_EQ(page, 3u);

    events.clear();
    device->handleInputReport(HIDReport(Bytes{0x20, 1, 2}));  // ignored
    EXPECT_TRUE(events.empty());
    device->handleInputReport(HIDReport(Bytes{0x30, 1}));  // the base dispatch
    // One report raises three events; clear() above took the page event out of this count.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(ModesAndInputTest, RawReportsOfTheExactLengthOnly)
{
    plug(Model157::Device::kProductId49);
    auto device = connect<Model157::Device>();
    std::vector<Bytes> received;
    // The callback gets a bare pointer without a length. Copying 50 bytes is valid because only
    // payloads of exactly that size are passed on.
    device->setRawReportCallback([&](const std::uint8_t* data) { received.emplace_back(data, data + 50); });

    Bytes report(50, 7);
    report[0] = 0xAA;
    device->handleInputReport(HIDReport(report));
    // These 50 bytes are the id and just 49 of payload, one short, so nothing arrives.
    EXPECT_TRUE(received.empty());
    report.push_back(9);
    device->handleInputReport(HIDReport(report));
    ASSERT_EQ(received.size(), 1u);
    // The id 0xAA is stripped: the payload starts with a 7 and ends with the 9 appended above.
    EXPECT_EQ(received[0].front(), 7);
    EXPECT_EQ(received[0].back(), 9);
}

TEST_F(ModesAndInputTest, Member289ConfigCommands)
{
    plug(0x1620);
    auto device = connect<Model289::Device>();
    takeOutput();
    // Refused calls return false and send nothing, which is why five calls leave two reports
    // below.
    EXPECT_FALSE(device->sendConfigCommand(1, 2, 3));
    EXPECT_FALSE(device->sendConfigCommand(1, 0, 2));
    EXPECT_FALSE(device->sendConfigCommand(2, 0, 3));
    EXPECT_TRUE(device->sendConfigCommand(3, 1, 3));
    EXPECT_TRUE(device->sendConfigCommand(21, 0, 3));
    // The first argument 3 goes out as 0x13 but 21 goes out unchanged. The second argument becomes
    // the last byte, and the third does not appear in the report.
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{{0xF4, 0x13, 1}, {0xF4, 21, 0}}));
}

// After connecting, each member asks for input report 1 at its size; the
// answer runs through its handlers, so that the current state is known.
struct InputStateCase {
    const char* member;
    std::uint16_t productId;
    // Length of the whole report with its id byte, and also the length the model has to ask for.
    std::size_t size;
    std::vector<std::pair<std::size_t, std::uint8_t>> answer;  // payload index and value
    std::uint32_t parameter;                                    // 0: the member has no status handler
    std::uint32_t expected;
};

class InputState : public ModelDeviceTest, public ::testing::WithParamInterface<InputStateCase> {
protected:
    // Maps a run-time name to a model type, since connect() needs the type at compile time. The
    // name becomes a std::string because == on two const char* would compare addresses. A name not
    // listed here falls through to Model80.
    std::unique_ptr<ControllerDevice> connectMember(const char* member)
    {
        const std::string name = member;
        if (name == "289")
            return connect<Model289::Device>();
        if (name == "157")
            return connect<Model157::Device>();
        if (name == "21K")
            return connect<Model21K::Device>();
        if (name == "21")
            return connect<Model21::Device>(49u);
        if (name == "221")
            return connect<Model221::Device>();
        if (name == "103")
            return connect<Model103::Device>();
        if (name == "103D")
            return connect<Model103D::Device>();
        return connect<Model80::Device>();
    }
};

TEST_P(InputState, TheAnswerToTheInputReportRequestIsDecoded)
{
    const InputStateCase& c = GetParam();
    plug(c.productId);
    Bytes answer(c.size, 0);
    answer[0] = 1;
    // Byte 0 is the report id, so payload index 36 goes to byte 37, the last of the 38 for member
    // 289.
    for (const auto& [index, value] : c.answer)
        answer[1 + index] = value;
    // Has to precede connectMember(): the request goes out while connecting, and an answer set
    // later would come too late.
    usb->setReport(VirtualUSBDevice::kInputReport, 1, answer);
    auto device = connectMember(c.member);

    std::vector<std::uint16_t> requested;
    // Picks out the GET_REPORT requests (0xA1, request 1). Value 0x0101 means type input in the
    // high byte and report id 1 in the low byte.
    for (const auto& request : usb->controlRequests())
        if (request.setup.requestType == 0xA1 && request.setup.request == 1 && request.setup.value == 0x0101)
            requested.push_back(request.setup.length);
    // Comparing whole vectors demands exactly one such request, with the right length.
    EXPECT_EQ(requested, std::vector<std::uint16_t>{std::uint16_t(c.size)});
    if (c.parameter != 0) {
        std::uint32_t value = 0;
        ASSERT_TRUE(device->getParameter(c.parameter, value));
        EXPECT_EQ(value, c.expected);
    }
}

// RKey comes from the last byte for 289 and 21K: payload index 36 of a 38-byte report and 28 of a
// 30-byte one. The other decoded cases set a single bit and expect 1. For 221 and 80 the parameter
// is 0, so just the request is checked. The lambda puts the member name into the test name;
// googletest needs such names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Members, InputState,
    ::testing::Values(InputStateCase{"289", 0x1620, 38, {{4, 0x08}, {36, 24}}, fourCC("RKey"), 24},
                      InputStateCase{"157", 0x1F10, 32, {{8, 0x08}}, fourCC("PdlB"), 1},
                      InputStateCase{"21K", 0x1350, 30, {{28, 60}}, fourCC("RKey"), 60},
                      InputStateCase{"21", 0x1710, 38, {{4, 0x04}}, fourCC("Pdl "), 1},
                      InputStateCase{"221", 0x1500, 17, {}, 0, 0},
                      InputStateCase{"103", 0x1650, 42, {{4, 0x01}}, fourCC("Mic "), 1},
                      InputStateCase{"103D", 0x1660, 42, {{0, 0x02}}, fourCC("Pdl "), 1},
                      InputStateCase{"80", 0x1510, 14, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.member); });

}  // namespace
}  // namespace VQ::Kestrel2::Testing
