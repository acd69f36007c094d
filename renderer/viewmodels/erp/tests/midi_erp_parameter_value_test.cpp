#include "viewmodels/erp/midi_erp_parameter_value.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdint>

namespace vq::odr::renderer {
namespace {

class MidiParameterValues : public ::testing::Test {
protected:
    testing::qt_application app;
    MidiERPParameterValue knob;
};

struct shown {
    std::uint8_t type;
    int value;
    const char* text;
};

TEST_F(MidiParameterValues, EachDisplayTypeReadsAtItsEndsAndMiddle)
{
    const shown cases[] = {
        {0, 0, "0"},        {0, 127, "127"},      {1, 0, "-64"},       {1, 64, "0"},       {1, 127, "63"},
        {2, 127, "100%"},   {2, 64, "50%"},       {3, 0, "-100%"},     {3, 64, "0%"},      {3, 126, "98%"},
        {3, 127, "100%"},   {4, 0, "-50%"},       {4, 127, "50%"},     {5, 0, "-\u221EdB"}, {5, 127, "0dB"},
        {5, 64, "-11.9dB"}, {5, 32, "-23.9dB"},   {5, 126, "-0.1dB"},
    };
    for (const auto& c : cases) {
        knob.setParameter(c.value, c.type);
        EXPECT_EQ(knob.valueString(), QString::fromUtf8(c.text)) << int(c.type) << " at " << c.value;
    }
}

TEST_F(MidiParameterValues, ACentredKnobPutsTheCentreInTheMiddle)
{
    knob.setParameter(64, MidiERPParameterValue::BipolarInt);
    EXPECT_TRUE(knob.bipolar());
    EXPECT_EQ(knob.value(), 0.5F);
    knob.setMidiValue(65);
    EXPECT_NEAR(knob.value(), 65.0 / 127.0, 1e-6);
    knob.setParameter(64, MidiERPParameterValue::UnipolarInt);
    EXPECT_FALSE(knob.bipolar());
    EXPECT_NEAR(knob.value(), 64.0 / 127.0, 1e-6);
}

TEST_F(MidiParameterValues, OnlyANewTypeReannouncesTextAndFlag)
{
    knob.setParameter(10, MidiERPParameterValue::BipolarPercent);
    QSignalSpy text(&knob, &BaseErpValueModel::valueStringChanged);
    QSignalSpy bipolar(&knob, &ValueErpValueModel::bipolarChanged);

    knob.setParameter(20, MidiERPParameterValue::BipolarPercent);
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(bipolar.count(), 0);

    knob.setParameter(20, MidiERPParameterValue::BipolarInt);
    EXPECT_EQ(text.count(), 2);
    EXPECT_EQ(bipolar.count(), 1);
    EXPECT_EQ(knob.valueString(), "-44");
}

TEST_F(MidiParameterValues, TheTempoSyncToggleShowsTheTapTempoIcon)
{
    TempoSyncPluginParameter toggle;
    EXPECT_EQ(toggle.parameterStyle(), BaseErpValueModel::Icon);
    EXPECT_TRUE(toggle.icon().endsWith("toggleTapTempo.webp"));
    EXPECT_EQ(toggle.valueString(), "Off");
}

}  // namespace
}  // namespace vq::odr::renderer
