/*
 * Turns track snapshots and single updates from the DAW into the state of the mixer page. The
 * setters write into the MixerChannel objects, and the handlers wired in connectChannel() carry
 * each change on to the mute and solo rows, the encoder row, the screen and the selected track's
 * texts. The focus decides which set of page models is handed out: Parameters has its own buttons
 * and encoders, every other focus shares the mixer's. A timer flashes the mute buttons, and runs
 * only while the page is shown and some channel is muted by another's solo.
 */
#include "viewmodels/mixer/mixer_model.hpp"

#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/store_and_notify.hpp"
#include "viewmodels/utf8_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace vq::odr::renderer {
namespace {

// channels_ is indexed without a check of its own, so setters that take an index from outside pass
// through this test, directly or through channel(), and ignore a bad one.
bool in_range(int index)
{
    return index >= 0 && index < MixerModel::channel_count;
}

// Only Empty hides a strip; a type number without an enumerator counts as shown.
bool shown(const MixerChannel& channel)
{
    return channel.type() != MixerChannel::Empty;
}

// The screen reader's entry for the encoder readouts of this page.
constexpr LinkedControl knob_readout{3, 0};

// The slot's value model when it already has that class, else a new one
// installed in the slot.
template <class Model>
Model* ensure_value_model(ErpRowModel& row, int index)
{
    ErpParameter* parameter = row.parameter(index);
    // qobject_cast gives null for an empty slot as well as for a model of another class, so both
    // get a new model. A slot that keeps its kind keeps its object, and a new snapshot only
    // changes the values in it.
    if (auto* model = qobject_cast<Model*>(parameter->value())) {
        return model;
    }
    auto* model = new Model(&row);
    row.setParameterValue(index, model);
    return model;
}

// What a channel shows when the snapshot has no track for it.
models::mixer_track default_track()
{
    models::mixer_track track;
    track.type = models::track_type::generic_track;
    return track;
}

}  // namespace

MixerModel::MixerModel(PluginChainModel* pluginChain, QObject* parent)
    : AbstractPageViewModel(parent), pluginChain_(pluginChain)
{
    muteRow_ = new ButtonViewModel;
    soloRow_ = new ButtonViewModel;
    pageButtons_ = new PageButtonViewModel(muteRow_, soloRow_, this);
    parameterPageButtons_ = new PageButtonViewModel(nullptr, nullptr, this);
    knobRow_ = new ErpRowModel(this);
    parameterRow_ = new ErpRowModel(this);
    screenModel_ = new ScreenViewModel(this);

    flashTimer_.setInterval(flash_interval_ms);
    // Only the mute row is toggled; its flashStateChanged is passed on below as the page's own
    // signal, and flashState() reads the same row.
    connect(&flashTimer_, &QTimer::timeout, this, [this] {
        if (muteRow_) {
            muteRow_->toggleFlashState();
        }
    });
    connect(muteRow_, &ButtonViewModel::flashStateChanged, this, &MixerModel::flashStateChanged);
    connect(this, &MixerModel::anyMuteBySoloActiveChanged, this, &MixerModel::updateFlashTimer);

    knobRow_->resetCurrentPage();
    knobRow_->setPageType(1);
    screenModel_->setErpLinkedControls({knob_readout});

    for (int index = 0; index < channel_count; ++index) {
        connectChannel(index);
    }
    // Makes every channel fill in its knob's name and text for the starting focus. The three page
    // model signals are connected only afterwards, so they stay quiet here.
    emit mixerFocusChanged();
    connect(this, &MixerModel::mixerFocusChanged, this, &MixerModel::buttonRowModelChanged);
    connect(this, &MixerModel::mixerFocusChanged, this, &MixerModel::erpRowModelChanged);
    connect(this, &MixerModel::mixerFocusChanged, this, &MixerModel::screenModelChanged);

    if (pluginChain_) {
        parameterPageButtons_->setDefaultState(pluginChain_->dawChainRow());
        connect(pluginChain_, &PluginChainModel::selectedDawPluginChanged, this,
                &MixerModel::selectedTrackPluginNameChanged);
    }
    // Gives the buttons their texts and states for the starting focus, which setMixerFocus() would
    // otherwise do only on a change.
    for (int index = 0; index < channel_count; ++index) {
        updateChannelButtons(index);
    }
}

