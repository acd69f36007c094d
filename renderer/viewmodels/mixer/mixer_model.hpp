#pragma once

#include "models/mixer/mixer_records.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/mixer/mixer_channel.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <span>
#include <string_view>

// The mixer page: eight channel strips of the focused instance's tracks, the
// encoders over their volume or pan or over the selected track's plug-in
// parameters, mute and solo buttons (a channel muted by another's solo
// flashes), the selected track's name, colour and plug-in, the DAW tempo and
// style. Every writer announces only a real change and ignores a channel
// index outside 0..7. The flash timer is a member: it stops with the page,
// and runs only while the page is shown. GUI thread.
namespace vq::odr::renderer {

class MixerModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(const MixerChannel* channel0 READ channel0 CONSTANT)
    Q_PROPERTY(const MixerChannel* channel1 READ channel1 CONSTANT)
    Q_PROPERTY(const MixerChannel* channel2 READ channel2 CONSTANT)
    Q_PROPERTY(const MixerChannel* channel3 READ channel3 CONSTANT)
    Q_PROPERTY(const MixerChannel* channel4 READ channel4 CONSTANT)
    Q_PROPERTY(const MixerChannel* channel5 READ channel5 CONSTANT)
    Q_PROPERTY(const MixerChannel* channel6 READ channel6 CONSTANT)
    Q_PROPERTY(const MixerChannel* channel7 READ channel7 CONSTANT)
    Q_PROPERTY(int mixerFocus READ mixerFocus NOTIFY mixerFocusChanged)
    Q_PROPERTY(int trackControlMode READ trackControlMode NOTIFY trackControlModeChanged)
    Q_PROPERTY(bool anyMuteBySoloActive READ anyMuteBySoloActive NOTIFY anyMuteBySoloActiveChanged)
    Q_PROPERTY(bool flashState READ flashState NOTIFY flashStateChanged FINAL)
    Q_PROPERTY(ErpRowModel* parameterRowModel READ parameterRowModel CONSTANT)
    Q_PROPERTY(QString selectedTrackPluginName READ selectedTrackPluginName NOTIFY selectedTrackPluginNameChanged)
    Q_PROPERTY(QString selectedTrackName READ selectedTrackName NOTIFY selectedTrackNameChanged)
    Q_PROPERTY(QString selectedTrackColor READ selectedTrackColor NOTIFY selectedTrackColorChanged)
    Q_PROPERTY(QString selectedPluginPresetName READ selectedPluginPresetName WRITE setSelectedPluginPresetName NOTIFY
                   selectedPluginPresetNameChanged)
    Q_PROPERTY(int pageStyle READ pageStyle NOTIFY pageStyleChanged)
    Q_PROPERTY(QString dawTempo READ dawTempo WRITE setDawTempoText NOTIFY dawTempoChanged)

public:
    enum MixerFocus { Volume = 0, Pan = 1, Parameters = 2 };
    Q_ENUM(MixerFocus)
    enum TrackControlMode { Mute = 0, Solo = 1 };
    Q_ENUM(TrackControlMode)
    enum PageStyle {
        DefaultStyle = 0,
        AbletonStyle = 1,
        BitwigStyle = 2,
        CubaseStyle = 3,
        DigitalPerformerStyle = 4,
        DigitalPerformerLiteStyle = 5,
        LogicProStyle = 6
    };
    Q_ENUM(PageStyle)

    static constexpr int channel_count = 8;
    static constexpr int flash_interval_ms = 1000;

    // The chain is kept, not owned; without one the parameter buttons stay
    // empty and no plug-in name is shown.
    explicit MixerModel(PluginChainModel* pluginChain, QObject* parent = nullptr);

    QObject* buttonRowModel() const override;
    QObject* erpRowModel() const override;
    QObject* screenModel() const override;

    // Null outside 0..7.
    MixerChannel* channel(int index);
    const MixerChannel* channel0() const { return &channels_[0]; }
    const MixerChannel* channel1() const { return &channels_[1]; }
    const MixerChannel* channel2() const { return &channels_[2]; }
    const MixerChannel* channel3() const { return &channels_[3]; }
    const MixerChannel* channel4() const { return &channels_[4]; }
    const MixerChannel* channel5() const { return &channels_[5]; }
    const MixerChannel* channel6() const { return &channels_[6]; }
    const MixerChannel* channel7() const { return &channels_[7]; }

