#include "kestrel2/controllers/model_controllers.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "service_fixture.hpp"
#include "uia/picture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace VQ::Kestrel2::Testing {
namespace {

using ::testing::ElementsAre;

// The LED state bytes an 'lu' request carries.
std::vector<std::uint8_t> stateBytes(const std::vector<std::uint32_t>& words)
{
    std::vector<std::uint8_t> bytes(words[4]);
    std::memcpy(bytes.data(), reinterpret_cast<const std::uint8_t*>(words.data()) + 20, bytes.size());
    return bytes;
}

using EvalFlushTest = ServiceFixture<SmartFusion2Eval::Controller>;

TEST_F(EvalFlushTest, FlushSendsTheWholeStateAsOneLEDUpdate)
{
    setActive(true);
    controller.setColor(5, 3, 2);
    controller.flush(false);
    auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    const auto& words = requests[0];
    ASSERT_EQ(words.size(), 10u);  // 20 + 20 bytes
    EXPECT_THAT(std::vector<std::uint32_t>(words.begin(), words.begin() + 5),
                ElementsAre(28u, 16u, 0u, 0x036C7500u, 20u));
    auto state = stateBytes(words);
    EXPECT_EQ(state[5], 3 * 4 + 2);
    EXPECT_EQ(std::count(state.begin(), state.end(), 0), 19);

    controller.flush(false);  // clean: nothing
    EXPECT_EQ(sent().size(), 1u);
    controller.flush(true);  // forced: the unchanged state again
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(stateBytes(sent()[1]), state);
}

TEST_F(EvalFlushTest, NoFlushWithoutOutputAndThePendingChangeGoesOutAfterTheGrant)
{
    controller.setColor(4, 1, 3);
    controller.flush(true);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(controller.isDirty());

    setActive(true);
    controller.flush(false);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(stateBytes(sent()[0])[4], 1 * 4 + 3);
    EXPECT_FALSE(controller.isDirty());
}

TEST_F(EvalFlushTest, SecondOutputAloneAllowsTheFlush)
{
    controller.setSecondOutput(true);
    controller.setColor(4, 2, 3);
    controller.flush(false);
    auto requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1][3], Message::kLEDUpdate);
}

TEST(DisconnectedMemberTest, EveryOperationFailsAndSendsNothing)
{
    SmartFusion2Eval::Controller controller;
    controller.setColor(4, 1, 1);
    controller.flush(true);
    EXPECT_TRUE(controller.isDirty());
    EXPECT_FLOAT_EQ(controller.getContrast(0), 0.5f);
    EXPECT_EQ(controller.getBacklight(0), 0u);
    EXPECT_FALSE(controller.isInverted(0));
    EXPECT_FALSE(controller.setContrast(0, 0.25f));
    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(480, 272, true));
    EXPECT_FALSE(controller.writePicture(0, picture, 0, nullptr));
}

using DisplayEvalBoardTest = ServiceFixture<DisplayEvalBoard::Controller>;

TEST_F(DisplayEvalBoardTest, FlushNeedsActiveAndSendsTheFirstEightLEDs)
{
    controller.setSecondOutput(true);
    controller.setBrightness(2, 3);
    controller.flush(true);
    EXPECT_EQ(sent().size(), 1u);  // only the second-output request
    EXPECT_EQ(controller.getLEDsV1(), nullptr);

    setActive(true);
    controller.flush(false);
    auto requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(std::vector<std::uint32_t>(requests[1].begin(), requests[1].begin() + 5),
                ElementsAre(16u, 16u, 0u, 0x036C7500u, 8u));
    EXPECT_EQ(stateBytes(requests[1]).size(), 8u);
}

using SettingsTest = ServiceFixture<Model80::Controller>;