void MixerModel::connectChannel(int index)
{
    MixerChannel& channel = channels_[index];
    connect(&channel, &MixerChannel::typeChanged, this, [this, index] {
        const bool visible = shown(channels_[index]);
        if (muteRow_) {
            muteRow_->setButtonVisible(index, visible);
        }
        if (soloRow_) {
            soloRow_->setButtonVisible(index, visible);
        }
        if (knobRow_) {
            knobRow_->parameter(index)->setVisible(visible);
        }
    });
    connect(&channel, &MixerChannel::soloChanged, this, [this, index] { updateSoloButton(index); });
    connect(&channel, &MixerChannel::muteChanged, this, [this, index] { updateMuteButton(index); });
    connect(&channel, &MixerChannel::muteBySoloChanged, this, [this, index] { updateMuteFlashing(index); });
    // A new label reaches the knob only while its value is the one in focus. The other label waits
    // in the channel, and showKnobFocus() picks it up when the focus changes.
    connect(&channel, &MixerChannel::panLabelChanged, this, [this, index] {
        if (mixerFocus_ == Pan) {
            showKnobFocus(index);
        }
    });
    connect(&channel, &MixerChannel::volumeLabelChanged, this, [this, index] {
        if (mixerFocus_ == Volume) {
            showKnobFocus(index);
        }
    });
    connect(&channel, &MixerChannel::nameChanged, this, [this, index] {
        if (knobRow_) {
            knobRow_->parameter(index)->setSectionName(channels_[index].name());
        }
        if (channels_[index].selected()) {
            setSelectedTrackName(channels_[index].name());
        }
    });
    connect(this, &MixerModel::mixerFocusChanged, this, [this, index] { showKnobFocus(index); });
    connect(&channel, &MixerChannel::selectedChanged, this, [this, index] { followSelectedTrack(index); });
    // A new channel is already Empty, so setting it to Empty would announce nothing. Emitting the
    // signal by hand hides the unused buttons and knobs from the start.
    emit channel.typeChanged();
    // Qt calls slots in the order of connection, so the selected track's name and colour are up to
    // date before the screen is given the encoder.
    connect(&channel, &MixerChannel::selectedChanged, this, [this, index] {
        if (channels_[index].selected() && screenModel_ && knobRow_) {
            screenModel_->setErp(knobRow_->parameter(index), false);
        }
    });
}

QObject* MixerModel::buttonRowModel() const
{
    return mixerFocus_ == Parameters ? parameterPageButtons_.data() : pageButtons_.data();
}

QObject* MixerModel::erpRowModel() const
{
    return mixerFocus_ == Parameters ? parameterRow_.data() : knobRow_.data();
}

QObject* MixerModel::screenModel() const
{
    // The Parameters focus has no screen model, so whoever reads this has to accept null.
    return mixerFocus_ == Parameters ? nullptr : screenModel_.data();
}

MixerChannel* MixerModel::channel(int index)
{
    return in_range(index) ? &channels_[index] : nullptr;
}

bool MixerModel::flashState() const
{
    return muteRow_ && muteRow_->flashState();
}

QString MixerModel::selectedTrackPluginName() const
{
    return pluginChain_ ? pluginChain_->selectedDawPluginName() : QString();
}

void MixerModel::setMixerData(const models::mixer_model_track_data& data, int mixerFocus, int trackControlMode,
                              int pageStyle, float dawTempo)
{
    // The track data goes first, so a change of focus afterwards fills the knobs from the new
    // labels rather than the old ones.
    setMixerTrackData(data);
    setMixerFocus(mixerFocus);
    setTrackControlMode(trackControlMode);
    setPageStyle(pageStyle);
    setDawTempo(dawTempo);
}