    int mixerFocus() const { return mixerFocus_; }
    int trackControlMode() const { return trackControlMode_; }
    bool anyMuteBySoloActive() const { return anyMuteBySoloActive_; }
    bool flashState() const;
    bool flashing() const { return flashTimer_.isActive(); }
    ErpRowModel* parameterRowModel() const { return parameterRow_; }
    ErpRowModel* knobRowModel() const { return knobRow_; }
    PageButtonViewModel* pageButtons() const { return pageButtons_; }
    PageButtonViewModel* parameterPageButtons() const { return parameterPageButtons_; }
    QString selectedTrackPluginName() const;
    QString selectedTrackName() const { return selectedTrackName_; }
    QString selectedTrackColor() const { return selectedTrackColor_; }
    QString selectedPluginPresetName() const { return selectedPluginPresetName_; }
    int pageStyle() const { return pageStyle_; }
    QString dawTempo() const { return dawTempo_; }

    // The whole page at once; every held peak is dropped and announced.
    void setMixerData(const models::mixer_model_track_data& data, int mixerFocus, int trackControlMode,
                      int pageStyle, float dawTempo);
    // The same without the page's own view state (focus, mode, style, tempo).
    void setMixerTrackData(const models::mixer_model_track_data& data);
    // One track through the per-field writers below.
    void setChannelData(int index, const models::mixer_track& track, bool recompute);
    void setParameterData(int index, const models::selected_track_parameter& parameter);
    void setMixerFocus(int focus);

    void setChannelType(int index, int type);
    void setChannelArm(int index, bool arm);
    void setChannelMute(int index, bool mute);
    void setChannelMuteBySolo(int index, bool muteBySolo, bool recompute);
    void setChannelSolo(int index, bool solo);
    void setChannelSelected(int index, bool selected);
    void setChannelPan(int index, float pan);
    void setChannelVolume(int index, float volume);
    void setChannelName(int index, std::string_view name);
    // Also the selected track's colour while that channel is selected.
    void setChannelColor(int index, std::string_view color);
    void setChannelPanLabel(int index, std::string_view label);
    void setChannelVolumeLabel(int index, std::string_view label);
    // One pair a channel from the left; pairs past the eighth are ignored.
    void setMeters(std::span<const models::track_meter> meters);
    // Any non-zero mode is Solo.
    void setTrackControlMode(int mode);
    void setPageStyle(int style);
    void setSelectedPluginPresetName(const QString& name);
    // Two decimals: "120.00 BPM".
    void setDawTempo(float bpm);
    void setDawTempoText(const QString& text);
    void setParameterPages(int currentPage, int pageCount);
    // Whether the screen shows the page (true until told otherwise): a
    // hidden page's channels muted by solo do not flash.
    void setShown(bool shown);

signals:
    void mixerFocusChanged();
    void trackControlModeChanged();
    void anyMuteBySoloActiveChanged();
    void flashStateChanged();
    void selectedTrackNameChanged();
    void selectedTrackColorChanged();
    void pluginChainChanged();
    void selectedTrackPluginNameChanged();
    void pageStyleChanged();
    void selectedPluginPresetNameChanged();
    void dawTempoChanged();

private:
    void connectChannel(int index);
    void updateChannelButtons(int index);
    void updateMuteButton(int index);
    void updateSoloButton(int index);
    void updateMuteFlashing(int index);
    void followSelectedTrack(int index);
    void showKnobFocus(int index);
    void recomputeAnyMuteBySolo();
    void updateFlashTimer();
    void setSelectedTrackName(const QString& name);
    void setSelectedTrackColor(const QString& color);
    bool anySelected() const;

    QPointer<ButtonViewModel> muteRow_;
    QPointer<ButtonViewModel> soloRow_;
    QPointer<PageButtonViewModel> pageButtons_;
    QPointer<PageButtonViewModel> parameterPageButtons_;
    QPointer<ErpRowModel> knobRow_;
    QPointer<ErpRowModel> parameterRow_;
    QPointer<ScreenViewModel> screenModel_;
    std::array<MixerChannel, channel_count> channels_;
    int mixerFocus_ = Volume;
    int trackControlMode_ = Mute;
    bool anyMuteBySoloActive_ = false;
    bool shown_ = true;
    QTimer flashTimer_;
    QString selectedTrackName_;
    QString selectedTrackColor_;
    QPointer<PluginChainModel> pluginChain_;
    int pageStyle_ = DefaultStyle;
    QString selectedPluginPresetName_;
    QString dawTempo_;
};

}  // namespace vq::odr::renderer
