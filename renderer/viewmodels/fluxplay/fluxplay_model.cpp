/*
 * Keeps an on-board and an external pair of engine models filled side by side and works out from
 * engineSource_ and focus_ which of them the page shows. The setters store incoming state and emit
 * signals; the connections made in the constructor turn those signals into button updates, a swap
 * of the shortcut buttons and a new encoder row. updateButtonStates recomputes both button rows
 * from the current state, so it can run after a change of source, focus or engine without knowing
 * which it was.
 */
#include "viewmodels/fluxplay/fluxplay_model.hpp"

#include "viewmodels/store_and_notify.hpp"

namespace vq::odr::renderer {
namespace {

constexpr int scale_button = 0;
constexpr int arp_button = 1;
constexpr int hold_button = 2;
constexpr int reset_button = 3;
// The four shortcuts take buttons 4 to 7 of the default row. Keyboard and Plug-In reuse the
// numbers 6 and 7, but on the shift row, so the two sets don't collide.
constexpr int first_shortcut_button = 4;
constexpr int keyboard_button = 6;
constexpr int plugin_button = 7;

void setUpEngineButtons(ButtonViewModel& row)
{
    row.setButtonState(scale_button, QStringLiteral("Scale"), true, true, true);
    row.setButtonState(arp_button, QStringLiteral("Arp"), true, true, true);
    for (const int button : {scale_button, arp_button}) {
        row.setButtonIndicatorVisible(button, true);
    }
}

}  // namespace

FluxplayModel::FluxplayModel(QObject* parent)
    : AbstractPageViewModel(parent), externalArp_(new ExternalArpEngineModel(this)),
      onBoardArp_(new OnboardArpEngineModel(this)), externalScale_(new ExternalScaleEngineModel(this)),
      onBoardScale_(new OnBoardScaleEngineModel(this))
{
    auto* defaultRow = new ButtonViewModel;
    auto* shiftRow = new ButtonViewModel;
    buttonRow_ = new PageButtonViewModel(defaultRow, shiftRow, this);

    setUpEngineButtons(*defaultRow);
    for (const int button : {scale_button, arp_button}) {
        defaultRow->setButtonType(button, 1);
    }
    defaultRow->setButtonState(hold_button, QStringLiteral("Hold"), true, true, true);
    defaultRow->setButtonState(reset_button, QStringLiteral("Gate Reset"), true, true, false);
    showShortcuts(false);

    setUpEngineButtons(*shiftRow);
    for (const int button : {scale_button, arp_button}) {
        shiftRow->setButtonIndicatorHighlighted(button, true);
    }
    shiftRow->setButtonState(reset_button, QString(), true, true, false);
    shiftRow->setButtonState(keyboard_button, QStringLiteral("Keyboard"), true, true, true);
    shiftRow->setButtonState(plugin_button, QStringLiteral("Plug-In"), true, true, true);

    // Direct connections run in the order they were made. On a change of source the other engine's
    // shortcuts are therefore in the row before focusChanged leads to updateButtonStates, which
    // then sets the visibility of the buttons now in place.
    connect(this, &FluxplayModel::onBoardSelectedChanged, this, [this] { showShortcuts(true); });
    connect(this, &FluxplayModel::onBoardSelectedChanged, this, &FluxplayModel::focusChanged);
    // onBoardEnabled combines both engines, and a change in either one is passed on even if the
    // combined value stays true. The button update hangs on this signal and needs that, since the
    // Scale and Arp indicators show the engines separately.
    connect(onBoardScale_, &ScaleEngineModel::enabledChanged, this, &FluxplayModel::onBoardEnabledChanged);
    connect(onBoardArp_, &ArpEngineModel::enabledChanged, this, &FluxplayModel::onBoardEnabledChanged);
    connect(this, &FluxplayModel::onBoardEnabledChanged, this, &FluxplayModel::updateButtonStates);
    connect(this, &FluxplayModel::focusChanged, this, &FluxplayModel::updateButtonStates);
    connect(this, &FluxplayModel::externalAvailableChanged, this, &FluxplayModel::updateButtonStates);
    connect(externalScale_, &ScaleEngineModel::enabledChanged, this, &FluxplayModel::updateButtonStates);
    connect(externalArp_, &ArpEngineModel::enabledChanged, this, &FluxplayModel::updateButtonStates);
    connect(onBoardArp_, &ArpEngineModel::buttonStateChanged, this, &FluxplayModel::updateButtonStates);
    connect(externalArp_, &ArpEngineModel::buttonStateChanged, this, &FluxplayModel::updateButtonStates);
    connect(this, &FluxplayModel::onBoardSelectedChanged, this, &FluxplayModel::erpRowModelChanged);
    connect(this, &FluxplayModel::focusChanged, this, &FluxplayModel::erpRowModelChanged);
    connect(this, &FluxplayModel::onBoardSelectedChanged, this, &FluxplayModel::relayArpRow);
    connect(this, &FluxplayModel::focusChanged, this, &FluxplayModel::relayArpRow);

    // The connections above react only to later signals, so the starting state is applied by hand
    // once.
    updateButtonStates();
    relayArpRow();
}

// Follows the source and the focus at the time of the call, so whatever changes either of them, or
// the arpeggiator's page, has to lead to erpRowModelChanged. A focus value other than 0 or 1
// matches no case and gives null.
QObject* FluxplayModel::erpRowModel() const
{
    switch (focus_) {
    case Scale:
        return scaleEngine()->scaleMode()->scaleRowModel();
    case Arp:
        return arpEngine()->engine()->arpRowModel();
    }
    return nullptr;
}

ArpEngineModel* FluxplayModel::arpEngine() const
{
    // The two engine classes don't convert to one another, so one branch is cast to the shared
    // base to give the conditional a type.
    return onBoardSelected() ? static_cast<ArpEngineModel*>(onBoardArp_) : externalArp_;
}

ScaleEngineModel* FluxplayModel::scaleEngine() const
{
    return onBoardSelected() ? static_cast<ScaleEngineModel*>(onBoardScale_) : externalScale_;
}

void FluxplayModel::setModelData(const models::fluxplay_engine_model_data& data)
{
    // Filled whichever pair is shown, so a later switch to the on-board engines finds their last
    // data in place.
    onBoardArp_->setArpeggiatorData(data.arpeggiator_model);
    onBoardScale_->setScaleData(data.scale_model);
    if (onBoardSelected()) {
        setFocus(static_cast<std::uint8_t>(data.fluxplay_focus));
    }
    onBoardArp_->engine()->setPage(data.arpeggiator_model.page);
}

void FluxplayModel::setEngineState(const models::fluxplay_engine_state& state)
{
    const auto& arp = state.arpeggiator_engine;
    const auto& scale = state.scale_engine;
    externalArp_->setData(arp.enabled, arp.engine_model, arp.mode_interactable);
    externalScale_->setData(scale.enabled, scale.engine_model, scale.user_chords_enabled);
    // Comes after both engines have their data, so a slot on externalEnabledChanged reads them in
    // their new state. One enabled engine is enough to make this true.
    store_and_notify(this, externalEnabled_, scale.enabled || arp.enabled, &FluxplayModel::externalEnabledChanged);
}

void FluxplayModel::setViewState(std::uint16_t viewState)
{
    if (!onBoardSelected()) {
        setFocus(static_cast<std::uint8_t>(viewState & 0xFFU));
    }
    // A viewState of 0x0101 means focus 1 (Scale) and page 1. The page is taken even while the
    // on-board engines are shown, because it belongs to the external arpeggiator alone.
    externalArp_->engine()->setPage(static_cast<std::uint8_t>(viewState >> 8U));
}

void FluxplayModel::setExternalAvailable(const models::global_play_assist_data& data)
{
    store_and_notify(this, externalAvailable_, data.host_model != nullptr, &FluxplayModel::externalAvailableChanged);
    // An active_focus of 0 selects the on-board pair and a nonzero one the external pair, as
    // onBoardSelected only tests for zero.
    store_and_notify(this, engineSource_, static_cast<std::int32_t>(data.active_focus),
                     &FluxplayModel::onBoardSelectedChanged);
}

void FluxplayModel::setFocus(std::uint8_t focus)
{
    store_and_notify(this, focus_, static_cast<FluxplayFocus>(focus), &FluxplayModel::focusChanged);
}

// The buttons put in the row stay owned by the ArpModel they come from. keepOld is true on a
// switch of source, when the buttons being replaced belong to the other ArpModel and must outlive
// the swap.
void FluxplayModel::showShortcuts(bool keepOld)
{
    ButtonViewModel* row = buttonRow_ ? buttonRow_->defaultState() : nullptr;
    if (!row) {
        return;
    }
    const ArpModel& arp = *arpEngine()->engine();
    for (int i = 0; i < ArpModel::shortcut_count; ++i) {
        row->setButton(first_shortcut_button + i, arp.shortcutButton(i), keepOld);
    }
}

void FluxplayModel::updateButtonStates()
{
    if (!buttonRow_) {
        return;
    }
    const bool arpFocus = focus_ == Arp;
    const ArpEngineModel& arp = *arpEngine();
    for (ButtonViewModel* row : {buttonRow_->defaultState(), buttonRow_->shiftState()}) {
        if (!row) {
            continue;
        }
        row->setButtonChecked(scale_button, focus_ == Scale);
        row->setButtonChecked(arp_button, arpFocus);
        row->setButtonIndicatorEnabled(scale_button, scaleEngine()->enabled());
        row->setButtonIndicatorEnabled(arp_button, arp.enabled());
    }
    if (ButtonViewModel* row = buttonRow_->defaultState()) {
        // From Hold onwards the default row serves the arpeggiator, shortcuts included, so all of
        // it disappears with focus Scale.
        for (int button = hold_button; button < ButtonViewModel::single_count; ++button) {
            row->setButtonVisible(button, arpFocus);
        }
        // Left alone while the button is hidden; the return to focus Arp runs this method again
        // and brings the hold state up to date.
        if (arpFocus) {
            row->setButtonChecked(hold_button, arp.engine().hold());
        }
    }
    if (ButtonViewModel* row = buttonRow_->shiftState()) {
        // With the external engines shown the button is hidden below, so its text needs no update
        // then.
        if (onBoardSelected()) {
            row->setButtonText(reset_button, arpFocus ? QStringLiteral("Reset Arp") : QStringLiteral("Reset Scale"));
        }
        row->setButtonVisible(reset_button, onBoardSelected());
        row->setButtonChecked(keyboard_button, onBoardSelected());
        row->setButtonChecked(plugin_button, !onBoardSelected());
        row->setButtonEnabled(plugin_button, externalAvailable_);
    }
}

void FluxplayModel::relayArpRow()
{
    // The old relay goes first, so at most one ArpModel is connected at a time. Otherwise page
    // changes of an arpeggiator no longer shown would still announce a new encoder row, and
    // repeated calls would pile up connections. With focus Scale no relay is left, as the
    // arpeggiator's page doesn't affect the row then.
    disconnect(rowRelay_);
    if (focus_ == Arp) {
        rowRelay_ = connect(arpEngine()->engine(), &ArpModel::arpRowModelChanged, this,
                            &FluxplayModel::erpRowModelChanged);
    }
}

}  // namespace vq::odr::renderer
