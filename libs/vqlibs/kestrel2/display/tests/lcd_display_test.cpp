#include "kestrel2/display/lcd_display.hpp"
#include "uia/picture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace VQ::Kestrel2::Interfaces {
namespace {

// Records what the default incremental write asks of writePicture.
class RecordingDisplay : public LCDDisplay {
public:
    std::uint32_t getNumDisplays() override { return 1; }
    std::uint32_t getDataFormat() override { return 0x60; }
    float getContrast(std::uint32_t) override { return 0; }
    bool setContrast(std::uint32_t, float) override { return false; }
    std::uint32_t getBacklight(std::uint32_t) override { return 0; }
    bool setBacklight(std::uint32_t, std::uint32_t) override { return false; }
    bool isInverted(std::uint32_t) override { return false; }
    bool setInverted(std::uint32_t, bool) override { return false; }
    bool writePicture(std::uint32_t, const UIA::Picture&, std::uint32_t channel, const GP::Rect* rect) override
    {
        EXPECT_EQ(channel, 0u);
        writes.push_back(rect ? std::optional(*rect) : std::nullopt);
        return false;  // tells the write's result apart from "nothing to write"
    }

    std::vector<std::optional<GP::Rect>> writes;
};

class IncrementalWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (UIA::Picture* p : {&m_current, &m_previous}) {
            ASSERT_TRUE(p->setSize(8, 6, true));
            p->clear(0xFF000000);
        }
    }

    RecordingDisplay m_display;
    UIA::Picture m_current, m_previous;
};

TEST_F(IncrementalWrite, WritesOnlyTheChangedArea)
{
    EXPECT_TRUE(m_display.writePictureIncremental(0, m_current, nullptr, &m_previous));
    EXPECT_TRUE(m_display.writes.empty());

    m_current.setPixel(3, 4, 0xFFFFFFFF);
    EXPECT_FALSE(m_display.writePictureIncremental(0, m_current, nullptr, &m_previous));
    m_current.setPixel(6, 1, 0xFFFFFFFF);
    m_current.setPixel(1, 2, 0xFFFFFFFF);
    EXPECT_FALSE(m_display.writePictureIncremental(0, m_current, nullptr, &m_previous));
    EXPECT_THAT(m_display.writes, ::testing::ElementsAre(GP::Rect{3, 4, 4, 5}, GP::Rect{1, 1, 7, 5}));
}

TEST_F(IncrementalWrite, LimitsTheAreaToTheGivenRectangle)
{
    m_current.setPixel(3, 4, 0xFFFFFFFF);
    m_current.setPixel(6, 1, 0xFFFFFFFF);
    const GP::Rect right{5, 0, 8, 6}, left{0, 0, 2, 6};
    EXPECT_FALSE(m_display.writePictureIncremental(0, m_current, &right, &m_previous));
    EXPECT_TRUE(m_display.writePictureIncremental(0, m_current, &left, &m_previous));
    EXPECT_THAT(m_display.writes, ::testing::ElementsAre(GP::Rect{5, 1, 7, 5}));
}

TEST_F(IncrementalWrite, WholePictureWithoutPreviousAndNothingForAnotherSize)
{
    const GP::Rect rect{1, 1, 2, 2};
    EXPECT_FALSE(m_display.writePictureIncremental(0, m_current, &rect, nullptr));
    EXPECT_FALSE(m_display.writePictureIncremental(0, m_current, nullptr, nullptr));
    ASSERT_TRUE(m_previous.setSize(8, 5, true));
    EXPECT_TRUE(m_display.writePictureIncremental(0, m_current, nullptr, &m_previous));
    EXPECT_THAT(m_display.writes, ::testing::ElementsAre(rect, std::nullopt));
    EXPECT_FALSE(m_display.writeRawData(nullptr, 0));
}

}  // namespace
}  // namespace VQ::Kestrel2::Interfaces