TEST_F(SettingsTest, DisplaySettingsAreOneMessageEach)
{
    service.answer(Message::kGetContrast, [](Message& m) { m.setFloatWord(5, 0.75f); });
    service.answer(Message::kGetBacklight, [](Message& m) { m.setWord(5, 40); });
    service.answer(Message::kGetInverted, [](Message& m) { m.setWord(5, Message::kTrue); });
    EXPECT_FLOAT_EQ(controller.getContrast(1), 0.75f);
    EXPECT_EQ(controller.getBacklight(0), 40u);
    EXPECT_TRUE(controller.isInverted(0));
    EXPECT_TRUE(controller.setContrast(1, 0.25f));
    EXPECT_TRUE(controller.setInverted(0, true));
    EXPECT_TRUE(controller.setBacklight(0, 7));

    auto requests = sent();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_THAT(std::vector<std::uint32_t>(requests[0].begin(), requests[0].begin() + 5),
                ElementsAre(8u, 20u, 4u, 0x03646743u, 1u));
    EXPECT_THAT(requests[3], ElementsAre(12u, 16u, 0u, 0x03647343u, 1u, std::bit_cast<std::uint32_t>(0.25f)));
    EXPECT_THAT(requests[4], ElementsAre(12u, 16u, 0u, 0x03647349u, 0u, Message::kTrue));
    EXPECT_THAT(requests[5], ElementsAre(12u, 16u, 0u, 0x03647342u, 0u, 7u));
    EXPECT_EQ(controller.getNumDisplays(), 1u);
}

using DeviceIDTest = ServiceFixture<Model157::Controller>;

TEST_F(DeviceIDTest, DeviceIDTravelsInWordFour)
{
    service.answer(Message::kGetDeviceID, [](Message& m) { m.setWord(4, 0x1203); });
    std::uint8_t id = 0;
    EXPECT_TRUE(controller.getDeviceID(id));
    EXPECT_EQ(id, 3);
    controller.setDeviceID(2);
    auto requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(std::vector<std::uint32_t>(requests[0].begin(), requests[0].begin() + 4),
                ElementsAre(4u, 16u, 4u, 0x03436723u));
    EXPECT_THAT(std::vector<std::uint32_t>(requests[1].begin(), requests[1].begin() + 5),
                ElementsAre(8u, 16u, 0u, 0x03437323u, 2u));
}

// The product id a member sends in its connect message (word 4).
template <class Member>
std::uint32_t connectedProductId()
{
    StandInService service;
    QuietCallback callback;
    Member controller;
    EXPECT_TRUE(controller.connect("test", 1, 0, &callback, service.connection));
    controller.disconnect();
    return service.requests().front()[4];
}

// Each member connects with the product id of its model: a row of the device
// table, or a placeholder that collides with no row.
TEST(MemberProductIds, EachMemberConnectsWithItsOwnModel)
{
    struct Case {
        const char* member;
        std::uint32_t sent;
        std::uint16_t productId;
        bool placeholder;
    };
    const Case cases[] = {
        {"289", connectedProductId<Model289::Controller>(), 0x1620, false},
        {"157", connectedProductId<Model157::Controller>(), 0x1F10, true},
        {"21", connectedProductId<Model21::Controller>(), 0x1710, false},
        {"21K", connectedProductId<Model21K::Controller>(), 0x1350, false},
        {"221", connectedProductId<Model221::Controller>(), 0x1500, false},
        {"103", connectedProductId<Model103::Controller>(), 0x1650, false},
        {"103D", connectedProductId<Model103D::Controller>(), 0x1660, false},
        {"80", connectedProductId<Model80::Controller>(), 0x1510, false},
        {"60", connectedProductId<Model60::Controller>(), 0x1140, false},
        {"78", connectedProductId<Model78::Controller>(), 0x1120, false},
        {"135", connectedProductId<Model135::Controller>(), 0x1110, false},
        {"213", connectedProductId<Model213::Controller>(), 0x1130, false},
        {"SmartFusion2Eval", connectedProductId<SmartFusion2Eval::Controller>(), 0x0FF0, false},
        {"DisplayEvalBoard", connectedProductId<DisplayEvalBoard::Controller>(), 0x0FF8, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sent, c.productId) << c.member;
        EXPECT_EQ(USBDeviceDB::getEntry(c.productId) == nullptr, c.placeholder) << c.member;
    }
    // The 61- and 88-key models of member 157 are placeholders as well.
    EXPECT_EQ(USBDeviceDB::getEntry(Model157::Device::kProductId61), nullptr);
    EXPECT_EQ(USBDeviceDB::getEntry(Model157::Device::kProductId88), nullptr);
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
