#pragma once

#include "board/io/abstract_io_mediator.hpp"
#include "device/accessibility/display_parts.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/pages/dialog.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

// The screen as the screen reader sees it, besides the two control rows: the
// focused item's text, button and encoder value of the page shown and the
// controls linked to them, the mixer's selected track, or the global dialog
// while it shows. Changes are marked here and, at each flush, sent as copies
// to the Event thread into the screen model there, whose observers hear of
// them. Made and used on the GUI thread; the screen model is touched only on
// the Event thread once the program runs.
namespace vq::odr::renderer {

class ScreenManager final : public QObject {
    Q_OBJECT

public:
    // Change bits of the screen state.
    static constexpr std::uint32_t kind_bit = 1U << 0;
    static constexpr std::uint32_t text_bit = 1U << 1;
    static constexpr std::uint32_t track_name_bit = 1U << 2;
    static constexpr std::uint32_t focused_button_bit = 1U << 3;
    static constexpr std::uint32_t focused_value_bit = 1U << 4;
    static constexpr std::uint32_t all_bits = 31;

    ScreenManager(std::shared_ptr<AbstractIOMediator> io, MixerModel* mixer);

    // The global view state's dialog, or null.
    void setDialog(Dialog* dialog);
    // The page's screen model, or null.
    void setScreenModel(ScreenViewModel* model);
    // Posts the marked changes to the Event thread.
    void performScreenModelUpdates();

    ScreenViewModel* screenModel() const { return screenModel_; }
    bool dialogShowing() const { return dialog_ != nullptr && dialog_->showing(); }
    // For observer registration and the forced full update.
    const std::shared_ptr<pmx::accessible_screen_model>& deviceModel() const { return deviceModel_; }

    // What a dialog says: its text, then what its seventh and eighth display
    // buttons do, or that it cannot be skipped.
    static QString dialogText(const Dialog& dialog);

signals:
    // The screen state changed: a flush is due.
    void pendingUpdateChanged();
    // A dialog started or stopped showing: the rows shown are others now.
    void displayPartsChanged();

private:
    void updateTrackName();
    void updateFocusedText();
    void updateFocusedButton();
    void updateFocusedValue();
    void updateLinkedControls();
    void refreshScreen();
    void updateDialog();

    // The held dialog's texts and its buttons' texts and visibility.
    void connectDialog();
    void connectScreenModel();
    void connectFocusedButton();
    void connectFocusedValue();
    void connectMixer();
    void disconnectAll();
    // `kind` of an ordinary page.
    std::uint8_t pageKind() const;
    void announce();

    std::shared_ptr<AbstractIOMediator> io_;
    pmx::accessible_screen_state state_;
    std::uint32_t changes_ = 0;
    bool linkedControlsChanged_ = false;
    QPointer<Dialog> dialog_;
    QMetaObject::Connection dialogConnection_;
    QMetaObject::Connection mixerConnection_;
    // The screen model's, or while a dialog shows the dialog's.
    std::vector<QMetaObject::Connection> screenConnections_;
    std::vector<QMetaObject::Connection> buttonConnections_;
    std::vector<QMetaObject::Connection> erpConnections_;
    QPointer<ScreenViewModel> screenModel_;
    std::shared_ptr<pmx::accessible_screen_model> deviceModel_;
    QPointer<MixerModel> mixer_;
};

}  // namespace vq::odr::renderer
