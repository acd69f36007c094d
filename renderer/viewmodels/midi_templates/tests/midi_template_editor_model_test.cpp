/*
 * Checks the template editor from its smallest parts up: the key coordinates of
 * KeyzonesSettingsModel, the labels of ButtonsAndKnobsSelector, the whole MidiTemplateEditorModel,
 * and KeyzoneAssignment alone. In the editor tests setTemplateData brings in settings, from which
 * the active template is picked by name, and setViewState or setTab chooses what is shown; the
 * editor then passes on the rows, dialog and screen of that tab. Signal spies accompany many
 * steps, because a repeated push of equal data must stay silent.
 */
#include "viewmodels/midi_templates/keyzone_assignment.hpp"
#include "viewmodels/midi_templates/midi_template_editor_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

// The index is a note number in the test for all keys and a count of black keys in the one after
// it, where 0 is the first black key.
struct KeyPosition {
    int index;
    int x;
};

// One white step is 12 + 4 = 16 and a half step 8. Note 60 is five octaves of seven white keys, 5
// x 7 x 16 = 560, and note 6 sits half a step past the white key at 48. Notes below 0 aren't
// placed by octave: -3 is simply three half steps back, -24. With spacing 5 the step is 17 and its
// half 8, so note 2 lands at 16, not 17.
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

// Positions count from the first black key. An octave holds five of them at 0, 16, 48, 64 and 80
// and spans 7 x 16 = 112, so key 7 is 112 + 48 = 160 and key 52, the third of the eleventh octave,
// 1120 + 48 = 1168. Below 0 no gap is skipped: -2 gives -32.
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
    // The sum of width and spacing alone exceeds int here, so the result has to be clamped at the
    // limits rather than computed in int, where overflow is undefined.
    EXPECT_EQ(model.getXCoordinateForKey(most, most, most), most);
    EXPECT_EQ(model.getXCoordinateForBlackKey(std::numeric_limits<int>::min(), most, 1),
              std::numeric_limits<int>::min());
}

// Two pages: knobs 3 and 5 and button 8 labelled on the first, knob 1 on the
// second, which has no buttons.
ButtonsAndKnobsSelector::Pages labelled_pages()
{
    using namespace midi_mappings;
    ButtonsAndKnobsSelector::Pages pages(2);
    pages[0].knobs[2] = midi_template_knob{knob_mapping{}, "Cutoff", true, {}};
    pages[0].knobs[4] = midi_template_knob{knob_mapping{}, "Drive", true, {}};
    pages[0].buttons.emplace();
    (*pages[0].buttons)[7] = midi_template_button{button_mapping{}, vq::symbol("Red"), "Play", true};
    pages[1].knobs[0] = midi_template_knob{knob_mapping{}, "Level", true, {}};
    return pages;
}

// Knobs 1 to 8 come first, then buttons 1 to 8, so position 7 is knob 8 and position 8 is button
// 1. QString compares null and empty as equal, which lets sixteen default strings stand for
// sixteen empty labels.
std::vector<QString> labels(const ButtonsAndKnobsSelector& selector)
{
    return {selector.knob1(),   selector.knob2(),   selector.knob3(),   selector.knob4(),
            selector.knob5(),   selector.knob6(),   selector.knob7(),   selector.knob8(),
            selector.button1(), selector.button2(), selector.button3(), selector.button4(),
            selector.button5(), selector.button6(), selector.button7(), selector.button8()};
}