void MixerModel::setMixerTrackData(const models::mixer_model_track_data& data)
{
    const models::mixer_track empty_track = default_track();
    for (int index = 0; index < channel_count; ++index) {
        const auto at = static_cast<std::size_t>(index);
        // Tracks missing from the snapshot are overwritten with defaults, so no strip keeps the
        // data of an earlier track. The false puts off the count of solo mutes: if the only such
        // mute moved from channel 0 to 3, counting after each channel would switch the flag off
        // and on again, and the flash timer with it.
        setChannelData(index, at < data.track_infos.size() ? data.track_infos[at] : empty_track, false);
    }
    for (int index = 0; index < channel_count; ++index) {
        // Unlike track_infos, this is read without a size test, so the snapshot has to carry
        // channel_count parameters.
        setParameterData(index, data.selected_track_parameters[static_cast<std::size_t>(index)]);
    }
    setSelectedPluginPresetName(from_utf8(std::string_view(data.plugin_preset_name)));
    setParameterPages(data.current_parameter_page, data.number_of_parameter_pages);
    recomputeAnyMuteBySolo();
    // Storing the snapshot's meters may have lifted peaks and started their timers; this drops
    // them again. The signals are emitted as well because the setters say nothing when a peak was
    // already 0.
    for (MixerChannel& channel : channels_) {
        channel.resetPeaks();
        emit channel.peakLeftChanged();
        emit channel.peakRightChanged();
    }
    // Tested after the loop, when every channel has its new selected flag.
    if (!anySelected()) {
        setSelectedTrackName({});
        setSelectedTrackColor({});
    }
}

void MixerModel::setChannelData(int index, const models::mixer_track& track, bool recompute)
{
    if (!in_range(index)) {
        return;
    }
    setChannelArm(index, track.arm);
    setChannelMute(index, track.mute);
    setChannelMuteBySolo(index, track.mute_by_solo, recompute);
    setChannelPan(index, track.pan);
    setChannelSolo(index, track.solo);
    setChannelVolume(index, track.volume);
    // The flag goes before name and colour. A track that loses the selection then no longer passes
    // its new name on, and one that gains it passes both on as they are set.
    setChannelSelected(index, track.selected);
    setChannelName(index, track.name);
    setChannelColor(index, track.color);
    setChannelType(index, static_cast<int>(track.type));
    setChannelVolumeLabel(index, track.volume_label);
    setChannelPanLabel(index, track.pan_label);
    channels_[index].setMeter(track.meter[0], track.meter[1]);
}

void MixerModel::setParameterData(int index, const models::selected_track_parameter& parameter)
{
    if (!in_range(index) || !parameterRow_) {
        return;
    }
    ErpRowModel& row = *parameterRow_;
    const QString text = from_utf8(std::string_view(parameter.display_value));
    const std::string accessible = text.toStdString();
    // The display type decides the class of the value model, so a slot that changes from knob to
    // switch gets a new model here.
    switch (parameter.display_type) {
    case models::display_type::unipolar_knob:
    case models::display_type::bipolar_knob: {
        auto* knob = ensure_value_model<KnobErpValueModel>(row, index);
        knob->setValue(parameter.value);
        knob->setValueString(text, accessible);
        knob->setBipolar(parameter.display_type == models::display_type::bipolar_knob);
        break;
    }
    case models::display_type::switch_button: {
        auto* discrete = ensure_value_model<DiscreteErpValueModel>(row, index);
        discrete->setNumValues(2);
        // lround takes halves away from zero, so 0.5 already counts as on and 0.49 as off.
        discrete->setValue(static_cast<int>(std::lround(parameter.value)));
        discrete->setValueString(text, accessible);
        break;
    }
    case models::display_type::text: {
        auto* discrete = ensure_value_model<DiscreteErpValueModel>(row, index);
        discrete->setNumValues(128);
        // Spreads the value over the 128 steps: 1.0 gives 127, the last one, and 0.5 gives 63.5,
        // rounded to 64.
        discrete->setValue(static_cast<int>(std::lround(parameter.value * 127.0F)));
        discrete->setValueString(text, accessible);
        break;
    }
    }
    ErpParameter* knob = row.parameter(index);
    const QString name = from_utf8(std::string_view(parameter.name));
    knob->setName(name);
    knob->setSectionName(from_utf8(std::string_view(parameter.section_name)));
    // A parameter without a name marks an unused slot, which is hidden whatever its value.
    knob->setVisible(!name.isEmpty());
}

void MixerModel::setMixerFocus(int focus)
{
    if (focus == mixerFocus_) {
        return;
    }
    // Stored before the loop because updateChannelButtons() reads it, and announced last so that
    // listeners find the buttons ready.
    mixerFocus_ = focus;
    for (int index = 0; index < channel_count; ++index) {
        updateChannelButtons(index);
    }
    emit mixerFocusChanged();
}

