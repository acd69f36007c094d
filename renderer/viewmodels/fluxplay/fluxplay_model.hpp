#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/fluxplay_engines/fluxplay_engine_state.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/fluxplay/arp_models.hpp"
#include "viewmodels/fluxplay/scale_models.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"

#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

// The Fluxplay page: the arpeggiator and the scale engine of the keyboard
// itself (on board) or of the focused host instance (external), which pair
// and which engine is in front, and the page's display buttons. GUI thread.
namespace vq::odr::renderer {

class FluxplayModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ArpEngineModel* arpEngine READ arpEngine NOTIFY onBoardSelectedChanged)
    Q_PROPERTY(ScaleEngineModel* scaleEngine READ scaleEngine NOTIFY onBoardSelectedChanged)
    Q_PROPERTY(FluxplayFocus focus READ focus NOTIFY focusChanged)
    Q_PROPERTY(bool onBoardSelected READ onBoardSelected NOTIFY onBoardSelectedChanged)
    Q_PROPERTY(bool externalAvailable READ externalAvailable NOTIFY externalAvailableChanged)
    Q_PROPERTY(bool externalEnabled READ externalEnabled NOTIFY externalEnabledChanged)
    Q_PROPERTY(bool onBoardEnabled READ onBoardEnabled NOTIFY onBoardEnabledChanged)

public:
    enum FluxplayFocus : std::uint8_t { Arp = 0, Scale = 1 };
    Q_ENUM(FluxplayFocus)

    explicit FluxplayModel(QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return buttonRow_; }
    // The shown scale engine's row with focus Scale, the shown arpeggiator's
    // current row with focus Arp.
    QObject* erpRowModel() const override;

    ArpEngineModel* arpEngine() const;
    ScaleEngineModel* scaleEngine() const;
    FluxplayFocus focus() const { return focus_; }
    bool onBoardSelected() const { return engineSource_ == 0; }
    bool externalAvailable() const { return externalAvailable_; }
    bool externalEnabled() const { return externalEnabled_; }
    bool onBoardEnabled() const { return onBoardScale_->enabled() || onBoardArp_->enabled(); }

    OnboardArpEngineModel& onBoardArp() const { return *onBoardArp_; }
    ExternalArpEngineModel& externalArp() const { return *externalArp_; }
    OnBoardScaleEngineModel& onBoardScale() const { return *onBoardScale_; }
    ExternalScaleEngineModel& externalScale() const { return *externalScale_; }

    // The keyboard's own engines; their focus only while they are shown.
    void setModelData(const models::fluxplay_engine_model_data& data);
    // The focused host instance's engines.
    void setEngineState(const models::fluxplay_engine_state& state);
    // Low byte: the host's focus, taken only while its engines are shown;
    // high byte: its arpeggiator page.
    void setViewState(std::uint16_t viewState);
    // Which pair is shown and whether the host offers engines.
    void setExternalAvailable(const models::global_play_assist_data& data);

signals:
    void focusChanged();
    void onBoardSelectedChanged();
    void externalAvailableChanged();
    void externalEnabledChanged();
    void onBoardEnabledChanged();

private:
    void setFocus(std::uint8_t focus);
    void showShortcuts(bool keepOld);
    void updateButtonStates();
    void relayArpRow();

    ExternalArpEngineModel* const externalArp_;
    OnboardArpEngineModel* const onBoardArp_;
    ExternalScaleEngineModel* const externalScale_;
    OnBoardScaleEngineModel* const onBoardScale_;
    std::int32_t engineSource_ = 0;
    FluxplayFocus focus_ = Arp;
    bool externalAvailable_ = false;
    bool externalEnabled_ = false;
    QPointer<PageButtonViewModel> buttonRow_;
    QMetaObject::Connection rowRelay_;
};

}  // namespace vq::odr::renderer
