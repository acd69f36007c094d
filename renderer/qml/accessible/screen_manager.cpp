/*
 * Keeps a GUI-side copy of what the screen reader should get in state_ and carries its changes to
 * the model on the Event thread. Signals from the page, its focused button and encoder, the mixer
 * or the dialog run an update method, which rewrites its part of state_, marks it in changes_ or
 * linkedControlsChanged_ and announces a pending update; performScreenModelUpdates posts the
 * marked parts and clears the marks. A showing dialog takes over the whole state: updateDialog
 * drops the page and mixer connections, and on closing rebuilds from the stored pointers. An
 * announcement of 1 in state_ records that takeover.
 */
#include "qml/accessible/screen_manager.hpp"

#include "qml/accessible/button_description.hpp"
#include "qml/accessible/connections.hpp"
#include "qml/accessible/linked_control_keys.hpp"

#include <QStringLiteral>

#include <string>
#include <utility>

namespace vq::odr::renderer {
namespace {

using observer = pmx::accessible_screen_model::observer;

// The dialog's seventh and eighth display buttons answer it.
constexpr int seventh_button = 6;
constexpr int eighth_button = 7;

// A missing row, a missing button and a hidden button all come back as null, so dialogText needs
// one check for each.
const SingleScreenButton* visibleButton(const ButtonViewModel* row, int index)
{
    const SingleScreenButton* button = row != nullptr ? row->button(index) : nullptr;
    return button != nullptr && button->visible() ? button : nullptr;
}

}  // namespace

// Nobody can be connected to the signals yet, so a track name found here is announced to no one;
// its marks wait in changes_ for the next flush.
ScreenManager::ScreenManager(std::shared_ptr<AbstractIOMediator> io, MixerModel* mixer)
    : io_(std::move(io)), deviceModel_(std::make_shared<pmx::accessible_screen_model>()), mixer_(mixer)
{
    connectMixer();
    updateTrackName();
}

QString ScreenManager::dialogText(const Dialog& dialog)
{
    QString text = dialog.accessibleText();
    // A notification's text ends with the separator when it has no link:
    // the first suffix brings its own.
    const QString separator = QStringLiteral(",\n");
    // For the text "Saved,\n" and only a visible seventh button "Close", the result is
    // "Saved,\nPress screen button 7 to Close"; without the chop the comma and line break would
    // come twice.
    if (text.endsWith(separator)) {
        text.chop(separator.size());
    }
    const SingleScreenButton* seventh = visibleButton(dialog.buttonRowModel(), seventh_button);
    const SingleScreenButton* eighth = visibleButton(dialog.buttonRowModel(), eighth_button);
    if (seventh != nullptr) {
        text += QStringLiteral(",\nPress screen button 7 to ") + seventh->text();
    }
    if (eighth != nullptr) {
        text += QStringLiteral(",\nPress screen button 8 to ") + eighth->text();
    }
    if (seventh == nullptr && eighth == nullptr) {
        text += QStringLiteral(",\nThis dialog is unskippable");
    }
    return text;
}

void ScreenManager::setDialog(Dialog* dialog)
{
    if (dialog_ == dialog) {
        return;
    }
    disconnect(dialogConnection_);
    dialogConnection_ = {};
    const bool wasShowing = state_.announcement == 1;
    dialog_ = dialog;
    if (dialog != nullptr) {
        dialogConnection_ = connect(dialog, &Dialog::showingChanged, this, &ScreenManager::updateDialog);
    }
    // One showing dialog for another: the dialog state stays, and follows
    // the new dialog.
    if (wasShowing && dialogShowing()) {
        // updateDialog below finds showing unchanged and returns before its own reconnecting, so
        // the connections have to move to the new dialog here.
        connectDialog();
    }
    updateDialog();
}

void ScreenManager::setScreenModel(ScreenViewModel* model)
{
    if (screenModel_ == model) {
        return;
    }
    screenModel_ = model;
    // Under a dialog the model is only stored: updateDialog connects and reads it once the dialog
    // closes. Connecting now would let page updates overwrite the dialog's state.
    if (!dialogShowing()) {
        connectScreenModel();
        connectFocusedButton();
        connectFocusedValue();
        refreshScreen();
    }
}

// A page with no track name is 0 and one with a name is 2; 1 is left to dialogs, and updateDialog
// relies on that to tell whether one had taken over.
std::uint8_t ScreenManager::pageKind() const
{
    return state_.selected_track_text.empty() ? 0 : 2;
}

void ScreenManager::announce()
{
    emit pendingUpdateChanged();
}

void ScreenManager::updateTrackName()
{
    if (!mixer_) {
        return;
    }
    std::string name = mixer_->selectedTrackName().toStdString();
    if (name == state_.selected_track_text) {
        return;
    }
    // The name must be stored before pageKind() runs, since that reads it: going from an empty
    // name to "Drums" turns the announcement from 0 to 2.
    state_.selected_track_text = std::move(name);
    state_.announcement = dialogShowing() ? 1 : pageKind();
    changes_ |= kind_bit | track_name_bit;
    announce();
}

void ScreenManager::updateFocusedText()
{
    if (!screenModel_) {
        return;
    }
    state_.focused_item_text = screenModel_->focusedItemText().toStdString();
    changes_ |= text_bit;
    announce();
}

void ScreenManager::updateFocusedButton()
{
    if (!screenModel_) {
        return;
    }
    state_.focused_button = accessible::describeButton(screenModel_->button());
    changes_ |= focused_button_bit;
    announce();
}

void ScreenManager::updateFocusedValue()
{
    if (!screenModel_) {
        return;
    }
    const ErpParameter* erp = screenModel_->erp();
    // A hidden encoder counts as absent: its text is sent empty, not as the value it last had.
    state_.focused_erp_present = erp != nullptr && erp->visible();
    state_.focused_erp_text = state_.focused_erp_present ? erp->valueString().toStdString() : std::string();
    changes_ |= focused_value_bit;
    announce();
}

// Four signals end here, and each rereads all four fields, as they travel in one job under one
// flag instead of a change bit.
void ScreenManager::updateLinkedControls()
{
    if (!screenModel_) {
        return;
    }
    state_.text_linked = accessible::linkedControlKeys(screenModel_->textLinkedControls());
    state_.button_linked = accessible::linkedControlKeys(screenModel_->buttonLinkedControls());
    state_.erp_linked = accessible::linkedControlKeys(screenModel_->erpLinkedControls());
    state_.bypass_screen_text_readout = screenModel_->bypassScreenTextReadout();
    linkedControlsChanged_ = true;
    announce();
}

void ScreenManager::refreshScreen()
{
    if (!screenModel_) {
        state_ = {};
        changes_ = all_bits;
        linkedControlsChanged_ = true;
        announce();
        return;
    }
    state_.announcement = dialogShowing() ? 1 : pageKind();
    changes_ = all_bits;
    updateFocusedText();
    updateFocusedButton();
    updateFocusedValue();
    updateLinkedControls();
}

// Compares the state applied last with the dialog as it is now. If a dialog is still showing, only
// its text is renewed; if one has just opened or closed, connections and state are swapped; with
// none before or after, marks still waiting are announced again.
void ScreenManager::updateDialog()
{
    const bool wasShowing = state_.announcement == 1;
    const bool showing = dialogShowing();
    if (showing) {
        state_ = {};
        state_.announcement = 1;
        state_.focused_item_text = dialogText(*dialog_).toStdString();
        // Between two dialog states only the text can differ: the announcement is 1 in both and
        // the other fields are at their defaults.
        if (wasShowing) {
            changes_ |= text_bit;
        } else {
            changes_ = all_bits;
            linkedControlsChanged_ = true;
        }
    }
    const bool pending = changes_ != 0 || linkedControlsChanged_;
    if (showing == wasShowing) {
        if (pending) {
            announce();
        }
        return;
    }
    disconnectAll();
    if (showing) {
        connectDialog();
    } else {
        connectScreenModel();
        connectFocusedButton();
        connectFocusedValue();
        refreshScreen();
        // The dialog state emptied selected_track_text, so for a page refreshScreen settles on
        // announcement 0. updateTrackName then finds the mixer's name different, stores it and
        // raises the announcement to 2; an empty name leaves 0.
        connectMixer();
        updateTrackName();
    }
    emit displayPartsChanged();
    if (changes_ != 0 || linkedControlsChanged_) {
        announce();
    }
}

void ScreenManager::connectDialog()
{
    disconnectEach(screenConnections_);
    const auto textChanged = [this] { updateDialog(); };
    screenConnections_.push_back(connect(dialog_, &Dialog::screenTextChanged, this, textChanged));
    const ButtonViewModel* buttons = dialog_->buttonRowModel();
    for (int index = 0; buttons != nullptr && index < ButtonViewModel::single_count; ++index) {
        if (SingleScreenButton* button = buttons->button(index)) {
            screenConnections_.push_back(connect(button, &AbstractScreenButton::visibleChanged, this, textChanged));
            screenConnections_.push_back(connect(button, &AbstractScreenButton::textChanged, this, textChanged));
        }
    }
}

void ScreenManager::connectScreenModel()
{
    disconnectEach(screenConnections_);
    ScreenViewModel* model = screenModel_;
    if (model == nullptr) {
        return;
    }
    screenConnections_ = {
        connect(model, &ScreenViewModel::focusedItemTextChanged, this, &ScreenManager::updateFocusedText),
        connect(model, &ScreenViewModel::textLinkedControlsChanged, this, &ScreenManager::updateLinkedControls),
        connect(model, &ScreenViewModel::buttonLinkedControlsChanged, this, &ScreenManager::updateLinkedControls),
        connect(model, &ScreenViewModel::erpLinkedControlsChanged, this, &ScreenManager::updateLinkedControls),
        connect(model, &ScreenViewModel::bypassScreenTextReadoutChanged, this, &ScreenManager::updateLinkedControls),
        connect(model, &ScreenViewModel::buttonChanged, this,
                [this] {
                    // The page now has another button object, so the connections move to it;
                    // updating alone would leave later changes of the new one unheard.
                    connectFocusedButton();
                    updateFocusedButton();
                }),
        connect(model, &ScreenViewModel::erpChanged, this,
                [this] {
                    connectFocusedValue();
                    updateFocusedValue();
                }),
    };
}

void ScreenManager::connectFocusedButton()
{
    disconnectEach(buttonConnections_);
    AbstractScreenButton* button = screenModel_ ? screenModel_->button() : nullptr;
    if (button == nullptr) {
        return;
    }
    const auto update = &ScreenManager::updateFocusedButton;
    buttonConnections_ = {
        connect(button, &AbstractScreenButton::visibleChanged, this, update),
        connect(button, &AbstractScreenButton::textChanged, this, update),
        connect(button, &AbstractScreenButton::enabledChanged, this, update),
    };
    // Checked state, type and checkability are followed for single buttons; for a dual one the
    // cast gives null and the three signals above are all there is.
    if (auto* single = qobject_cast<SingleScreenButton*>(button)) {
        buttonConnections_.push_back(connect(single, &SingleScreenButton::checkedChanged, this, update));
        buttonConnections_.push_back(connect(single, &SingleScreenButton::buttonTypeChanged, this, update));
        buttonConnections_.push_back(connect(single, &SingleScreenButton::checkableChanged, this, update));
    }
}

void ScreenManager::connectFocusedValue()
{
    disconnectEach(erpConnections_);
    ErpParameter* erp = screenModel_ ? screenModel_->erp() : nullptr;
    if (erp == nullptr) {
        return;
    }
    erpConnections_ = {
        connect(erp, &ErpParameter::valueStringChanged, this, &ScreenManager::updateFocusedValue),
        connect(erp, &ErpParameter::visibleChanged, this, &ScreenManager::updateFocusedValue),
    };
}

void ScreenManager::connectMixer()
{
    disconnect(mixerConnection_);
    mixerConnection_ = {};
    if (mixer_) {
        mixerConnection_ =
            connect(mixer_, &MixerModel::selectedTrackNameChanged, this, &ScreenManager::updateTrackName);
    }
}

// dialogConnection_ stays: it is the one that reports the dialog closing, and dropping it would
// leave the screen stuck on the dialog.
void ScreenManager::disconnectAll()
{
    disconnectEach(screenConnections_);
    disconnectEach(buttonConnections_);
    disconnectEach(erpConnections_);
    disconnect(mixerConnection_);
    mixerConnection_ = {};
}

// The jobs capture the shared model and copies of the data, not this, so they stay valid if the
// manager goes first and never read state_ from the Event thread.
void ScreenManager::performScreenModelUpdates()
{
    if (changes_ == all_bits && linkedControlsChanged_) {
        io_->dispatchOnEventThread([model = deviceModel_, screen = state_] {
            model->screen() = screen;
            model->notify(&observer::screen_changed);
        });
        changes_ = 0;
        linkedControlsChanged_ = false;
        return;
    }
    // A changed track name marks kind_bit and track_name_bit, 1 + 4 = 5: the job then sets two
    // fields and calls selected_track_changed alone.
    if (changes_ != 0) {
        // Only the marked fields travel.
        pmx::accessible_screen_state fields;
        fields.announcement = state_.announcement;
        if ((changes_ & text_bit) != 0) {
            fields.focused_item_text = state_.focused_item_text;
        }
        if ((changes_ & track_name_bit) != 0) {
            fields.selected_track_text = state_.selected_track_text;
        }
        if ((changes_ & focused_button_bit) != 0) {
            fields.focused_button = state_.focused_button;
        }
        if ((changes_ & focused_value_bit) != 0) {
            fields.focused_erp_text = state_.focused_erp_text;
            fields.focused_erp_present = state_.focused_erp_present;
        }
        io_->dispatchOnEventThread([model = deviceModel_, fields = std::move(fields), bits = changes_] {
            pmx::accessible_screen_state& screen = model->screen();
            // The announcement has no observer call of its own. It is set first so that the
            // observers called below already find the new value; kind_bit is marked only together
            // with other bits.
            if ((bits & kind_bit) != 0) {
                screen.announcement = fields.announcement;
            }
            if ((bits & text_bit) != 0) {
                screen.focused_item_text = fields.focused_item_text;
                model->notify(&observer::focused_item_changed);
            }
            if ((bits & track_name_bit) != 0) {
                screen.selected_track_text = fields.selected_track_text;
                model->notify(&observer::selected_track_changed);
            }
            if ((bits & focused_button_bit) != 0) {
                screen.focused_button = fields.focused_button;
                model->notify(&observer::focused_button_changed);
            }
            if ((bits & focused_value_bit) != 0) {
                screen.focused_erp_text = fields.focused_erp_text;
                screen.focused_erp_present = fields.focused_erp_present;
                model->notify(&observer::focused_erp_changed);
            }
        });
        changes_ = 0;
    }
    if (linkedControlsChanged_) {
        io_->dispatchOnEventThread([model = deviceModel_, text = state_.text_linked, button = state_.button_linked,
                                    erp = state_.erp_linked, bypass = state_.bypass_screen_text_readout] {
            pmx::accessible_screen_state& screen = model->screen();
            screen.text_linked = text;
            screen.button_linked = button;
            screen.erp_linked = erp;
            screen.bypass_screen_text_readout = bypass;
            model->notify(&observer::linked_controls_changed);
        });
        linkedControlsChanged_ = false;
    }
}

}  // namespace vq::odr::renderer