void MixerModel::setChannelType(int index, int type)
{
    if (MixerChannel* target = channel(index)) {
        target->setType(static_cast<MixerChannel::Type>(type));
    }
}

void MixerModel::setChannelArm(int index, bool arm)
{
    if (MixerChannel* target = channel(index)) {
        target->setArm(arm);
    }
}

void MixerModel::setChannelMute(int index, bool mute)
{
    if (MixerChannel* target = channel(index)) {
        target->setMute(mute);
    }
}

void MixerModel::setChannelMuteBySolo(int index, bool muteBySolo, bool recompute)
{
    if (!in_range(index)) {
        return;
    }
    channels_[index].setMuteBySolo(muteBySolo);
    // A caller that passes false has to call recomputeAnyMuteBySolo() itself once its batch is
    // done, or the flash timer keeps following the old state.
    if (recompute) {
        recomputeAnyMuteBySolo();
    }
}

void MixerModel::setChannelSolo(int index, bool solo)
{
    if (MixerChannel* target = channel(index)) {
        target->setSolo(solo);
    }
}

void MixerModel::setChannelSelected(int index, bool selected)
{
    if (MixerChannel* target = channel(index)) {
        target->setSelected(selected);
    }
}

void MixerModel::setChannelPan(int index, float pan)
{
    if (MixerChannel* target = channel(index)) {
        target->setPan(pan);
    }
}

void MixerModel::setChannelVolume(int index, float volume)
{
    if (MixerChannel* target = channel(index)) {
        target->setVolume(volume);
    }
}

void MixerModel::setChannelName(int index, std::string_view name)
{
    if (MixerChannel* target = channel(index)) {
        target->setName(from_utf8(name));
    }
}

void MixerModel::setChannelColor(int index, std::string_view color)
{
    if (!in_range(index)) {
        return;
    }
    MixerChannel& channel = channels_[index];
    const QString text = from_utf8(color);
    if (channel.color() == text) {
        return;
    }
    channel.setColor(text);
    // connectChannel() has no handler for colorChanged, so the selected track's copy of the colour
    // is renewed here.
    if (channel.selected()) {
        setSelectedTrackColor(text);
    }
}

void MixerModel::setChannelPanLabel(int index, std::string_view label)
{
    if (MixerChannel* target = channel(index)) {
        target->setPanLabel(from_utf8(label));
    }
}

void MixerModel::setChannelVolumeLabel(int index, std::string_view label)
{
    if (MixerChannel* target = channel(index)) {
        target->setVolumeLabel(from_utf8(label));
    }
}

void MixerModel::setMeters(std::span<const models::track_meter> meters)
{
    // Surplus meters are dropped, and channels beyond the end of a short list keep their last
    // levels.
    const std::size_t count = std::min(meters.size(), channels_.size());
    for (std::size_t index = 0; index < count; ++index) {
        channels_[index].setMeter(meters[index][0], meters[index][1]);
    }
}

void MixerModel::setTrackControlMode(int mode)
{
    // Any number but 0 means Solo, so a change from 1 to 2 stores the same value and announces
    // nothing.
    store_and_notify(this, trackControlMode_, mode != 0 ? int{Solo} : int{Mute}, &MixerModel::trackControlModeChanged);
}

void MixerModel::setPageStyle(int style)
{
    store_and_notify(this, pageStyle_, style, &MixerModel::pageStyleChanged);
}

void MixerModel::setSelectedPluginPresetName(const QString& name)
{
    store_and_notify(this, selectedPluginPresetName_, name, &MixerModel::selectedPluginPresetNameChanged);
}

void MixerModel::setDawTempo(float bpm)
{
    // The text is what gets compared, not the number: 120.001 and 120.004 both read 120.00 BPM, so
    // the second causes no signal.
    setDawTempoText(QString::fromStdString(fmt::format("{:.2f} BPM", bpm)));
}

void MixerModel::setDawTempoText(const QString& text)
{
    store_and_notify(this, dawTempo_, text, &MixerModel::dawTempoChanged);
}

void MixerModel::setParameterPages(int currentPage, int pageCount)
{
    if (parameterRow_) {
        parameterRow_->setCurrentPage(currentPage);
        parameterRow_->setNumPages(pageCount);
    }
}

void MixerModel::setShown(bool shown)
{
    if (shown != shown_) {
        shown_ = shown;
        updateFlashTimer();
    }
}

