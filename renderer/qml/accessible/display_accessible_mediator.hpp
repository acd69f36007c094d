#pragma once

#include "board/io/abstract_io_mediator.hpp"
#include "device/accessibility/display_parts.hpp"
#include "qml/accessible/screen_manager.hpp"
#include "qml/screen/device_display_model.hpp"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimerEvent>

#include <cstdint>
#include <memory>
#include <vector>

// The screen as the screen reader sees it: the display-button row shown, the
// encoder row of the page shown with its paging, and through the screen
// manager the screen's texts. Changes of the view models are marked here on
// the GUI thread and, 5 ms after the first one, sent as copies to the Event
// thread into three models, whose observers (the device application's one)
// hear of them there: button changes first, then encoder changes, then the
// screen. A replaced row goes as one whole-row notification; otherwise a
// slot whose text or presence changed goes whole, and a slot with only its
// state, kind, indicator (buttons) or value (encoders) changed goes as that
// field alone. The jobs posted hold the models they write, never the
// mediator, so they may still run after it is gone.
namespace vq::odr::renderer {

class DisplayAccessibleMediator final : public QObject, public AbstractDisplayAccessibleMediator {
    Q_OBJECT

public:
    static constexpr int flush_delay_ms = 5;

    DisplayAccessibleMediator(std::shared_ptr<AbstractIOMediator> io, DeviceDisplayModel* display);

    void addButtonRowObserver(std::shared_ptr<pmx::common_button_row_model::observer> observer) override;
    void addErpRowObserver(std::shared_ptr<pmx::common_erp_row_model::observer> observer) override;
    void addScreenObserver(std::shared_ptr<pmx::accessible_screen_model::observer> observer) override;
    // Every observer of the three models hears their current state once, on
    // the Event thread: button row, encoder row, then screen.
    void forceUpdate() override;

    // The flushes, in this order at the timer's expiry.
    void performButtonModelUpdates();
    void performErpModelUpdates();

signals:
    // A change waits for the flush timer.
    void eventTimerStarted();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // Asks for the flush timer when none runs or is asked for.
    void requestFlush();
    void armTimer();

    void onActivePageChanged();
    void onDialogChanged();
    void updateScreenModel();
    void connectPage();
    AbstractPageViewModel* pageModel() const;

    // The button row shown. A change only marks its slots, as a whole (its
    // text, visibility, checkability, indicator shown) or in a field (state,
    // kind, indicator on); the flush reads the marked slots and sends what
    // differs from the copy held here.
    void updateButtonRow();
    void connectButtonRow(ButtonViewModel* row);
    void markButtons(int first, int count, bool whole);

    // The encoder row of the page shown, none while a dialog shows.
    void updateErpRow();
    // A slot whose value alone changed goes as its value.
    void connectErpRow(ErpRowModel* row);
    void markErp(int slot);
    void markPage(bool whole);
    pmx::accessible_erp_state describeErp(int slot) const;
    pmx::accessible_erp_page describePage() const;

    std::shared_ptr<AbstractIOMediator> io_;
    QPointer<DeviceDisplayModel> display_;
    pmx::button_row buttonSlots_{};
    bool buttonRowReplaced_ = false;
    // Bit i: slot i may have changed as a whole, or in a field.
    std::uint32_t buttonEntryMarks_ = 0;
    std::uint32_t buttonFieldMarks_ = 0;
    pmx::erp_row erpSlots_{};
    bool erpRowReplaced_ = false;
    std::uint32_t erpMarks_ = 0;
    pmx::accessible_erp_page page_{};
    bool currentPageChanged_ = false;
    bool pageChanged_ = false;
    int timerId_ = -1;
    // Asked for and not yet started: one request for any number of changes.
    bool timerRequested_ = false;
    QPointer<ButtonViewModel> buttonRow_;
    std::vector<QMetaObject::Connection> buttonConnections_;
    std::shared_ptr<pmx::common_button_row_model> buttonModel_;
    QPointer<ErpRowModel> erpRow_;
    std::vector<QMetaObject::Connection> pageConnections_;
    std::vector<QMetaObject::Connection> erpConnections_;
    std::shared_ptr<pmx::common_erp_row_model> erpModel_;
    ScreenManager screenManager_;
};

}  // namespace vq::odr::renderer
