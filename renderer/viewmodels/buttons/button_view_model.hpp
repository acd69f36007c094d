#pragma once

#include "viewmodels/buttons/screen_buttons.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstddef>
#include <cstdint>

// The row of display buttons a page shows: eight single buttons (index 0 to
// 7, display buttons 1 to 8) and seven dual buttons (dual button k spans
// single buttons k and k + 1), and the held display buttons. An index outside
// the row changes nothing and logs a warning. GUI thread.
namespace vq::odr::renderer {

class ButtonViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(SingleScreenButton* button0 READ button0 NOTIFY button0Changed)
    Q_PROPERTY(SingleScreenButton* button1 READ button1 NOTIFY button1Changed)
    Q_PROPERTY(SingleScreenButton* button2 READ button2 NOTIFY button2Changed)
    Q_PROPERTY(SingleScreenButton* button3 READ button3 NOTIFY button3Changed)
    Q_PROPERTY(SingleScreenButton* button4 READ button4 NOTIFY button4Changed)
    Q_PROPERTY(SingleScreenButton* button5 READ button5 NOTIFY button5Changed)
    Q_PROPERTY(SingleScreenButton* button6 READ button6 NOTIFY button6Changed)
    Q_PROPERTY(SingleScreenButton* button7 READ button7 NOTIFY button7Changed)
    Q_PROPERTY(DualScreenButton* dualButton01 READ dualButton01 NOTIFY dualButton0Changed)
    Q_PROPERTY(DualScreenButton* dualButton12 READ dualButton12 NOTIFY dualButton1Changed)
    Q_PROPERTY(DualScreenButton* dualButton23 READ dualButton23 NOTIFY dualButton2Changed)
    Q_PROPERTY(DualScreenButton* dualButton34 READ dualButton34 NOTIFY dualButton3Changed)
    Q_PROPERTY(DualScreenButton* dualButton45 READ dualButton45 NOTIFY dualButton4Changed)
    Q_PROPERTY(DualScreenButton* dualButton56 READ dualButton56 NOTIFY dualButton5Changed)
    Q_PROPERTY(DualScreenButton* dualButton67 READ dualButton67 NOTIFY dualButton6Changed)
    Q_PROPERTY(bool flashState READ flashState NOTIFY flashStateChanged FINAL)

public:
    static constexpr int single_count = 8;
    static constexpr int dual_count = 7;

    explicit ButtonViewModel(QObject* parent = nullptr);

    SingleScreenButton* button(int index) const;
    DualScreenButton* dualButton(int index) const;

    void setButtonText(int index, const QString& text);
    void setButtonVisible(int index, bool visible);
    void setButtonEnabled(int index, bool enabled);
    void setButtonCheckable(int index, bool checkable);
    void setButtonChecked(int index, bool checked);
    void setButtonType(int index, std::uint8_t type);
    void setButtonIndicatorVisible(int index, bool visible);
    void setButtonIndicatorEnabled(int index, bool enabled);
    void setButtonIndicatorHighlighted(int index, bool highlighted);
    void setButtonState(int index, const QString& text, bool visible, bool enabled, bool checkable);
    // Replaces the button object: the same object changes nothing, null
    // resets the current one; otherwise the old one is deleted later unless
    // `keepOld`. The new one is not re-parented.
    void setButton(int index, SingleScreenButton* button, bool keepOld = false);

    void setDualButtonText(int index, const QString& text);
    void setDualButtonVisible(int index, bool visible);
    void setDualButtonLeftEnabled(int index, bool enabled);
    void setDualButtonRightEnabled(int index, bool enabled);
    void setDualButtonState(int index, const QString& text, bool visible, bool leftEnabled, bool rightEnabled);
    // As setButton, always deleting the old one later.
    void setDualButton(int index, DualScreenButton* button);

    // Bit i is display button i held. Only visible and enabled buttons (and
    // enabled halves) follow; bits above 7 are kept but not shown.
    void setDownStates(std::uint32_t mask);
    std::uint32_t downStates() const { return pressed_; }
    void resetAllButtons();
    // Always signals.
    void toggleFlashState();

    bool flashState() const { return flashState_; }
    SingleScreenButton* button0() const { return singles_[0]; }
    SingleScreenButton* button1() const { return singles_[1]; }
    SingleScreenButton* button2() const { return singles_[2]; }
    SingleScreenButton* button3() const { return singles_[3]; }
    SingleScreenButton* button4() const { return singles_[4]; }
    SingleScreenButton* button5() const { return singles_[5]; }
    SingleScreenButton* button6() const { return singles_[6]; }
    SingleScreenButton* button7() const { return singles_[7]; }
    DualScreenButton* dualButton01() const { return duals_[0]; }
    DualScreenButton* dualButton12() const { return duals_[1]; }
    DualScreenButton* dualButton23() const { return duals_[2]; }
    DualScreenButton* dualButton34() const { return duals_[3]; }
    DualScreenButton* dualButton45() const { return duals_[4]; }
    DualScreenButton* dualButton56() const { return duals_[5]; }
    DualScreenButton* dualButton67() const { return duals_[6]; }

signals:
    void flashStateChanged();
    void button0Changed();
    void button1Changed();
    void button2Changed();
    void button3Changed();
    void button4Changed();
    void button5Changed();
    void button6Changed();
    void button7Changed();
    void dualButton0Changed();
    void dualButton1Changed();
    void dualButton2Changed();
    void dualButton3Changed();
    void dualButton4Changed();
    void dualButton5Changed();
    void dualButton6Changed();

private:
    // The button at the index, or null after a warning naming `operation`.
    SingleScreenButton* single(int index, const char* operation) const;
    DualScreenButton* dual(int index, const char* operation) const;
    void pressedChanged(int index, bool pressed);

    std::array<QPointer<SingleScreenButton>, single_count> singles_;
    std::array<QPointer<DualScreenButton>, dual_count> duals_;
    std::uint32_t pressed_ = 0;
    bool flashState_ = false;
};

// The row a page shows normally and the row it shows while Shift is held.
// A row without a parent is adopted; a replaced row the page button model
// adopted is deleted later. GUI thread.
class PageButtonViewModel : public QObject {
    Q_OBJECT

public:
    PageButtonViewModel(ButtonViewModel* defaultState, ButtonViewModel* shiftState, QObject* parent = nullptr);

    // Both signal every time.
    void setDefaultState(ButtonViewModel* row);
    void setShiftState(ButtonViewModel* row);
    // Null once the row is gone.
    ButtonViewModel* defaultState() const { return defaultState_; }
    ButtonViewModel* shiftState() const { return shiftState_; }
    // Lets go of every held button of both rows.
    void clearDownStates();

signals:
    void defaultStateChanged();
    void shiftStateChanged();

private:
    void replace(QPointer<ButtonViewModel>& held, ButtonViewModel* row);

    QPointer<ButtonViewModel> defaultState_;
    QPointer<ButtonViewModel> shiftState_;
};

}  // namespace vq::odr::renderer
