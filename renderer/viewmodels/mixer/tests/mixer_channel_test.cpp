/*
 * Drives a single MixerChannel directly and checks its state and its signals. Setters are called
 * twice with the same value to show that the second call is silent. The meter tests follow one
 * path: a rise lifts and holds the peak, a fall leaves it standing, and a timer later lets it down
 * to the current meter. Those releases arrive through the Qt event loop, so tests that depend on
 * them must process events or wait.
 */
#include "viewmodels/mixer/mixer_channel.hpp"
#include "viewmodels/testing/qt_application.hpp"
#include "app/testing/waiting.hpp"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

class MixerChannels : public ::testing::Test {
protected:
    // Declared before the channel so that it is constructed first and destroyed last; the
    // channel's peak timers need a Qt application around them.
    testing::qt_application app;
    MixerChannel channel;
};

TEST_F(MixerChannels, AFreshChannelIsAnEmptyTrack)
{
    EXPECT_EQ(channel.type(), MixerChannel::Empty);
    EXPECT_EQ(channel.meterLeft(), 0);
    EXPECT_EQ(channel.peakRight(), 0);
    EXPECT_FALSE(channel.mute() || channel.muteBySolo() || channel.solo() || channel.selected() || channel.arm());
    EXPECT_TRUE(channel.name().isEmpty() && channel.color().isEmpty() && channel.volumeLabel().isEmpty());
}

TEST_F(MixerChannels, SettersAnnounceOnlyARealChange)
{
    QSignalSpy volume(&channel, &MixerChannel::volumeChanged);
    QSignalSpy name(&channel, &MixerChannel::nameChanged);
    QSignalSpy type(&channel, &MixerChannel::typeChanged);
    channel.setVolume(0.5f);
    channel.setVolume(0.5f);
    channel.setName("Bass");
    // A separately built string with equal content is no change either.
    channel.setName(QString::fromUtf8("Bass"));
    channel.setType(MixerChannel::Audio);
    channel.setType(MixerChannel::Audio);
    EXPECT_EQ(volume.count(), 1);
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(type.count(), 1);
}

TEST_F(MixerChannels, ATypeNumberOutsideTheListIsKept)
{
    // An unlisted number must survive the setter unchanged and not be folded into Empty.
    channel.setType(static_cast<MixerChannel::Type>(42));
    EXPECT_EQ(static_cast<int>(channel.type()), 42);
    EXPECT_NE(channel.type(), MixerChannel::Empty);
}

TEST_F(MixerChannels, ARiseHoldsThePeakAndAFallMovesOnlyTheMeters)
{
    QSignalSpy meters(&channel, &MixerChannel::metersChanged);
    QSignalSpy left(&channel, &MixerChannel::peakLeftChanged);
    QSignalSpy right(&channel, &MixerChannel::peakRightChanged);

    channel.setMeter(0.5f, 0.2f);
    EXPECT_EQ(meters.count(), 1);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(right.count(), 1);
    EXPECT_TRUE(channel.peakLeftHeld() && channel.peakRightHeld());

    channel.setMeter(0.5f, 0.2f);
    EXPECT_EQ(meters.count(), 1);

    // Both sides fall, which gives one metersChanged for the pair, while the peaks stay at 0.5 and
    // 0.2.
    channel.setMeter(0.4f, 0.1f);
    EXPECT_EQ(meters.count(), 2);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(right.count(), 1);
    EXPECT_EQ(channel.peakLeft(), 0.5f);
    EXPECT_EQ(channel.peakRight(), 0.2f);
}

TEST_F(MixerChannels, APeakFallsToTheMeterASecondAfterItsLastRise)
{
    channel.setMeter(0.5f, 0.2f);
    channel.setMeter(0.3f, 0.0f);
    // The spies are attached after the rise, so they count only what the release of the peaks
    // announces.
    QSignalSpy left(&channel, &MixerChannel::peakLeftChanged);
    QSignalSpy right(&channel, &MixerChannel::peakRightChanged);
    ASSERT_TRUE(testing::process_events_until([&] { return left.count() >= 1 && right.count() >= 1; }))
        << "both peaks released";

    EXPECT_EQ(channel.peakLeft(), 0.3f);
    EXPECT_EQ(channel.peakRight(), 0.0f);
    // The left peak lands on 0.3 and is held again, so it may be released more than once before
    // the wait ends. The right one lands on 0 and changes exactly once.
    EXPECT_GE(left.count(), 1);
    EXPECT_EQ(right.count(), 1);
    // The left side still has a level and keeps following it; the right
    // one is silent and is not held again.
    EXPECT_TRUE(channel.peakLeftHeld());
    EXPECT_FALSE(channel.peakRightHeld());
}

TEST_F(MixerChannels, ResettingThePeaksStopsTheirTimers)
{
    channel.setMeter(0.5f, 0.2f);
    channel.resetPeaks();
    EXPECT_EQ(channel.peakLeft(), 0);
    EXPECT_EQ(channel.peakRight(), 0);
    EXPECT_FALSE(channel.peakLeftHeld() || channel.peakRightHeld());
}

TEST_F(MixerChannels, AChannelDestroyedWhileHoldingAPeakGetsNoTimeout)
{
    auto held = std::make_unique<MixerChannel>();
    held->setMeter(0.9f, 0.9f);
    held.reset();
    // The holds were still running at the destruction. A timeout reaching the deleted channel
    // would strike during this wait, so getting through it is the whole check.
    QTest::qWait(MixerChannel::peak_hold_ms + 200);  // past the hold of its peaks
    SUCCEED();
}

}  // namespace
}  // namespace vq::odr::renderer
