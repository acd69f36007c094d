#include "kestrel2/controllers/model_controllers.hpp"
#include "service_fixture.hpp"
#include "uia/picture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace VQ::Kestrel2::Testing {
namespace {

using ::testing::ElementsAre;

std::unique_ptr<UIA::Picture> makePicture(int width, int height, std::uint32_t argb = 0xFF000000)
{
    auto picture = std::make_unique<UIA::Picture>();
    EXPECT_TRUE(picture->setSize(width, height, true));
    picture->fillRect(0, 0, width, height, argb);
    return picture;
}

// Target, packed rectangle and payload length of a display data request.
std::vector<std::uint32_t> displayWords(const std::vector<std::uint32_t>& words)
{
    EXPECT_EQ(words[3], Message::kDisplayData);
    EXPECT_EQ(words[0], words[7] + 20);
    return {words[4], words[5], words[6], words[7]};
}

constexpr std::uint32_t packed(std::uint32_t a, std::uint32_t b)
{
    return a << 16 | b;
}

using Mono32Test = ServiceFixture<Model80::Controller>;

TEST_F(Mono32Test, WholeDisplayGoesOutAs512BytesToEveryDisplay)
{
    auto picture = makePicture(128, 32);
    EXPECT_FALSE(controller.writePicture(0, *picture, 2, nullptr));  // not active yet
    EXPECT_TRUE(sent().empty());

    setActive(true);
    EXPECT_TRUE(controller.writePicture(0, *picture, 2, nullptr));
    auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_THAT(displayWords(requests[0]), ElementsAre(0x10000000u, 0u, packed(128, 32), 512u));
    // Black pixels have bit 7 of every channel clear: every bit set.
    EXPECT_EQ(requests[0][8], 0xFFFFFFFFu);
    EXPECT_EQ(controller.getDataFormat(), 0u);
}

TEST_F(Mono32Test, ARectangleIsWidenedToBandsAndOneOutsideThePictureIsRefused)
{
    setActive(true);
    auto picture = makePicture(128, 32);
    const GP::Rect rect{10, 3, 20, 12};
    EXPECT_TRUE(controller.writePicture(0, *picture, 0, &rect));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_THAT(displayWords(sent()[0]), ElementsAre(0x10000000u, packed(10, 0), packed(10, 16), 20u));

    const GP::Rect outside{0, 0, 4096, 4096};
    EXPECT_FALSE(controller.writePicture(0, *picture, 0, &outside));
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(Mono32Test, AnAnswerOtherThanTrueFails)
{
    setActive(true);
    service.answer(Message::kDisplayData, [](Message& m) { m.setWord(4, 0); });
    auto picture = makePicture(128, 32);
    EXPECT_FALSE(controller.writePicture(0, *picture, 0, nullptr));
    EXPECT_EQ(sent().size(), 1u);
}

using Mono64Test = ServiceFixture<Model60::Controller>;

TEST_F(Mono64Test, WholeDisplayIs1024Bytes)
{
    setActive(true);
    auto picture = makePicture(128, 64);
    EXPECT_TRUE(controller.writePicture(0, *picture, 0, nullptr));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_THAT(displayWords(sent()[0]), ElementsAre(0x10000000u, 0u, packed(128, 64), 1024u));
}

using HalvesTest = ServiceFixture<Model135::Controller>;

TEST_F(HalvesTest, EachDisplayTakesItsHalfIn8PixelColumns)
{
    setActive(true);
    auto picture = makePicture(512, 64);
    EXPECT_TRUE(controller.writePicture(0, *picture, 0, nullptr));
    EXPECT_TRUE(controller.writePicture(1, *picture, 0, nullptr));
    const GP::Rect right{260, 3, 300, 10};
    EXPECT_TRUE(controller.writePicture(1, *picture, 0, &right));
    auto requests = sent();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_THAT(displayWords(requests[0]), ElementsAre(0u, 0u, packed(32, 64), 2048u));
    EXPECT_THAT(displayWords(requests[1]), ElementsAre(1u, 0u, packed(32, 64), 2048u));
    // 256..304 in columns from x = 256: 0 to 6; 48 x 7 pixels.
    EXPECT_THAT(displayWords(requests[2]), ElementsAre(1u, packed(0, 3), packed(6, 7), 42u));
    EXPECT_EQ(controller.getNumDisplays(), 2u);
    EXPECT_EQ(controller.getDataFormat(), 1u);
}

using ColorTest = ServiceFixture<SmartFusion2Eval::Controller>;

TEST_F(ColorTest, NullRectangleSendsTheWholeDisplayWithHeaderAndEndOfUpdate)
{
    setActive(true);
    auto picture = makePicture(480, 272, 0xFF112233);
    EXPECT_TRUE(controller.writePicture(1, *picture, 0, nullptr));
    auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    auto words = displayWords(requests[0]);
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 0u);
    EXPECT_EQ(words[2], packed(480, 272));
    const auto payloadLength = words[3];
    ASSERT_GT(payloadLength, 20u);
    const auto* payload = reinterpret_cast<const std::uint8_t*>(requests[0].data()) + 32;
    EXPECT_EQ(payload[2], 1);                   // display of the transfer header
    EXPECT_EQ(payload[payloadLength - 2], 1);  // display of the end of update
    EXPECT_EQ(controller.getDataFormat(), 96u);
    EXPECT_EQ(controller.getNumDisplays(), 2u);
}

TEST_F(ColorTest, EmptyRectangleOrUnchangedPictureSendsNothing)
{
    setActive(true);
    auto picture = makePicture(480, 272);
    const GP::Rect empty{10, 10, 10, 20};
    EXPECT_FALSE(controller.writePicture(0, *picture, 0, &empty));
    auto same = makePicture(480, 272);
    EXPECT_FALSE(controller.writePictureIncremental(0, *picture, nullptr, same.get()));
    EXPECT_TRUE(sent().empty());
}

using EvalBoardPictureTest = ServiceFixture<DisplayEvalBoard::Controller>;

TEST_F(EvalBoardPictureTest, WholeAreaIs800By480ToEveryDisplay)
{
    setActive(true);
    auto picture = makePicture(800, 480);
    EXPECT_TRUE(controller.writePicture(0, *picture, 0, nullptr));
    ASSERT_EQ(sent().size(), 1u);
    auto words = displayWords(sent()[0]);
    EXPECT_EQ(words[0], 0x10000000u);
    EXPECT_EQ(words[2], packed(800, 480));
    EXPECT_EQ(words[3], 16u + 2u * 800u * 480u + 4u);
}

using NoPictureTest = ServiceFixture<Model289::Controller>;

TEST_F(NoPictureTest, CustomFormatRefusesPicturesAndDisplaylessMembersHaveNone)
{
    setActive(true);
    auto picture = makePicture(128, 64);
    EXPECT_FALSE(controller.writePicture(0, *picture, 0, nullptr));
    EXPECT_EQ(controller.getDataFormat(), 9u);
    EXPECT_TRUE(sent().empty());

    Model221::Controller mixer;
    EXPECT_EQ(mixer.getLCDDisplay(), nullptr);
    EXPECT_NE(mixer.getLevelMeter(), nullptr);
    EXPECT_NE(controller.getLCDDisplay(), nullptr);
    EXPECT_EQ(controller.getLevelMeter(), nullptr);
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
