/*
 * Feeds one eight-track model to the full and to the limited mixer observer and checks what a
 * batch brings to the mixer view model. A test attaches an observer, which shows the whole model
 * once, then edits tracks or view state, notifies, and waits for the next batch. The cases turn on
 * which pending record wins: a whole model, a whole track, single properties, meters, the view
 * state or the preset name.
 */
#include "display/observers/mixer_observers.hpp"
#include "display/observers/testing/recording_display_controller.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
namespace m = models;

class MixerObservers : public ::testing::Test {
protected:
    MixerObservers()
    {
        // The tracks are T0 to T7, all metering 0.25, so a meter still at 0.25 later means that no
        // new level was applied to it.
        for (int index = 0; index < 8; ++index) {
            m::mixer_track track;
            track.name = "T" + std::to_string(index);
            track.type = m::track_type::audio;
            track.meter = {0.25F, 0.25F};
            model.data().track_infos.push_back(track);
        }
    }

    // Hands the model to an observer and applies its first whole batch.
    void attach(const std::shared_ptr<m::mixer_viewmodel::observer>& observer)
    {
        // The whole notification and its batch give the display a known state, so spies made after
        // attach() see just the changes a test makes.
        model.set_observer(observer);
        model.notify_model_changed();
        apply_batch();
    }

    void apply_batch() { ASSERT_TRUE(testing::wait_for_batch(*controller)) << "a batch on the display model"; }

    MixerChannel& channel(int index) { return *mixer.channel(index); }
    m::mixer_track& track(int index) { return model.data().track_infos[static_cast<std::size_t>(index)]; }

    testing::qt_application app;
    std::shared_ptr<testing::recording_display_controller> controller =
        std::make_shared<testing::recording_display_controller>();
    MixerModel& mixer = *controller->model.mixerModel();
    m::mixer_viewmodel model;
    // Both observers write to the same mixer view model through one controller, so a test that
    // attaches the second one starts from what the first one showed.
    std::shared_ptr<DeviceDisplayMixerModelObserver> full =
        std::make_shared<DeviceDisplayMixerModelObserver>(controller);
    std::shared_ptr<DeviceDisplayMixerModelLimitedObserver> limited =
        std::make_shared<DeviceDisplayMixerModelLimitedObserver>(controller);
};

TEST_F(MixerObservers, EightWholeTracksInOneBatchAreOneWholeModel)
{
    attach(full);
    EXPECT_EQ(channel(7).name(), "T7");
    QSignalSpy peaks(&channel(0), &MixerChannel::peakLeftChanged);
    for (int index = 0; index < 8; ++index) {
        track(index).name = "N" + std::to_string(index);
        full->track_changed(model, index);
    }
    apply_batch();
    EXPECT_EQ(channel(3).name(), "N3");
    // Only a whole model drops the held peaks.
    EXPECT_GE(peaks.count(), 1);
}

TEST_F(MixerObservers, AWholeTrackCarriesItsMeterAndDropsTheOtherMeters)
{
    attach(full);
    track(0).meter = {0.5F, 0.5F};
    track(1).meter = {0.75F, 0.75F};
    // Levels 0.5 and 0.75 are waiting when the whole track 0 arrives. Track 0 brings its own 0.5,
    // the rest of the waiting meters is dropped, and channel 1 stays at 0.25.
    model.notify_meters_changed();
    track(0).name = "Lead";
    full->track_changed(model, 0);
    apply_batch();
    EXPECT_EQ(channel(0).name(), "Lead");
    EXPECT_FLOAT_EQ(channel(0).meterLeft(), 0.5F);
    EXPECT_FLOAT_EQ(channel(1).meterLeft(), 0.25F);
    EXPECT_FALSE(full->hasPendingChanges());

    // The model still holds 0.75 for track 1, so the next meter notification is enough to show it.
    model.notify_meters_changed();
    apply_batch();
    EXPECT_FLOAT_EQ(channel(1).meterLeft(), 0.75F);
}

TEST_F(MixerObservers, SingleTrackPropertiesAreAppliedAndAMeterPropertyOnlyLogs)
{
    attach(full);
    track(2).mute = true;
    track(2).volume_label = "-6 dB";
    track(2).meter = {1.0F, 1.0F};
    model.notify_track_property_changed(2, m::track_info_property::mute);
    model.notify_track_property_changed(2, m::track_info_property::volume_label);
    // A level of 1.0 is in the model by now, but neither the other two properties nor this
    // notification brings it along: the channel still shows 0.25.
    model.notify_track_property_changed(2, m::track_info_property::meter);
    // Indexes outside the tracks change nothing.
    model.notify_track_property_changed(8, m::track_info_property::mute);
    model.notify_track_property_changed(-1, m::track_info_property::mute);
    apply_batch();
    EXPECT_TRUE(channel(2).mute());
    EXPECT_EQ(channel(2).volumeLabel(), "-6 dB");
    EXPECT_FLOAT_EQ(channel(2).meterLeft(), 0.25F);
}