void MixerModel::updateFlashTimer()
{
    // Called when either condition changes. A timer that is already running is left alone, since
    // starting it again would restart its interval and disturb the rhythm.
    if (!anyMuteBySoloActive_ || !shown_) {
        flashTimer_.stop();
    } else if (!flashTimer_.isActive()) {
        flashTimer_.start();
    }
}

void MixerModel::updateChannelButtons(int index)
{
    if (!muteRow_ || !soloRow_) {
        return;
    }
    muteRow_->button(index)->reset();
    soloRow_->button(index)->reset();
    // In the Parameters focus the buttons stay reset; going back to another focus comes through
    // here again and rebuilds them.
    if (mixerFocus_ == Parameters) {
        return;
    }
    if (index == 0) {
        muteRow_->setDualButtonVisible(0, false);
    }
    const bool visible = shown(channels_[index]);
    muteRow_->setButtonState(index, QStringLiteral("Mute"), visible, true, true);
    // The reset above cleared the button, so the checked and flashing states are written again
    // from the channel.
    updateMuteButton(index);
    soloRow_->setButtonState(index, QStringLiteral("Solo"), visible, true, true);
    updateSoloButton(index);
}

void MixerModel::updateMuteButton(int index)
{
    if (muteRow_) {
        muteRow_->setButtonChecked(index, channels_[index].mute());
    }
    // Flashing depends on mute and solo too, so each of these changes has to work it out again.
    updateMuteFlashing(index);
}

void MixerModel::updateSoloButton(int index)
{
    if (soloRow_) {
        soloRow_->setButtonChecked(index, channels_[index].solo());
    }
    updateMuteFlashing(index);
}

void MixerModel::updateMuteFlashing(int index)
{
    const MixerChannel& channel = channels_[index];
    if (muteRow_) {
        // Flashes only for a mute that comes from another track's solo. A channel that is also
        // muted by hand shows a steady button, and one that is soloed itself does not flash.
        muteRow_->button(index)->setFlashing(channel.muteBySolo() && !channel.mute() && !channel.solo());
    }
}

void MixerModel::followSelectedTrack(int index)
{
    const MixerChannel& channel = channels_[index];
    if (channel.selected()) {
        setSelectedTrackName(channel.name());
        setSelectedTrackColor(channel.color());
    } else if (!anySelected()) {
        // While a snapshot loads, two tracks can be selected for a moment. When the selection
        // moves from channel 3 to 0, channel 0 is set first, and the later deselection of 3 finds
        // it and leaves the texts alone. From 0 to 3, the texts are cleared and then filled again.
        setSelectedTrackName({});
        setSelectedTrackColor({});
    }
}

void MixerModel::showKnobFocus(int index)
{
    if (!knobRow_) {
        return;
    }
    const MixerChannel& channel = channels_[index];
    // Every focus but Volume is shown as Pan. That includes Parameters, where erpRowModel() hands
    // out the other row, so these knobs are not the ones on offer.
    const bool volume = mixerFocus_ == Volume;
    ErpParameter* knob = knobRow_->parameter(index);
    knob->setName(volume ? QStringLiteral("Volume") : QStringLiteral("Pan"));
    const QString text = volume ? channel.volumeLabel() : channel.panLabel();
    knob->setValueString(text, text.toStdString());
}

void MixerModel::recomputeAnyMuteBySolo()
{
    const bool any = std::ranges::any_of(channels_, [](const MixerChannel& channel) { return channel.muteBySolo(); });
    // The signal is connected to updateFlashTimer(), so the first solo mute starts the flashing
    // and the last one to go stops it.
    store_and_notify(this, anyMuteBySoloActive_, any, &MixerModel::anyMuteBySoloActiveChanged);
}

void MixerModel::setSelectedTrackName(const QString& name)
{
    store_and_notify(this, selectedTrackName_, name, &MixerModel::selectedTrackNameChanged);
}

void MixerModel::setSelectedTrackColor(const QString& color)
{
    store_and_notify(this, selectedTrackColor_, color, &MixerModel::selectedTrackColorChanged);
}

bool MixerModel::anySelected() const
{
    return std::ranges::any_of(channels_, [](const MixerChannel& channel) { return channel.selected(); });
}

}  // namespace vq::odr::renderer
