/*
 * Keeps the state of one mixer strip and runs the peak hold of its meters. Levels arrive through
 * setMeter(), which lifts a peak at once and restarts that side's timer; when the timer fires, the
 * peak drops to the current level and is held again while that level is above 0. The plain setters
 * hand over to store_and_notify with the signal that belongs to their value.
 */
#include "viewmodels/mixer/mixer_channel.hpp"

#include "viewmodels/store_and_notify.hpp"

namespace vq::odr::renderer {
namespace {

void make_peak_hold(QTimer& timer)
{
    // Each start gives one timeout; release_peak() decides whether another one follows.
    timer.setSingleShot(true);
    timer.setInterval(MixerChannel::peak_hold_ms);
}

// The peak falls to the meter, and keeps following it second by second while
// there is a level; the caller announces it even when it did not move.
void release_peak(float& peak, float meter, QTimer& hold)
{
    peak = meter;
    // With a peak of 0.8 and a meter of 0.3, the timeout sets the peak to 0.3 and waits another
    // 1000 ms. Once the meter is 0, the peak becomes 0 and the timer stays off, so a silent strip
    // causes no more wakeups.
    if (peak > 0) {
        hold.start();
    }
}

}  // namespace

MixerChannel::MixerChannel(QObject* parent) : QObject(parent)
{
    make_peak_hold(leftHold_);
    make_peak_hold(rightHold_);
    connect(&leftHold_, &QTimer::timeout, this, &MixerChannel::releasePeakLeft);
    connect(&rightHold_, &QTimer::timeout, this, &MixerChannel::releasePeakRight);
}

void MixerChannel::setMeter(float left, float right)
{
    // Only a strict rise restarts the hold; a level equal to the peak lets the running time go on.
    // The peaks are handled before the meters, so a slot on peakLeftChanged still reads the
    // previous meter values.
    if (peakLeft_ < left) {
        leftHold_.start();
        peakLeft_ = left;
        emit peakLeftChanged();
    }
    if (peakRight_ < right) {
        rightHold_.start();
        peakRight_ = right;
        emit peakRightChanged();
    }
    if (meterLeft_ != left || meterRight_ != right) {
        meterLeft_ = left;
        meterRight_ = right;
        emit metersChanged();
    }
}

void MixerChannel::resetPeaks()
{
    // The timers stop first, because a timeout still pending would set the peak back to the
    // meter's level. The meters themselves keep their values.
    leftHold_.stop();
    rightHold_.stop();
    setPeakLeft(0);
    setPeakRight(0);
}

void MixerChannel::releasePeakLeft()
{
    release_peak(peakLeft_, meterLeft_, leftHold_);
    emit peakLeftChanged();
}

void MixerChannel::releasePeakRight()
{
    release_peak(peakRight_, meterRight_, rightHold_);
    emit peakRightChanged();
}

// Changes the level alone: unlike setMeter(), it neither lifts the peak nor starts a timer. Both
// sides share metersChanged.
void MixerChannel::setMeterLeft(float value)
{
    store_and_notify(this, meterLeft_, value, &MixerChannel::metersChanged);
}

void MixerChannel::setMeterRight(float value)
{
    store_and_notify(this, meterRight_, value, &MixerChannel::metersChanged);
}

// Starts no hold, so the value stays until a higher level arrives or a timer that is already
// running fires.
void MixerChannel::setPeakLeft(float value)
{
    store_and_notify(this, peakLeft_, value, &MixerChannel::peakLeftChanged);
}

void MixerChannel::setPeakRight(float value)
{
    store_and_notify(this, peakRight_, value, &MixerChannel::peakRightChanged);
}

void MixerChannel::setPan(float value)
{
    store_and_notify(this, pan_, value, &MixerChannel::panChanged);
}

void MixerChannel::setVolume(float value)
{
    store_and_notify(this, volume_, value, &MixerChannel::volumeChanged);
}

void MixerChannel::setArm(bool value)
{
    store_and_notify(this, arm_, value, &MixerChannel::armChanged);
}

void MixerChannel::setMute(bool value)
{
    store_and_notify(this, mute_, value, &MixerChannel::muteChanged);
}

void MixerChannel::setMuteBySolo(bool value)
{
    store_and_notify(this, muteBySolo_, value, &MixerChannel::muteBySoloChanged);
}

void MixerChannel::setSolo(bool value)
{
    store_and_notify(this, solo_, value, &MixerChannel::soloChanged);
}

void MixerChannel::setSelected(bool value)
{
    store_and_notify(this, selected_, value, &MixerChannel::selectedChanged);
}

void MixerChannel::setName(const QString& value)
{
    store_and_notify(this, name_, value, &MixerChannel::nameChanged);
}

void MixerChannel::setType(Type value)
{
    store_and_notify(this, type_, value, &MixerChannel::typeChanged);
}

void MixerChannel::setVolumeLabel(const QString& value)
{
    store_and_notify(this, volumeLabel_, value, &MixerChannel::volumeLabelChanged);
}

void MixerChannel::setPanLabel(const QString& value)
{
    store_and_notify(this, panLabel_, value, &MixerChannel::panLabelChanged);
}

void MixerChannel::setColor(const QString& value)
{
    store_and_notify(this, color_, value, &MixerChannel::colorChanged);
}

}  // namespace vq::odr::renderer
