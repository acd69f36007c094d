#pragma once

#include "models/midi_mappings/midi_template.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/lists/color_list.hpp"
#include "viewmodels/midi_templates/keyzone_assignment.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

// The Keyzones tab of the MIDI template editor: the colour of every key of
// the 128 notes (white and black keys each in note order), the selected key
// range, whether its ends can be edited, the current zone and its encoder
// row, and the key positions of the key-zone drawing. GUI thread.
namespace vq::odr::renderer {

class KeyzonesSettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ColorList* blackKeys READ blackKeys CONSTANT)
    Q_PROPERTY(ColorList* whiteKeys READ whiteKeys CONSTANT)
    Q_PROPERTY(int firstSelectedKeyIndex READ firstSelectedKeyIndex NOTIFY firstSelectedKeyIndexChanged FINAL)
    Q_PROPERTY(int lastSelectedKeyIndex READ lastSelectedKeyIndex NOTIFY lastSelectedKeyIndexChanged FINAL)
    Q_PROPERTY(bool isLowerKeyEditable READ isLowerKeyEditable NOTIFY isLowerKeyEditableChanged FINAL)
    Q_PROPERTY(bool isUpperKeyEditable READ isUpperKeyEditable NOTIFY isUpperKeyEditableChanged FINAL)
    Q_PROPERTY(KeyzoneAssignment* currentAssignment READ currentAssignment NOTIFY currentAssignmentChanged FINAL)
    Q_PROPERTY(ErpRowModel* erpRowModel READ erpRows NOTIFY currentAssignmentChanged FINAL)

public:
    // Notes 0 to 127.
    static constexpr int whiteKeyCount = 75;
    static constexpr int blackKeyCount = 53;

    using Keyzones = decltype(midi_mappings::midi_template::keyboard_assignments);

    explicit KeyzonesSettingsModel(QObject* parent = nullptr);

    ColorList* blackKeys() { return &blackKeys_; }
    ColorList* whiteKeys() { return &whiteKeys_; }
    int firstSelectedKeyIndex() const { return firstSelectedKey_; }
    int lastSelectedKeyIndex() const { return lastSelectedKey_; }
    bool isLowerKeyEditable() const { return lowerKeyEditable_; }
    bool isUpperKeyEditable() const { return upperKeyEditable_; }
    KeyzoneAssignment* currentAssignment() { return &assignment_; }
    QObject* erpRowModel() const override { return erpRow_; }
    QObject* buttonRowModel() const override { return buttonRow_; }
    QObject* screenModel() const override { return screenModel_; }
    ErpRowModel* erpRows() const { return erpRow_; }

    // The x of the blackKeyIndex-th black key within a row that starts half a
    // white step right of the white keys, with the wider gaps after the
    // second and the fifth black key of each octave.
    Q_INVOKABLE int getXCoordinateForBlackKey(int blackKeyIndex, int keyWidth, int keySpacing) const;
    // The x of note keyIndex on a keyboard that starts at note 0, whose white
    // keys lie keyWidth + keySpacing apart and whose black keys lie half-way
    // between them.
    Q_INVOKABLE int getXCoordinateForKey(int keyIndex, int keyWidth, int keySpacing) const;

    // The edited template's zones in keyboard order, with its colour (LED
    // colour code, for the keys of zones without a known colour and above
    // the last zone) in the low byte of `globals` and the device's velocity
    // curve in the high byte. Identical zones and globals change nothing.
    void setKeyzones(const Keyzones& zones, std::uint16_t globals);
    // The zone being edited; an index past the zones selects no keys and
    // leaves the current assignment as it was.
    void setSelectedZone(int zone);

    void setSelectedKeys(int first, int last);

signals:
    void firstSelectedKeyIndexChanged();
    void lastSelectedKeyIndexChanged();
    void isLowerKeyEditableChanged();
    void isUpperKeyEditableChanged();
    void currentAssignmentChanged();
    void valueIndexChanged(int erpIndex, int valueIndex);

private:
    void setLowerKeyEditable(bool editable);
    void setUpperKeyEditable(bool editable);
    // The selected range, the key colours, the buttons and the assignment
    // after a change of zones, globals or selection.
    void showSelection();
    void colourKeys();
    void buildRow();
    // The current zone on the encoder row and towards the screen reader.
    void showAssignment();
    void showVelocityCurves();

    Keyzones zones_;
    std::uint8_t globalColor_ = 0;
    std::uint8_t globalVelocityCurve_ = 0;
    int selectedZone_ = 0;
    ButtonViewModel* buttons_;
    QPointer<PageButtonViewModel> buttonRow_;
    ColorList blackKeys_{blackKeyCount};
    ColorList whiteKeys_{whiteKeyCount};
    int firstSelectedKey_ = 0;
    int lastSelectedKey_ = 0;
    bool lowerKeyEditable_ = false;
    bool upperKeyEditable_ = false;
    KeyzoneAssignment assignment_;
    QPointer<ScreenViewModel> screenModel_;
    QPointer<SingleScreenButton> zoneButton_;
    QPointer<ErpRowModel> erpRow_;
};

}  // namespace vq::odr::renderer