TEST_F(MixerObservers, TheLimitedObserverKeepsOnlyNamesSelectionAndColours)
{
    attach(limited);
    track(1).volume = 0.9F;
    // A volume change alone leaves nothing pending in the limited observer, so there is no batch
    // to wait for.
    model.notify_track_property_changed(1, m::track_info_property::volume);
    EXPECT_FALSE(limited->hasPendingChanges());

    track(1).name = "Bass";
    track(1).color = "#00ff00";
    track(1).volume = 0.9F;
    // The whole track is cut down on its way: the name and the colour arrive, while the volume of
    // 0.9 stays behind until the whole model is sent below.
    limited->track_changed(model, 1);
    apply_batch();
    EXPECT_EQ(channel(1).name(), "Bass");
    EXPECT_EQ(channel(1).color(), "#00ff00");
    EXPECT_NE(channel(1).volume(), 0.9F);

    // Parameter pages reach it as a whole model.
    model.data().number_of_parameter_pages = 3;
    limited->parameter_pages_changed(model);
    apply_batch();
    EXPECT_EQ(mixer.parameterRowModel()->numPages(), 3);
    EXPECT_FLOAT_EQ(channel(1).volume(), 0.9F);
}

// What the encoders change, the track buttons' mode, the DAW's style and
// tempo: the last view state of a batch is shown, a whole model brings its
// own, and the limited observer leaves them to the mixer page.
TEST_F(MixerObservers, TheLastViewStateOfABatchIsShownAndAWholeModelCarriesIt)
{
    attach(full);
    QSignalSpy focus(&mixer, &MixerModel::mixerFocusChanged);
    QSignalSpy tempo(&mixer, &MixerModel::dawTempoChanged);
    model.set_focus(MixerModel::Pan);
    model.set_daw_tempo(98.5F);
    model.notify_property_changed();
    model.set_focus(MixerModel::Parameters);
    model.set_track_control_mode(MixerModel::Solo);
    model.set_page_style(MixerModel::CubaseStyle);
    model.set_daw_tempo(133.25F);
    model.notify_property_changed();
    apply_batch();
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(tempo.count(), 1);
    EXPECT_EQ(mixer.mixerFocus(), MixerModel::Parameters);
    EXPECT_EQ(mixer.trackControlMode(), MixerModel::Solo);
    EXPECT_EQ(mixer.pageStyle(), MixerModel::CubaseStyle);
    EXPECT_EQ(mixer.dawTempo(), "133.25 BPM");

    attach(limited);
    // The limited observer ignores the notification of this tempo, but the value stays in the
    // model, and the whole model sent afterwards shows it with two decimals, "90.00 BPM".
    model.set_daw_tempo(90.0F);
    model.notify_property_changed();
    EXPECT_FALSE(limited->hasPendingChanges());
    model.set_focus(MixerModel::Volume);
    model.notify_model_changed();
    apply_batch();
    EXPECT_EQ(mixer.mixerFocus(), MixerModel::Volume);
    EXPECT_EQ(mixer.dawTempo(), "90.00 BPM");
}

TEST_F(MixerObservers, APresetNameAloneSetsOnlyThePresetName)
{
    attach(full);
    QSignalSpy preset(&mixer, &MixerModel::selectedPluginPresetNameChanged);
    QSignalSpy focus(&mixer, &MixerModel::mixerFocusChanged);
    QSignalSpy peaks(&channel(0), &MixerChannel::peakLeftChanged);
    QSignalSpy pages(mixer.parameterRowModel(), &ErpRowModel::numPagesChanged);
    model.data().plugin_preset_name = "Warm Pad";
    // Four pages are in the model too, yet numPagesChanged stays silent: the preset notification
    // carries the name and not the page count. The silent peaks show that no whole model was
    // applied.
    model.data().number_of_parameter_pages = 4;
    model.notify_preset_name_changed();
    apply_batch();
    EXPECT_EQ(mixer.selectedPluginPresetName(), "Warm Pad");
    EXPECT_EQ(preset.count(), 1);
    EXPECT_EQ(focus.count(), 0);
    EXPECT_EQ(peaks.count(), 0);
    EXPECT_EQ(pages.count(), 0);
}

}  // namespace
}  // namespace vq::odr::renderer