TEST(ButtonsAndKnobsSelectors, ShowTheLabelsOfThePageInViewAndAnnounceOnlyRealChanges)
{
    testing::qt_application app;
    ButtonsAndKnobsSelector selector;
    QSignalSpy knob3(&selector, &ButtonsAndKnobsSelector::knob3Changed);
    QSignalSpy knob1(&selector, &ButtonsAndKnobsSelector::knob1Changed);
    QSignalSpy button8(&selector, &ButtonsAndKnobsSelector::button8Changed);
    QSignalSpy state(&selector, &ButtonsAndKnobsSelector::viewStateModelChanged);
    QSignalSpy currentText(&selector, &ButtonsAndKnobsSelector::currentItemTextChanged);
    EXPECT_EQ(labels(selector), std::vector<QString>(16));
    EXPECT_EQ(selector.currentRow(), ButtonsAndKnobsSelector::Buttons);
    EXPECT_EQ(selector.currentColumn(), 1);

    selector.setPages(labelled_pages());
    selector.setPages(labelled_pages());
    EXPECT_EQ(selector.knob3(), "Cutoff");
    EXPECT_EQ(selector.knob5(), "Drive");
    EXPECT_EQ(selector.button8(), "Play");
    EXPECT_EQ(knob3.count(), 1);
    EXPECT_EQ(button8.count(), 1);
    EXPECT_EQ(currentText.count(), 0);

    // Knob 3: a new state without new labels; only byte 0 changes next.
    buttons_and_knobs_view_state view;
    view.layer = ButtonsAndKnobsSelector::Knobs;
    view.control = 3;
    selector.setViewState(view);
    selector.setViewState(view);
    EXPECT_EQ(state.count(), 1);
    EXPECT_EQ(selector.currentRow(), ButtonsAndKnobsSelector::Knobs);
    EXPECT_EQ(selector.currentColumn(), 3);
    EXPECT_EQ(selector.currentItemText(), "Cutoff");
    view.property_page = 1;
    selector.setViewState(view);
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(knob3.count(), 1);
    // The current text went from empty to Cutoff when knob 3 was selected, yet
    // currentItemTextChanged stayed silent. It reports a label that changes under the current
    // control; a change of control is announced by viewStateModelChanged, so a listener needs
    // both.
    EXPECT_EQ(currentText.count(), 0);
    // The moved page's number counts only while its flag is set.
    view.moved_from = 2;
    selector.setViewState(view);
    EXPECT_EQ(state.count(), 3);

    // The second page has no buttons: its knob shows, every button clears,
    // and knob 3, the current control, announces its text.
    view.template_page = 1;
    selector.setViewState(view);
    EXPECT_EQ(labels(selector), (std::vector<QString>{"Level", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(knob1.count(), 1);
    EXPECT_EQ(knob3.count(), 2);
    EXPECT_EQ(button8.count(), 2);
    EXPECT_EQ(currentText.count(), 1);

    // Past the last page every label is empty.
    view.template_page = 0;
    selector.setViewState(view);
    // Cutoff has to be back first, or the empty labels below would prove nothing about page 2. The
    // return is the second change of the current text and leaving again the third.
    ASSERT_EQ(selector.knob3(), "Cutoff");
    view.template_page = 2;
    selector.setViewState(view);
    EXPECT_EQ(labels(selector), std::vector<QString>(16));
    EXPECT_EQ(currentText.count(), 3);
    EXPECT_EQ(selector.currentItemText(), "");
}

class TemplateEditor : public ::testing::Test {
protected:
    testing::qt_application app;
    MidiTemplateEditorModel editor;
};

TEST_F(TemplateEditor, KeyzoneListsCoverTheHundredAndTwentyEightNotes)
{
    KeyzonesSettingsModel& keyzones = *editor.keyzonesSettingsModel();
    // Ten full octaves give 70 white and 50 black keys, and notes 120 to 127 add 5 and 3: 75 + 53
    // = 128.
    EXPECT_EQ(keyzones.whiteKeys()->rowCount(), 75);
    EXPECT_EQ(keyzones.blackKeys()->rowCount(), 53);
    QSignalSpy first(&keyzones, &KeyzonesSettingsModel::firstSelectedKeyIndexChanged);
    QSignalSpy last(&keyzones, &KeyzonesSettingsModel::lastSelectedKeyIndexChanged);
    // The first selected key already is 0, so only the last one is announced, and the repetition
    // adds nothing.
    keyzones.setSelectedKeys(0, 12);
    keyzones.setSelectedKeys(0, 12);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(last.count(), 1);
}

TEST_F(TemplateEditor, ThePageRowsAreThoseOfTheTabShown)
{
    // Buttons & Knobs is the tab shown at the start. The editor hands out the tab's own objects,
    // so comparing pointers is enough.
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

// Zones up to B1 in Red, a disabled one up to B3, one without a known colour
// up to E6 transposed 30 semitones up; the template is Green.
odr::pmx::settings::settings_model_data three_zones()
{
    midi_mappings::midi_template keys;
    keys.template_name = "Keys";
    keys.color = vq::symbol("Green");
    const auto zone = [&keys](std::uint8_t upper, const char* colour, std::int8_t transpose, bool disabled) {
        midi_mappings::midi_template_keyzone added;
        // A zone carries only its upper key and starts right above the zone before it, so adding
        // them in ascending order yields 0 to 47, 48 to 71 and 72 to 100.
        added.upper_key = upper;
        // A null colour becomes the default symbol, which stands for a zone without a colour of
        // its own.
        added.color = colour ? vq::symbol(colour) : vq::symbol();
        added.semitones_transpose = transpose;
        added.disable = disabled;
        keys.keyboard_assignments.push_back(added);
    };
    zone(47, "Red", 0, false);
    zone(71, "Red", 0, true);
    zone(100, nullptr, 30, false);
    odr::pmx::settings::settings_model_data settings;
    settings.midi_templates = {keys};
    settings.active_midi_template = "Keys";
    return settings;
}

TEST_F(TemplateEditor, KeysTakeTheColourOfTheirZoneGreyWhenSilentAndTheTemplatesAboveTheZones)
{
    editor.setTemplateData(three_zones());
    KeyzonesSettingsModel& keyzones = *editor.keyzonesSettingsModel();
    // Role 0 is Qt::DisplayRole. The positions count white or black keys, not notes.
    const auto white = [&](int key) { return keyzones.whiteKeys()->data(keyzones.whiteKeys()->index(key), 0); };
    const auto black = [&](int key) { return keyzones.blackKeys()->data(keyzones.blackKeys()->index(key), 0); };
    const QColor red = ColorList::colorForIndex(1);
    const QColor green = ColorList::colorForIndex(7);
    const QColor grey(0x3d, 0x3d, 0x3d);
    // White key 27 is B1 (note 47), 28 C2; black key 19 is A#1 (note 46).
    EXPECT_EQ(white(0), red);
    EXPECT_EQ(white(27), red);
    EXPECT_EQ(black(19), red);
    // Note 48 belongs to the disabled zone: silent keys turn grey although the zone is Red.
    EXPECT_EQ(white(28), grey);
    // Notes 96 and 98 (white keys 56 and 57) transposed to 126 and 128; 101
    // lies above the zones.
    EXPECT_EQ(white(56), green);
    // 96 + 30 = 126 can still sound and takes the template's Green, as its zone has no colour. 98
    // + 30 = 128 passes 127, the highest MIDI note, so the key is grey.
    EXPECT_EQ(white(57), grey);
    // No zone covers note 101, and such a key keeps the template's colour instead of turning grey.
    EXPECT_EQ(white(59), green);

    QSignalSpy changed(keyzones.whiteKeys(), &QAbstractItemModel::dataChanged);
    editor.setTemplateData(three_zones());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(TemplateEditor, TheSelectedZoneMarksItsKeysLocksTheOuterEndsAndAZonePastTheListSelectsNone)
{
    editor.setTemplateData(three_zones());
    KeyzonesSettingsModel& keyzones = *editor.keyzonesSettingsModel();
    KeyzoneAssignment& zone = *keyzones.currentAssignment();
    ButtonViewModel& row = *qobject_cast<PageButtonViewModel*>(keyzones.buttonRowModel())->defaultState();
    EXPECT_EQ(keyzones.lastSelectedKeyIndex(), 47);
    // The zones together begin at the lowest key, so the first has a fixed lower end; the last in
    // the same way has a fixed upper end, as zone 2 shows below.
    EXPECT_FALSE(keyzones.isLowerKeyEditable());
    EXPECT_TRUE(keyzones.isUpperKeyEditable());
    // Octaves start at -2: note 0 is C-2, and note 72 is six octaves up, C4.
    EXPECT_EQ(zone.lowerKeyString(), "C-2");
    EXPECT_TRUE(row.button(2)->enabled());
    EXPECT_TRUE(row.button(3)->enabled());

    midi_templates_view_state_model state;
    state.keyzone = 2;
    editor.setViewState(state);
    EXPECT_EQ(keyzones.firstSelectedKeyIndex(), 72);
    EXPECT_EQ(keyzones.lastSelectedKeyIndex(), 100);
    EXPECT_TRUE(keyzones.isLowerKeyEditable());
    EXPECT_FALSE(keyzones.isUpperKeyEditable());
    EXPECT_EQ(zone.lowerKeyString(), "C4");

    QSignalSpy assignment(&keyzones, &KeyzonesSettingsModel::currentAssignmentChanged);
    // The template has three zones, 0 to 2. Selecting 5 resets the marked keys to 0 and 0, but
    // currentAssignment keeps the data it held, hence no signal and still C4.
    state.keyzone = 5;
    editor.setViewState(state);
    EXPECT_EQ(keyzones.firstSelectedKeyIndex(), 0);
    EXPECT_EQ(keyzones.lastSelectedKeyIndex(), 0);
    EXPECT_EQ(assignment.count(), 0);
    EXPECT_EQ(zone.lowerKeyString(), "C4");

    auto one = three_zones();
    // With a single zone left, button 3 is disabled; it was enabled with three.
    one.midi_templates[0].keyboard_assignments.resize(1);
    editor.setTemplateData(one);
    EXPECT_FALSE(row.button(3)->enabled());
}

TEST_F(TemplateEditor, TheDeleteQuestionNamesThePageAndKeepsItsTextOnceAnswered)
{
    auto* dialog = qobject_cast<Dialog*>(editor.dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->showing());
    midi_templates_view_state_model state;
    state.template_page = 1;
    state.delete_page_confirmation = true;
    editor.setViewState(state);
    EXPECT_TRUE(dialog->showing());
    EXPECT_EQ(dialog->title(), QStringLiteral("Delete \"Page 2\"?"));
    EXPECT_EQ(dialog->description(), QStringLiteral("You can't undo this action."));

    // Answering the question and moving to page 0 arrive in one state. The title keeps the page it
    // asked about, so it does not change to Page 1 as the dialog closes.
    state.delete_page_confirmation = false;
    state.template_page = 0;
    editor.setViewState(state);
    EXPECT_FALSE(dialog->showing());
    EXPECT_EQ(dialog->title(), QStringLiteral("Delete \"Page 2\"?"));
    // The keyzones tab asks nothing.
    state.editor_tab = midi_template_editor_tab::keyzones;
    editor.setViewState(state);
    EXPECT_EQ(editor.dialog(), nullptr);
}

TEST_F(TemplateEditor, TabsWithoutARowOfTheirOwnShowTheEditorsWithTheTabsNameAndDone)
{
    // left and right tell whether a neighbouring tab exists: Buttons & Knobs is the first tab and
    // General the last, so each lacks one arrow.
    const struct {
        MidiTemplateEditorModel::Tab tab;
        const char* name;
        bool left;
        bool right;
    } cases[] = {{MidiTemplateEditorModel::Tab::TouchstripAndWheels, "Touchstrip & Wheels", true, true},
                 {MidiTemplateEditorModel::Tab::General, "General", true, false},
                 {MidiTemplateEditorModel::Tab::ButtonsAndKnobs, "Buttons & Knobs", false, true}};
    for (const auto& [tab, name, left, right] : cases) {
        editor.setTab(tab);
        auto* row = qobject_cast<PageButtonViewModel*>(editor.buttonRowModel());
        ASSERT_NE(row, nullptr) << name;
        DualScreenButton& tabs = *row->defaultState()->dualButton(0);
        EXPECT_EQ(tabs.text(), QString::fromUtf8(name));
        EXPECT_EQ(tabs.leftEnabled(), left) << name;
        EXPECT_EQ(tabs.rightEnabled(), right) << name;
        EXPECT_EQ(row->defaultState()->button(7)->text(), QStringLiteral("Done")) << name;
    }
    editor.setTab(MidiTemplateEditorModel::Tab::Keyzones);
    EXPECT_EQ(editor.buttonRowModel(), editor.keyzonesSettingsModel()->buttonRowModel());
}

TEST_F(TemplateEditor, AViewStateIsAppliedOnceAndATabChangeAnnouncesThePageBeforeTheState)
{
    std::vector<std::string> heard;
    // Connections within one thread call straight through, so heard keeps the order of emission.
    const auto record = [&](auto signal, const char* name) {
        QObject::connect(&editor, signal, &editor, [&heard, name] { heard.emplace_back(name); });
    };
    record(&AbstractPageViewModel::buttonRowModelChanged, "buttons");
    record(&AbstractPageViewModel::dialogChanged, "dialog");
    record(&AbstractPageViewModel::screenModelChanged, "screen");
    record(&AbstractPageViewModel::erpRowModelChanged, "erp");
    record(&MidiTemplateEditorModel::viewStateModelChanged, "state");

    midi_templates_view_state_model state;
    state.editor_tab = midi_template_editor_tab::touchstrip_and_wheels;
    editor.setViewState(state);
    editor.setViewState(state);
    // The state comes last, so by the time a listener hears viewStateModelChanged the new tab's
    // rows, dialog and screen have been announced.
    EXPECT_EQ(heard, (std::vector<std::string>{"buttons", "dialog", "screen", "erp", "state"}));
    EXPECT_EQ(editor.dialog(), nullptr);

    // What only the browser reads is still a new state, on the same tab; the
    // page being moved counts only while it moves.
    heard.clear();
    state.export_mode = true;
    editor.setViewState(state);
    // No page is being moved, so this number alone makes no new state, and heard holds just the
    // entry from export_mode.
    state.moved_page = 4;
    editor.setViewState(state);
    EXPECT_EQ(heard, (std::vector<std::string>{"state"}));

    // A tab outside the five: the editor's row without a name, nothing else.
    state.editor_tab = static_cast<midi_template_editor_tab>(7);
    editor.setViewState(state);
    // Null is a regular answer here, so users of the editor must check these three before using
    // them.
    EXPECT_EQ(editor.erpRowModel(), nullptr);
    EXPECT_EQ(editor.dialog(), nullptr);
    EXPECT_EQ(editor.screenModel(), nullptr);
    auto* row = qobject_cast<PageButtonViewModel*>(editor.buttonRowModel());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->defaultState()->dualButton(0)->text(), QString());
}

TEST_F(TemplateEditor, SettingsNamingNoTemplateLeaveTheTabsAsTheyWere)
{
    editor.setTemplateData(three_zones());
    auto missing = three_zones();
    missing.active_midi_template = "Gone";
    // The zones are emptied as well, so that applying these settings by mistake would show: the
    // last selected key would no longer be 47.
    missing.midi_templates[0].keyboard_assignments.clear();
    QSignalSpy name(&editor, &MidiTemplateEditorModel::templateNameChanged);
    editor.setTemplateData(missing);
    EXPECT_EQ(name.count(), 0);
    EXPECT_EQ(editor.templateName(), QStringLiteral("Keys"));
    EXPECT_EQ(editor.keyzonesSettingsModel()->lastSelectedKeyIndex(), 47);
}

TEST_F(TemplateEditor, TheZonesRowShowsTheZoneAndTheTemplatesCurveAndColourWhereItHasNone)
{
    auto settings = three_zones();
    settings.velocity_curve = odr::pmx::settings::velocity_curve::hard1;
    auto& zones = settings.midi_templates[0].keyboard_assignments;
    zones[0].midi_channel = 9;
    zones[0].semitones_transpose = -12;
    // A curve of its own wins over the global Hard 1; zone 2, which has none, shows that one
    // marked as global.
    zones[0].velocity_curve = odr::pmx::settings::velocity_curve::soft2;
    zones[0].priority = midi_mappings::keyzone_priority::keyzone;
    editor.setTemplateData(settings);
    editor.setTab(MidiTemplateEditorModel::Tab::Keyzones);
    // Kept across the view states below, which works because the editor refreshes this row instead
    // of replacing it.
    auto& row = *qobject_cast<ErpRowModel*>(editor.erpRowModel());
    const auto text = [&row](int slot) { return row.parameter(slot)->value()->valueString(); };
    EXPECT_EQ(text(0), QStringLiteral("Note"));
    EXPECT_EQ(text(1), QStringLiteral("10"));
    EXPECT_EQ(text(2), QStringLiteral("-12"));
    EXPECT_EQ(text(3), QStringLiteral("Soft 2"));
    EXPECT_EQ(text(4), QStringLiteral("C-2"));
    EXPECT_FALSE(row.parameter(4)->enabled());
    EXPECT_EQ(text(5), QStringLiteral("B1"));
    EXPECT_TRUE(row.parameter(5)->enabled());
    EXPECT_EQ(text(6), QStringLiteral("Red"));
    EXPECT_EQ(text(7), QStringLiteral("Keyzone"));
    auto& reader = *qobject_cast<ScreenViewModel*>(editor.screenModel());
    EXPECT_EQ(reader.button()->text(), QStringLiteral("Keyzone from 0 to 47"));

    // The disabled zone: only its switch and priority.
    midi_templates_view_state_model state;
    state.editor_tab = midi_template_editor_tab::keyzones;
    state.keyzone = 1;
    editor.setViewState(state);
    EXPECT_EQ(text(0), QStringLiteral("Off"));
    EXPECT_EQ(text(7), QStringLiteral("Plugin"));
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_FALSE(row.parameter(slot)->visible()) << slot;
    }

    // The zone without a colour or a curve of its own.
    state.keyzone = 2;
    editor.setViewState(state);
    EXPECT_EQ(text(3), QStringLiteral("Hard 1 (Global)"));
    EXPECT_EQ(text(6), QStringLiteral("Green (Global)"));
    EXPECT_FALSE(row.parameter(5)->enabled());
}

// The velocity menu of a key zone starts with the template's curve marked
// "(Global)", then the seven curves a zone can take, and is rebuilt only when
// the template's curve changes; the keys read as note names, and a colour the
// palette does not know is none.
TEST(KeyzoneAssignments, TheVelocityMenuFollowsOnlyAChangeOfTheTemplatesCurve)
{
    testing::qt_application app;
    KeyzoneAssignment zone;
    const QStringList curves{"Soft 3", "Soft 2", "Soft 1", "Linear", "Hard 1", "Hard 2", "Hard 3"};
    EXPECT_EQ(zone.velocityCurveList(), QStringList{"Linear (Global)"} + curves);
    QSignalSpy rebuilt(&zone, &KeyzoneAssignment::velocityCurveListChanged);
    QSignalSpy lower(&zone, &KeyzoneAssignment::lowerKeyChanged);
    midi_mappings::midi_template_keyzone data;
    data.upper_key = 72;
    data.color = vq::symbol("Ultraviolet");
    // Three values share one integer: the zone's lower key in bits 0 to 7, the template's colour
    // code from bit 8 and the position of its curve in the list from bit 16. Here that is 60, the
    // default colour and 0, so the menu begins with Soft 3.
    const std::uint32_t packed = 60U | std::uint32_t{KeyzoneAssignment::defaultGlobalColor} << 8;
    zone.setData(data, packed);
    zone.setData(data, packed);
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(lower.count(), 1);
    EXPECT_EQ(zone.velocityCurveList(), QStringList{"Soft 3 (Global)"} + curves);
    EXPECT_EQ(zone.lowerKeyString(), QStringLiteral("C3"));
    EXPECT_EQ(zone.upperKeyString(), QStringLiteral("C4"));
    // An unknown colour name counts as no colour: menu entry 0, and the text falls back to the
    // template's.
    EXPECT_EQ(zone.colorMenuIndex(), 0);
    EXPECT_EQ(zone.colorText(), QStringLiteral("Blue (Global)"));

    // The hard curve as the template's, a key and a channel past the
    // keybed's: the last key, channel 16.
    data.upper_key = 200;
    data.midi_channel = 40;
    // Curve 5 is the sixth of the list, Hard 2. The upper key 200 is limited to 127, which is G8,
    // and channel 40 to 15, counted from 0.
    zone.setData(data, packed | 5U << 16);
    EXPECT_EQ(rebuilt.count(), 2);
    EXPECT_EQ(zone.velocityCurveList(), QStringList{"Hard 2 (Global)"} + curves);
    EXPECT_EQ(zone.upperKeyString(), QStringLiteral("G8"));
    EXPECT_EQ(zone.upperKey(), 127);
    EXPECT_EQ(zone.channel(), 15);
}

// The colour's text names the zone's LED colour code, also white and grey,
// whose palette positions differ from their codes.
TEST(KeyzoneAssignments, TheColourTextNamesTheZonesColourCode)
{
    testing::qt_application app;
    KeyzoneAssignment zone;
    struct named {
        const char* symbol;
        const char* text;
        int menu_index;
    };
    // Red is at 2 and White at 1; Grey and Black share 0 with a zone that has no colour, so the
    // text alone tells them apart.
    for (const named& colour : {named{"Red", "Red", 2}, named{"White", "White", 1}, named{"Fuchsia", "Fuchsia", 17},
                                named{"Grey", "Grey", 0}, named{"Black", "Black", 0}}) {
        midi_mappings::midi_template_keyzone data;
        data.color = vq::symbol(colour.symbol);
        // Lower key 0, template colour 3 and curve 3. The zone's colour wins, so none of the texts
        // carries the (Global) mark.
        zone.setData(data, std::uint32_t{3} << 8 | 3U << 16);
        EXPECT_EQ(zone.colorText(), QString::fromLatin1(colour.text)) << colour.symbol;
        EXPECT_EQ(zone.colorMenuIndex(), colour.menu_index) << colour.symbol;
    }
    // A zone without a colour takes the template's code: 31 is White, though White stands at
    // position 1 in the menu.
    zone.setData({}, std::uint32_t{31} << 8);
    EXPECT_EQ(zone.colorText(), QStringLiteral("White (Global)"));
}

}  // namespace
}  // namespace vq::odr::renderer
