/*
 * Checks setParameter() and getParameter() of the models: which ids a model knows, how values are
 * limited, and what a change sends to the device. Settings leave by two routes. Brightness, pedal
 * and pad settings appear as output reports, read with takeOutput(), while touch strip settings
 * and device ids appear as feature reports, read with featureWrites(). Setting a value that is
 * already in force sends nothing in these cases, so the expected lists depend on the order of the
 * calls and on the models' defaults.
 */
#include "kestrel2/models/model103.hpp"
#include "kestrel2/models/model157.hpp"
#include "kestrel2/models/model21.hpp"
#include "kestrel2/models/model221.hpp"
#include "kestrel2/models/model289.hpp"
#include "kestrel2/models/model80.hpp"
#include "model_device_fixture.hpp"

namespace VQ::Kestrel2::Testing {
namespace {

class ParametersTest : public ModelDeviceTest {};

// Pads the head of a configuration report with zeros to 33 bytes, the full length at which these
// reports are sent.
Bytes configuration(Bytes head)
{
    head.resize(33, 0);
    return head;
}

TEST_F(ParametersTest, PadSensitivityIsClampedAndSentOnChange)
{
    plug(0x1510);
    auto device = connect<Model80::Device>();
    takeOutput();
    struct Case {
        float value;
        std::uint8_t stored;
    };
    // 0.456 is rounded to 46, and inputs out of range stop at 0 and 100. Each stored value differs
    // from the one before, so four calls make four reports.
    for (const auto& c : {Case{0.456f, 46}, Case{-1.0f, 0}, Case{1.5f, 100}, Case{0.75f, 75}}) {
        EXPECT_TRUE(device->setParameter(fourCC("PadS"), c.value));
        EXPECT_EQ(device->padSensitivity(), c.stored) << c.value;
        float read = -1;
        EXPECT_TRUE(device->getParameter(fourCC("PadS"), read));
        // Reading gives the stored step, not the input: 0.456 comes back as 0.46.
        EXPECT_FLOAT_EQ(read, c.stored / 100.0f);
    }
    const auto sent = takeOutput();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], configuration({0xF4, 0x22, 0xFF, 0x05, 0x01, 46}));
    EXPECT_FALSE(device->setParameter(fourCC("Nope"), 0.5f));
}

TEST_F(ParametersTest, BrightnessReportsPerMember)
{
    plug(0x1650);
    auto device = connect<Model103::Device>();
    takeOutput();
    EXPECT_TRUE(device->setParameter(fourCC("LED1"), 250u));
    EXPECT_EQ(device->ledBrightness(), 100);  // unchanged: nothing sent
    EXPECT_TRUE(device->setParameter(fourCC("LED1"), 30u));
    // The return value says that the id is known, not that the value was taken: a refused mode
    // still returns true.
    EXPECT_TRUE(device->setParameter(fourCC("PdlM"), 0u));  // mode 0 is refused
    // The pedal configuration starts at 3, and the refused mode left it so. PdlI then turns 3 into
    // 7, the last nonzero byte expected below.
    EXPECT_TRUE(device->setParameter(fourCC("PdlI"), 1u));
    EXPECT_TRUE(device->setParameter(fourCC("HPM "), 0u));
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{{0xF3, 30},
                                                 configuration({0xF4, 0x22, 0x00, 0x03, 0x07}),
                                                 configuration({0xF4, 0x23, 0x4D, 0x01, 0x00})}));
    std::uint32_t value = 0;
    EXPECT_FALSE(device->getParameter(fourCC("DCIn"), value));
}

TEST_F(ParametersTest, Member157PedalsAreConfiguredSeparately)
{
    plug(Model157::Device::kProductId61);
    auto device = connect<Model157::Device>();
    takeOutput();
    // The third byte selects the pedal, 1 for the PdA id and 0 for the PdB id. PdBI is not sent as
    // given: 7 ends up as 5.
    EXPECT_TRUE(device->setParameter(fourCC("PdAM"), 2u));
    EXPECT_TRUE(device->setParameter(fourCC("PdBI"), 7u));
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{configuration({0xF4, 0x22, 0x01, 0x03, 0x02}),
                                                 configuration({0xF4, 0x22, 0x00, 0x03, 0x05})}));
    std::uint32_t keys = 0;
    EXPECT_TRUE(device->getParameter(fourCC("Keys"), keys));
    EXPECT_EQ(keys, 61u);
}

