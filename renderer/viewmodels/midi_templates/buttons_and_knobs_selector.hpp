#pragma once

#include "models/midi_mappings/midi_template.hpp"
#include "viewmodels/midi_templates/buttons_and_knobs_view_state.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

// The labels of the eight knobs and eight buttons of the template page in
// view (numbered from 1, empty while unassigned or past the last page) and
// the control being edited: its row (buttons or knobs) and its column 1 to 8.
// GUI thread.
namespace vq::odr::renderer {

class ButtonsAndKnobsSelector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString knob1 READ knob1 NOTIFY knob1Changed FINAL)
    Q_PROPERTY(QString knob2 READ knob2 NOTIFY knob2Changed FINAL)
    Q_PROPERTY(QString knob3 READ knob3 NOTIFY knob3Changed FINAL)
    Q_PROPERTY(QString knob4 READ knob4 NOTIFY knob4Changed FINAL)
    Q_PROPERTY(QString knob5 READ knob5 NOTIFY knob5Changed FINAL)
    Q_PROPERTY(QString knob6 READ knob6 NOTIFY knob6Changed FINAL)
    Q_PROPERTY(QString knob7 READ knob7 NOTIFY knob7Changed FINAL)
    Q_PROPERTY(QString knob8 READ knob8 NOTIFY knob8Changed FINAL)
    Q_PROPERTY(QString button1 READ button1 NOTIFY button1Changed FINAL)
    Q_PROPERTY(QString button2 READ button2 NOTIFY button2Changed FINAL)
    Q_PROPERTY(QString button3 READ button3 NOTIFY button3Changed FINAL)
    Q_PROPERTY(QString button4 READ button4 NOTIFY button4Changed FINAL)
    Q_PROPERTY(QString button5 READ button5 NOTIFY button5Changed FINAL)
    Q_PROPERTY(QString button6 READ button6 NOTIFY button6Changed FINAL)
    Q_PROPERTY(QString button7 READ button7 NOTIFY button7Changed FINAL)
    Q_PROPERTY(QString button8 READ button8 NOTIFY button8Changed FINAL)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY viewStateModelChanged FINAL)
    Q_PROPERTY(int currentColumn READ currentColumn NOTIFY viewStateModelChanged FINAL)

public:
    enum CurrentLayer { Buttons = 0, Knobs = 1 };
    Q_ENUM(CurrentLayer)

    static constexpr int controlCount = 8;
    using Pages = decltype(midi_mappings::midi_template::pages);

    explicit ButtonsAndKnobsSelector(QObject* parent = nullptr) : QObject(parent) {}

    QString knob1() const { return knobs_[0]; }
    QString knob2() const { return knobs_[1]; }
    QString knob3() const { return knobs_[2]; }
    QString knob4() const { return knobs_[3]; }
    QString knob5() const { return knobs_[4]; }
    QString knob6() const { return knobs_[5]; }
    QString knob7() const { return knobs_[6]; }
    QString knob8() const { return knobs_[7]; }
    QString button1() const { return buttons_[0]; }
    QString button2() const { return buttons_[1]; }
    QString button3() const { return buttons_[2]; }
    QString button4() const { return buttons_[3]; }
    QString button5() const { return buttons_[4]; }
    QString button6() const { return buttons_[5]; }
    QString button7() const { return buttons_[6]; }
    QString button8() const { return buttons_[7]; }
    int currentRow() const { return state_.layer == Knobs ? Knobs : Buttons; }
    int currentColumn() const { return state_.control; }
    // The label of the current control; empty (and an error logged) for a
    // column outside 1 to 8.
    QString currentItemText() const;

    const Pages& pages() const { return pages_; }
    // The template's pages; identical pages change nothing, others show the
    // labels of the page in view.
    void setPages(const Pages& pages);
    // An identical state changes nothing. Another announces itself, and the
    // labels are shown again when the layer, the control, the page or the
    // page count changed. Each label that changes announces itself, and the
    // current control's text too when it is that control's.
    void setViewState(const buttons_and_knobs_view_state& state);

signals:
    void knob1Changed();
    void knob2Changed();
    void knob3Changed();
    void knob4Changed();
    void knob5Changed();
    void knob6Changed();
    void knob7Changed();
    void knob8Changed();
    void button1Changed();
    void button2Changed();
    void button3Changed();
    void button4Changed();
    void button5Changed();
    void button6Changed();
    void button7Changed();
    void button8Changed();
    void viewStateModelChanged();
    void currentItemTextChanged();

private:
    void showLabels();
    void setLabel(CurrentLayer layer, std::size_t position, const QString& label);

    buttons_and_knobs_view_state state_;
    Pages pages_;
    std::array<QString, controlCount> knobs_;
    std::array<QString, controlCount> buttons_;
};

}  // namespace vq::odr::renderer
