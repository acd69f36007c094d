#include "viewmodels/tempo/tempo_config_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

models::fluxplay_engine_model_data with_tempo(float bpm)
{
    models::fluxplay_engine_model_data data;
    data.midi_configuration.tempo = bpm;
    return data;
}

class TempoPage : public ::testing::Test {
protected:
    ScreenViewModel& screen() const { return *qobject_cast<ScreenViewModel*>(model.screenModel()); }

    testing::qt_application app;
    TempoConfigModel model;
};

TEST_F(TempoPage, StartsAtZeroWithDoneButtonAndTheTextReadout)
{
    EXPECT_EQ(model.midiClockTempo(), "0.00");
    EXPECT_EQ(screen().focusedItemText(), "0.00");
    EXPECT_EQ(screen().textLinkedControls(), LinkedControls({LinkedControl{3, 0}}));
    auto* row = qobject_cast<PageButtonViewModel*>(model.buttonRowModel());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->shiftState(), nullptr);
    SingleScreenButton* done = row->defaultState()->button(7);
    EXPECT_EQ(done->text(), "Done");
    EXPECT_TRUE(done->visible());
    EXPECT_TRUE(done->enabled());
    EXPECT_FALSE(done->checkable());
    EXPECT_EQ(model.erpRowModel(), nullptr);
    EXPECT_EQ(model.dialog(), nullptr);
}

TEST_F(TempoPage, ShowsTwoDecimalsOnceForEachChangeAndTheScreenReaderFollows)
{
    QSignalSpy tempo(&model, &TempoConfigModel::midiClockTempoChanged);
    QSignalSpy focused(&screen(), &ScreenViewModel::focusedItemTextChanged);

    model.setMidiClockTempo(with_tempo(97.5F));
    model.setMidiClockTempo(with_tempo(97.5F));
    EXPECT_EQ(tempo.count(), 1);
    EXPECT_EQ(model.midiClockTempo(), "97.50");
    EXPECT_EQ(screen().focusedItemText(), "97.50");
    EXPECT_EQ(focused.count(), 1);

    model.setMidiClockTempo(with_tempo(120.0F));
    EXPECT_EQ(model.midiClockTempo(), "120.00");
    EXPECT_EQ(screen().focusedItemText(), "120.00");
    EXPECT_EQ(tempo.count(), 2);
}

}  // namespace
}  // namespace vq::odr::renderer