TEST_F(ParametersTest, Member289TouchStripSettingsAreClamped)
{
    plug(0x1620);
    auto device = connect<Model289::Device>();
    std::uint32_t value = 0;
    EXPECT_TRUE(device->setParameter(fourCC("ETSn"), 5u));  // the default while unset: nothing
    EXPECT_TRUE(featureWrites().empty());
    EXPECT_TRUE(device->getParameter(fourCC("ETSn"), value));
    EXPECT_EQ(value, 5u);

    struct Case {
        std::uint32_t set;
        std::uint32_t stored;
    };
    // TSSn is held to 1-10. Each of these calls writes a feature report at once, with the limited
    // value in byte 10.
    for (const auto& c : {Case{0, 1}, Case{11, 10}, Case{7, 7}}) {
        device->setParameter(fourCC("TSSn"), c.set);
        EXPECT_TRUE(device->getParameter(fourCC("TSSn"), value));
        EXPECT_EQ(value, c.stored);
        EXPECT_EQ(featureWrites().back()[10], c.stored);
    }
    // A 49-key device has no second footswitch.
    device->setParameter(fourCC("FS02"), 1u);
    EXPECT_TRUE(device->getParameter(fourCC("FS02"), value));
    EXPECT_EQ(value, 0u);
}

TEST_F(ParametersTest, Member289BrightnessSetsTheLevels)
{
    plug(0x1620);
    auto device = connect<Model289::Device>();
    takeOutput();
    device->setParameter(fourCC("LED0"), 50u);  // dim: 20 percent of the on level
    device->setParameter(fourCC("LED1"), 50u);
    // C = 0.55, M = 127: on = round(69.85) = 70, dim = round(13.97) = 14.
    EXPECT_EQ(device->onLevel(), 70);
    EXPECT_EQ(device->dimLevel(), 14);
    // Each of the two calls can send levels of its own, so the final pair is searched for instead
    // of being compared with the whole output.
    const auto sent = takeOutput();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(std::find(sent.begin(), sent.end(), Bytes{0xF3, 70, 14}), sent.end());
}

TEST_F(ParametersTest, Member289LevelsThatWouldDivideByZeroGiveSanePercentages)
{
    plug(0x1620);
    // on-level 0 and dim-level 9.
    storeUserData(userDataRecord(Model289::Device::kFamilyId, 1, {0, 0, 9}));
    auto device = connect<Model289::Device>();
    // 99 is not an expected result, so a getter that left the variable untouched would be noticed.
    std::uint32_t value = 99;
    EXPECT_TRUE(device->getParameter(fourCC("LED0"), value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(device->getParameter(fourCC("LED1"), value));
    EXPECT_EQ(value, 0u);  // below the 10 percent floor: the lowest brightness

    // Now the maximum is 0 as well. Reading the same record again has to work without dividing by
    // it, and LED1 comes out as 100 instead of 0.
    device->setMaxLevel(0);
    device->readUserData();
    EXPECT_TRUE(device->getParameter(fourCC("LED1"), value));
    EXPECT_EQ(value, 100u);
}

TEST_F(ParametersTest, DeviceIdsOutsideTheRangeAreRefused)
{
    plug(0x1500);
    auto device = connect<Model221::Device>();
    std::uint8_t id = 0;
    // Refused ids leave the stored 0 and write nothing, while 255, right next to the refused 254,
    // is accepted and written to byte 5.
    for (const std::uint8_t refused : {4, 254}) {
        device->setDeviceID(refused);
        EXPECT_TRUE(device->getDeviceID(id));
        EXPECT_EQ(id, 0);
    }
    EXPECT_TRUE(featureWrites().empty());
    device->setDeviceID(255);
    EXPECT_TRUE(device->getDeviceID(id));
    EXPECT_EQ(id, 255);
    ASSERT_EQ(featureWrites().size(), 1u);
    EXPECT_EQ(featureWrites()[0][5], 255);
}

TEST_F(ParametersTest, Member21PedalMode)
{
    plug(0x1340);
    auto device = connect<Model21K::Device>();
    takeOutput();
    EXPECT_EQ(device->keyCount(), 25u);
    EXPECT_TRUE(device->setParameter(fourCC("PdlM"), 3u));  // already 3
    // Only this call sends a report, and 5 goes out as 1.
    EXPECT_TRUE(device->setParameter(fourCC("PdlM"), 5u));
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{configuration({0xF4, 0x22, 0x00, 0x03, 0x01})}));
    // This model doesn't know LED1, which Model103 accepts.
    EXPECT_FALSE(device->setParameter(fourCC("LED1"), 5u));
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
