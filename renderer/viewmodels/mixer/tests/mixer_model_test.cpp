/*
 * Drives a MixerModel through its public writers and reads the result from its channels, button
 * rows, encoder rows and page properties. Most tests pair a write with a signal spy, because the
 * number of announcements matters as much as the final value. The fixture's model is joined to a
 * real plug-in chain, while two tests build a model without one. Flashing depends on a running
 * timer, so the tests about it process events or wait, and the last test pushes a whole snapshot
 * through at once.
 */
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/testing/qt_application.hpp"
#include "app/testing/waiting.hpp"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vq::odr::renderer {
namespace {

models::mixer_track track(const char* name, bool selected = false)
{
    models::mixer_track track;
    track.name = name;
    track.color = "#ff0000";
    track.type = models::track_type::audio;
    track.selected = selected;
    // The level is not zero, so a peak that reads 0 after a snapshot cannot be explained by a
    // silent track.
    track.meter = {0.5F, 0.25F};
    return track;
}

class MixerModels : public ::testing::Test {
protected:
    testing::qt_application app;
    // Must come before the model, which is given its address; members are destroyed in reverse
    // order, so the chain also outlives the model.
    PluginChainModel chain;
    MixerModel model{&chain};
};

TEST_F(MixerModels, ChannelSettersAnnounceOnlyChangesAndIgnoreIndexesOutside)
{
    MixerChannel& channel = *model.channel(3);
    QSignalSpy arm(&channel, &MixerChannel::armChanged);
    QSignalSpy name(&channel, &MixerChannel::nameChanged);
    QSignalSpy pan(&channel, &MixerChannel::panChanged);
    model.setChannelArm(3, true);
    model.setChannelArm(3, true);
    model.setChannelName(3, "Keys");
    model.setChannelName(3, "Keys");
    model.setChannelPan(3, -0.5F);
    model.setChannelPan(3, -0.5F);
    EXPECT_EQ(arm.count(), 1);
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(pan.count(), 1);

    // One below the range, the first past it and one far past it. The last writer would raise the
    // page-wide flag if it acted on such an index.
    for (int index : {-1, 8, 1000}) {
        model.setChannelMute(index, true);
        model.setChannelName(index, "x");
        model.setChannelMuteBySolo(index, true, true);
    }
    EXPECT_EQ(model.channel(8), nullptr);
    EXPECT_FALSE(model.anyMuteBySoloActive());
}

TEST_F(MixerModels, HostTextWithBadUtf8ShowsReplacementCharacters)
{
    // The byte 0xff never occurs in valid UTF-8, so decoding replaces it with U+FFFD and keeps the
    // "A" before it.
    model.setChannelName(0, "A\xff");
    EXPECT_EQ(model.channel(0)->name(), QString::fromUtf16(u"A\uFFFD"));
}

TEST_F(MixerModels, MetersGoToTheChannelsFromTheLeftAndExtraPairsAreIgnored)
{
    // Ten pairs for eight channels: the pairs at 8 and 9 have nowhere to go, and channel 7 takes
    // the last one used.
    std::vector<models::track_meter> meters(10, models::track_meter{0.5F, 0.2F});
    QSignalSpy peak(model.channel(7), &MixerChannel::peakLeftChanged);
    model.setMeters(meters);
    EXPECT_EQ(model.channel(7)->meterLeft(), 0.5F);
    EXPECT_EQ(model.channel(7)->peakRight(), 0.2F);
    EXPECT_EQ(peak.count(), 1);

    QSignalSpy meter(model.channel(0), &MixerChannel::metersChanged);
    model.setMeters(meters);
    EXPECT_EQ(meter.count(), 0);
    // A shorter list touches only the channels it reaches. Channel 0 falls from 0.5 to 0.4 with
    // its peak still held at 0.5, and channel 1 keeps its old level and is not set to zero.
    model.setMeters(std::vector<models::track_meter>{{0.4F, 0.1F}});
    EXPECT_EQ(meter.count(), 1);
    EXPECT_EQ(model.channel(0)->peakLeft(), 0.5F);
    EXPECT_EQ(model.channel(1)->meterLeft(), 0.5F);
}

TEST_F(MixerModels, TrackControlModeIsMuteOrSolo)
{
    QSignalSpy mode(&model, &MixerModel::trackControlModeChanged);
    // 2 is stored as Solo, so the 1 that follows is no change and the count stays at one.
    model.setTrackControlMode(2);
    EXPECT_EQ(model.trackControlMode(), MixerModel::Solo);
    model.setTrackControlMode(1);
    EXPECT_EQ(mode.count(), 1);
    model.setTrackControlMode(0);
    EXPECT_EQ(model.trackControlMode(), MixerModel::Mute);
}

TEST_F(MixerModels, TempoShowsTwoDecimals)
{
    QSignalSpy tempo(&model, &MixerModel::dawTempoChanged);
    model.setDawTempo(120.0F);
    EXPECT_EQ(model.dawTempo(), QStringLiteral("120.00 BPM"));
    // 99.999 rounds to "100.00 BPM". The 100.0 that follows gives the same text and is not
    // announced, so the count is two after three calls: a change is judged by the text shown, not
    // by the number.
    model.setDawTempo(99.999F);
    EXPECT_EQ(model.dawTempo(), QStringLiteral("100.00 BPM"));
    model.setDawTempo(100.0F);
    EXPECT_EQ(tempo.count(), 2);
}

TEST_F(MixerModels, MuteBySoloFlashesTheMuteButtonWhileTheTimerRuns)
{
    // A fresh channel is Empty, so it gets a real track type before its button is examined.
    model.setChannelType(3, MixerChannel::Audio);
    ButtonViewModel* muteRow = model.pageButtons()->defaultState();
    QSignalSpy any(&model, &MixerModel::anyMuteBySoloActiveChanged);

    // With the last argument true, the page-wide flag and the flash timer are already up to date
    // when the call returns.
    model.setChannelMuteBySolo(3, true, true);
    EXPECT_TRUE(model.anyMuteBySoloActive());
    EXPECT_TRUE(model.flashing());
    EXPECT_TRUE(muteRow->button(3)->flashing());

    QSignalSpy flash(&model, &MixerModel::flashStateChanged);
    ASSERT_TRUE(testing::process_events_until([&] { return flash.count() >= 1; })) << "a flash of the timer";
    // The page and the mute row must show the same phase, or things that flash by one would be out
    // of step with those that flash by the other.
    EXPECT_EQ(model.flashState(), muteRow->flashState());

    // The channel's own mute wins over the mute by solo: the button is checked and steady. Taking
    // the mute away brings the flashing back, because the mute by solo was still set underneath.
    model.setChannelMute(3, true);
    EXPECT_FALSE(muteRow->button(3)->flashing());
    EXPECT_TRUE(muteRow->button(3)->checked());
    model.setChannelMute(3, false);
    EXPECT_TRUE(muteRow->button(3)->flashing());

    model.setChannelMuteBySolo(3, false, true);
    EXPECT_FALSE(model.anyMuteBySoloActive());
    EXPECT_FALSE(model.flashing());
    // One change when the flag rose and one when it fell; switching the channel's own mute in
    // between announced nothing.
    EXPECT_EQ(any.count(), 2);
}

TEST_F(MixerModels, AHiddenPageDoesNotFlash)
{
    model.setChannelType(3, MixerChannel::Audio);
    model.setShown(false);
    model.setChannelMuteBySolo(3, true, true);
    // The flag describes the tracks and is set even on a hidden page. Only the timer depends on
    // being shown, so showing the page starts it without any new channel data.
    EXPECT_TRUE(model.anyMuteBySoloActive());
    EXPECT_FALSE(model.flashing());
    model.setShown(true);
    EXPECT_TRUE(model.flashing());
    model.setShown(false);
    EXPECT_FALSE(model.flashing());
}

TEST_F(MixerModels, TimersStopWithTheModel)
{
    // Destroyed with the flash timer and two peak holds running. The wait of 1200 ms outlasts the
    // flash interval, so a timeout reaching the deleted model would strike within it; there is
    // nothing else to assert.
    auto doomed = std::make_unique<MixerModel>(nullptr);
    doomed->setChannelMuteBySolo(0, true, true);
    doomed->setMeters(std::vector<models::track_meter>{{0.9F, 0.9F}});
    doomed.reset();
    QTest::qWait(MixerModel::flash_interval_ms + 200);
}

TEST_F(MixerModels, TheSelectedTracksNameAndColourAreFollowed)
{
    model.setChannelName(2, "Drums");
    model.setChannelColor(2, "#00ff00");
    QSignalSpy name(&model, &MixerModel::selectedTrackNameChanged);

    model.setChannelSelected(2, true);
    EXPECT_EQ(model.selectedTrackName(), QStringLiteral("Drums"));
    EXPECT_EQ(model.selectedTrackColor(), QStringLiteral("#00ff00"));
    // The page follows later edits of the selected channel too, not just the moment of selection.
    model.setChannelColor(2, "#0000ff");
    EXPECT_EQ(model.selectedTrackColor(), QStringLiteral("#0000ff"));
    model.setChannelName(2, "Kit");
    EXPECT_EQ(model.selectedTrackName(), QStringLiteral("Kit"));

    // The new selection arrives before the old one is cleared, so for a moment two channels are
    // selected. Channel 5 has no name, and clearing channel 2 must not bring "Kit" back.
    model.setChannelSelected(5, true);
    model.setChannelSelected(2, false);
    EXPECT_EQ(model.selectedTrackName(), QString());
    // The three changes are "Drums", "Kit" and the empty name. Clearing channel 5 afterwards
    // leaves the name empty and adds no fourth.
    EXPECT_EQ(name.count(), 3);
    model.setChannelSelected(5, false);
    EXPECT_TRUE(model.selectedTrackName().isEmpty() && model.selectedTrackColor().isEmpty());
    EXPECT_EQ(name.count(), 3);
}

TEST_F(MixerModels, TheParametersFocusSwapsRowsAndHidesTheScreenModel)
{
    model.setChannelType(1, MixerChannel::Midi);
    ButtonViewModel* muteRow = model.pageButtons()->defaultState();
    EXPECT_EQ(model.buttonRowModel(), model.pageButtons());
    EXPECT_EQ(model.erpRowModel(), model.knobRowModel());
    ASSERT_NE(model.screenModel(), nullptr);
    EXPECT_EQ(muteRow->button(1)->text(), QStringLiteral("Mute"));
    // The parameter buttons use the chain's own row object, not a copy, so changes to that row
    // show on the page directly.
    EXPECT_EQ(model.parameterPageButtons()->defaultState(), chain.dawChainRow());

    QSignalSpy rows(&model, &MixerModel::buttonRowModelChanged);
    QSignalSpy screen(&model, &MixerModel::screenModelChanged);
    model.setMixerFocus(MixerModel::Parameters);
    // The repeated focus must announce neither the rows nor the screen a second time.
    model.setMixerFocus(MixerModel::Parameters);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(screen.count(), 1);
    EXPECT_EQ(model.buttonRowModel(), model.parameterPageButtons());
    EXPECT_EQ(model.erpRowModel(), model.parameterRowModel());
    // The screen model is null in this focus, so whoever reads it has to cope with null.
    EXPECT_EQ(model.screenModel(), nullptr);
    EXPECT_TRUE(muteRow->button(1)->text().isEmpty());

    // These labels arrive while the volume and pan encoders are not on the page. They must be
    // kept, because the switch to Pan below has to show "L20" without a new write.
    model.setChannelVolumeLabel(1, "-6 dB");
    model.setChannelPanLabel(1, "L20");
    model.setMixerFocus(MixerModel::Pan);
    EXPECT_EQ(muteRow->button(1)->text(), QStringLiteral("Mute"));
    EXPECT_EQ(model.knobRowModel()->parameter(1)->name(), QStringLiteral("Pan"));
    EXPECT_EQ(model.knobRowModel()->parameter(1)->valueString(), QStringLiteral("L20"));
}

TEST_F(MixerModels, TheSelectedPluginNameComesFromTheChain)
{
    QSignalSpy plugin(&model, &MixerModel::selectedTrackPluginNameChanged);
    // The selected position counts from zero, so 1 picks "Reverb".
    chain.setDawPluginChain({{"EQ"}, {"Reverb"}}, 1, true, 0);
    EXPECT_EQ(plugin.count(), 1);
    EXPECT_EQ(model.selectedTrackPluginName(), QStringLiteral("Reverb"));
    EXPECT_TRUE(MixerModel(nullptr).selectedTrackPluginName().isEmpty());
}

TEST_F(MixerModels, ASnapshotFillsTheChannelsParametersAndResetsThePeaks)
{
    // Raises every peak first, so that the snapshot has something to drop and peakLeftChanged is a
    // real change on all eight channels.
    model.setMeters(std::vector<models::track_meter>(8, models::track_meter{0.9F, 0.9F}));
    models::mixer_model_track_data data;
    data.track_infos = {track("Bass"), track("Lead", true), track("Pad")};
    data.selected_track_parameters[0] = {"Mix", 0.6F, "On", models::display_type::switch_button, "FX"};
    data.selected_track_parameters[1] = {"Mode", 0.5F, "Saw", models::display_type::text, ""};
    data.selected_track_parameters[2] = {"Pan", 0.25F, "L50", models::display_type::bipolar_knob, ""};
    data.plugin_preset_name = "Warm";
    data.current_parameter_page = 1;
    data.number_of_parameter_pages = 3;
    // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers
    // to them.
    std::vector<std::unique_ptr<QSignalSpy>> peaks;
    for (int index = 0; index < MixerModel::channel_count; ++index) {
        peaks.push_back(std::make_unique<QSignalSpy>(model.channel(index), &MixerChannel::peakLeftChanged));
    }

    model.setMixerData(data, MixerModel::Volume, 1, MixerModel::CubaseStyle, 133.3F);

    EXPECT_EQ(model.channel(1)->name(), QStringLiteral("Lead"));
    EXPECT_EQ(model.selectedTrackName(), QStringLiteral("Lead"));
    // The data names only three tracks. A channel beyond them comes out as Generic with an empty
    // name, not as Empty.
    EXPECT_EQ(model.channel(4)->type(), MixerChannel::Generic);
    EXPECT_TRUE(model.channel(4)->name().isEmpty());
    for (int index = 0; index < MixerModel::channel_count; ++index) {
        EXPECT_EQ(model.channel(index)->peakLeft(), 0);
        EXPECT_FALSE(model.channel(index)->peakLeftHeld());
        EXPECT_GE(peaks[static_cast<std::size_t>(index)]->count(), 1) << index;
    }
    EXPECT_EQ(model.trackControlMode(), MixerModel::Solo);
    EXPECT_EQ(model.pageStyle(), MixerModel::CubaseStyle);
    EXPECT_EQ(model.selectedPluginPresetName(), QStringLiteral("Warm"));
    EXPECT_EQ(model.dawTempo(), QStringLiteral("133.30 BPM"));
    ErpRowModel* row = model.parameterRowModel();
    EXPECT_EQ(row->currentPage(), 1);
    EXPECT_EQ(row->numPages(), 3);

    auto* toggle = qobject_cast<DiscreteErpValueModel*>(row->parameter(0)->value());
    ASSERT_NE(toggle, nullptr);
    // A switch becomes a discrete value with two positions, and 0.6 lands on the upper one, 1.
    EXPECT_EQ(toggle->numValues(), 2);
    EXPECT_EQ(toggle->value(), 1);
    auto* text = qobject_cast<DiscreteErpValueModel*>(row->parameter(1)->value());
    ASSERT_NE(text, nullptr);
    // A text parameter has no count of its own here and is spread over 128 positions, so 0.5 lands
    // on 64.
    EXPECT_EQ(text->numValues(), 128);
    EXPECT_EQ(text->value(), 64);
    auto* knob = qobject_cast<KnobErpValueModel*>(row->parameter(2)->value());
    ASSERT_NE(knob, nullptr);
    EXPECT_TRUE(knob->bipolar());
    EXPECT_EQ(knob->valueString(), QStringLiteral("L50"));
    EXPECT_TRUE(row->parameter(0)->visible());
    EXPECT_EQ(row->parameter(0)->sectionName(), QStringLiteral("FX"));
    // Parameter 3 was never filled in the data, so its encoder stays hidden.
    EXPECT_FALSE(row->parameter(3)->visible());

    // The same snapshot with no track selected: the name shown before must be cleared, not left
    // over. The focus moves to Parameters in the same call, which takes the screen model away.
    data.track_infos[1].selected = false;
    model.setMixerData(data, MixerModel::Parameters, 0, 0, 133.3F);
    EXPECT_TRUE(model.selectedTrackName().isEmpty());
    EXPECT_EQ(model.screenModel(), nullptr);
}

}  // namespace
}  // namespace vq::odr::renderer
