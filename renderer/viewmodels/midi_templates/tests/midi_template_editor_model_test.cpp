#include "viewmodels/midi_templates/midi_template_editor_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>

namespace vq::odr::renderer {
namespace {

struct KeyPosition {
    int index;
    int x;
};

TEST(KeyzoneGeometry, WhiteKeysLieAWholeStepApartAndBlackKeysHalfWay)
{
    const KeyzonesSettingsModel model;
    // Width 12 and spacing 4: white keys 16 apart.
    for (const auto& [note, x] : {KeyPosition{-3, -24}, KeyPosition{0, 0}, KeyPosition{1, 8}, KeyPosition{2, 16},
                                  KeyPosition{4, 32}, KeyPosition{5, 48}, KeyPosition{6, 56}, KeyPosition{11, 96},
                                  KeyPosition{12, 112}, KeyPosition{60, 560}, KeyPosition{120, 1120},
                                  KeyPosition{127, 1184}}) {
        EXPECT_EQ(model.getXCoordinateForKey(note, 12, 4), x) << note;
    }
    // An odd step is halved with truncation.
    EXPECT_EQ(model.getXCoordinateForKey(2, 12, 5), 16);
}

TEST(KeyzoneGeometry, BlackKeysSkipTheGapsAfterTheSecondAndFifthOfEachOctave)
{
    const KeyzonesSettingsModel model;
    for (const auto& [key, x] : {KeyPosition{-2, -32}, KeyPosition{0, 0}, KeyPosition{1, 16}, KeyPosition{2, 48},
                                 KeyPosition{4, 80}, KeyPosition{5, 112}, KeyPosition{7, 160}, KeyPosition{52, 1168}}) {
        EXPECT_EQ(model.getXCoordinateForBlackKey(key, 12, 4), x) << key;
    }
}

TEST(KeyzoneGeometry, ExtremeArgumentsStayWithinInt)
{
    const KeyzonesSettingsModel model;
    constexpr int most = std::numeric_limits<int>::max();
    EXPECT_EQ(model.getXCoordinateForKey(most, most, most), most);
    EXPECT_EQ(model.getXCoordinateForBlackKey(std::numeric_limits<int>::min(), most, 1),
              std::numeric_limits<int>::min());
}

class TemplateEditor : public ::testing::Test {
protected:
    testing::qt_application app;
    MidiTemplateEditorModel editor;
};

TEST_F(TemplateEditor, KeyzoneListsCoverTheHundredAndTwentyEightNotes)
{
    KeyzonesSettingsModel& keyzones = *editor.keyzonesSettingsModel();
    EXPECT_EQ(keyzones.whiteKeys()->rowCount(), 75);
    EXPECT_EQ(keyzones.blackKeys()->rowCount(), 53);
    QSignalSpy first(&keyzones, &KeyzonesSettingsModel::firstSelectedKeyIndexChanged);
    QSignalSpy last(&keyzones, &KeyzonesSettingsModel::lastSelectedKeyIndexChanged);
    keyzones.setSelectedKeys(0, 12);
    keyzones.setSelectedKeys(0, 12);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(last.count(), 1);
}

TEST_F(TemplateEditor, TheSelectorAnnouncesOnlyRealChanges)
{
    ButtonsAndKnobsSelector& selector = *editor.buttonsAndKnobsSettingsModel()->buttonsAndKnobsSelector();
    QSignalSpy knob3(&selector, &ButtonsAndKnobsSelector::knob3Changed);
    QSignalSpy button8(&selector, &ButtonsAndKnobsSelector::button8Changed);
    QSignalSpy current(&selector, &ButtonsAndKnobsSelector::viewStateModelChanged);
    QSignalSpy currentText(&selector, &ButtonsAndKnobsSelector::currentItemTextChanged);

    selector.setKnobLabel(3, QStringLiteral("Cutoff"));
    selector.setKnobLabel(3, QStringLiteral("Cutoff"));
    selector.setKnobLabel(0, QStringLiteral("none"));
    selector.setKnobLabel(9, QStringLiteral("none"));
    selector.setButtonLabel(8, QStringLiteral("Play"));
    EXPECT_EQ(selector.knob3(), "Cutoff");
    EXPECT_EQ(selector.button8(), "Play");
    EXPECT_EQ(knob3.count(), 1);
    EXPECT_EQ(button8.count(), 1);
    EXPECT_EQ(currentText.count(), 0);

    selector.setCurrent(ButtonsAndKnobsSelector::Knobs, 3);
    selector.setCurrent(ButtonsAndKnobsSelector::Knobs, 3);
    EXPECT_EQ(current.count(), 1);
    selector.setKnobLabel(3, QStringLiteral("Resonance"));
    EXPECT_EQ(currentText.count(), 2);
}

TEST_F(TemplateEditor, ThePageRowsAreThoseOfTheTabShown)
{
    EXPECT_EQ(editor.erpRowModel(), editor.buttonsAndKnobsSettingsModel()->erpRowModel());
    QSignalSpy tab(&editor, &MidiTemplateEditorModel::viewStateModelChanged);
    QSignalSpy buttons(&editor, &AbstractPageViewModel::buttonRowModelChanged);
    QSignalSpy dialog(&editor, &AbstractPageViewModel::dialogChanged);

    editor.setTab(MidiTemplateEditorModel::Tab::Pedals);
    editor.setTab(MidiTemplateEditorModel::Tab::Pedals);
    EXPECT_EQ(editor.tab(), 1);
    EXPECT_EQ(tab.count(), 1);
    EXPECT_EQ(buttons.count(), 1);
    EXPECT_EQ(editor.buttonRowModel(), editor.pedalsSettingsModel()->buttonRowModel());
    EXPECT_EQ(editor.dialog(), editor.pedalsSettingsModel()->dialog());

    // A tab that is not shown passes nothing on.
    emit editor.keyzonesSettingsModel()->dialogChanged();
    EXPECT_EQ(dialog.count(), 1);
    emit editor.pedalsSettingsModel()->dialogChanged();
    EXPECT_EQ(dialog.count(), 2);
}

TEST_F(TemplateEditor, TheNameAndTheZoneAnnounceOnlyRealChanges)
{
    QSignalSpy name(&editor, &MidiTemplateEditorModel::templateNameChanged);
    editor.setTemplateName(QStringLiteral("Keys"));
    editor.setTemplateName(QStringLiteral("Keys"));
    EXPECT_EQ(name.count(), 1);

    KeyzoneAssignment& zone = *editor.keyzonesSettingsModel()->currentAssignment();
    QSignalSpy disabled(&zone, &KeyzoneAssignment::isDisabledChanged);
    QSignalSpy lower(&zone, &KeyzoneAssignment::lowerKeyChanged);
    zone.setDisabled(true);
    zone.setDisabled(true);
    zone.setLowerKeyString(QStringLiteral("C3"));
    EXPECT_EQ(disabled.count(), 1);
    EXPECT_EQ(lower.count(), 1);
    EXPECT_EQ(zone.lowerKeyString(), "C3");
}

}  // namespace
}  // namespace vq::odr::renderer
