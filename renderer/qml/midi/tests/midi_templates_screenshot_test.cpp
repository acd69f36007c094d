#include "app/testing/screen_probes.hpp"
#include "qml/screen/device_display_model.hpp"
#include "qml/testing/qml_fixture.hpp"

#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The MIDI template browser and editor drawn by Qt Quick on an X server, fed
// by the real view models, grabbed (kept as PNG files in the build folder)
// and probed.
namespace vq::odr::renderer {
namespace {

using testing::colour_at;
using testing::holds;
using testing::near;
using testing::not_uniform;

const QColor black(0, 0, 0);
const QColor bright(0xed, 0xed, 0xed);
const QColor medium(0x7c, 0x7c, 0x7c);
const QColor surface02(0x18, 0x18, 0x18);
const QColor surface03(0x21, 0x21, 0x21);
const QColor surface04(0x2f, 0x2f, 0x2f);

class MidiTemplatesScreenshot : public testing::qml_fixture {
protected:
    void SetUp() override { std::filesystem::create_directories(VQ_SCREENSHOT_FOLDER); }

    static QImage grab(QObject* item, const std::string& name)
    {
        return testing::grab_kept(item, VQ_SCREENSHOT_FOLDER, name);
    }

    DeviceDisplayModel display{std::make_shared<DeviceInfoModel>("1", "2", "3", "K61", "serial")};
};

// --- the template browser ----------------------------------------------------

class TemplateBrowserPage : public MidiTemplatesScreenshot {
protected:
    void SetUp() override
    {
        MidiTemplatesScreenshot::SetUp();
        page = create("import TarnCore 1.0\nMidiBrowser { width: 1280; height: 480 }\n",
                      {{"midiTemplateBrowser", QVariant::fromValue(&browser)}});
        ASSERT_NE(page, nullptr) << error;
        root = qobject_cast<QQuickItem*>(page.get());
    }

    void showTemplates(std::initializer_list<const char*> names, const char* active)
    {
        pmx::settings::settings_model_data settings;
        for (const char* name : names) {
            settings.midi_templates.emplace_back().template_name = name;
        }
        settings.active_midi_template = active;
        browser.setTemplateList(settings);
    }
    QString text(const char* item) const { return testing::item_named(root, item)->property("text").toString(); }

    // Row r of the list (rows 40 high from y 94, the list at the right edge).
    static int rowCentre(int row) { return 94 + 40 * row + 20; }
    static constexpr int listLeft = 1280 - 416;
    // The dot, else the check box, after the name.
    static constexpr int markCentre = listLeft + 24 + 352 + 15 + 5;

    MidiTemplateBrowserModel browser;
    midi_templates_view_state_model state;
    std::unique_ptr<QObject> page;
    QQuickItem* root = nullptr;
};

TEST_F(TemplateBrowserPage, TheCountNamesOneTemplateAndSeveralTemplates)
{
    const struct {
        std::initializer_list<const char*> names;
        const char* text;
    } cases[] = {{{}, "0 Template"}, {{"Default"}, "1 Template"}, {{"Default", "Bass", "Lead"}, "3 Templates"}};
    for (const auto& [names, expected] : cases) {
        showTemplates(names, "Default");
        EXPECT_EQ(text("templateCount"), expected);
        const QImage image = grab(page.get(), std::string("browser_count_") + expected[0]);
        // Bottom right, 8 from the edge, 159 x 56.
        EXPECT_TRUE(holds(image, QRect(1280 - 8 - 159, 480 - 56, 159, 56), bright, 24)) << expected;
        EXPECT_FALSE(not_uniform(image, QRect(1280 - 8 - 159, 480 - 56 - 40, 159, 40))) << expected;
    }
}

TEST_F(TemplateBrowserPage, TheActiveTemplateHasADotAndTheHighlightFollowsTheSelection)
{
    showTemplates({"Default", "Bass", "Lead"}, "Bass");
    state.selected_template = 2;
    browser.setViewState(state);
    const QImage image = grab(page.get(), "browser");
    EXPECT_EQ(text("heading"), "MIDI templates");
    EXPECT_TRUE(holds(image, QRect(40, 146, 300, 50), medium, 16));
    for (int row = 0; row < 3; ++row) {
        // Every name, right-aligned before the mark.
        EXPECT_TRUE(holds(image, QRect(listLeft + 200, rowCentre(row) - 12, 176, 24), bright, 24)) << row;
        EXPECT_EQ(near(colour_at(image, markCentre, rowCentre(row)), bright, 24), row == 1) << row;
        // The highlight behind the selected row only.
        EXPECT_EQ(near(colour_at(image, listLeft + 8, rowCentre(row)), surface04, 3), row == 2) << row;
    }
    EXPECT_FALSE(testing::item_named(root, "checkBox")->isVisible());

    // A highlight outside the list highlights nothing.
    state.selected_template = 7;
    browser.setViewState(state);
    const QImage outside = grab(page.get(), "browser_selection_outside");
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(near(colour_at(outside, listLeft + 8, rowCentre(row)), black, 3)) << row;
    }
}

TEST_F(TemplateBrowserPage, ExportModeShowsCheckBoxesAndNoActiveDot)
{
    showTemplates({"Default", "Bass", "Lead"}, "Bass");
    state.selected_template = 0;
    state.export_mode = true;
    state.marked_templates = {0};
    browser.setViewState(state);
    const QImage image = grab(page.get(), "browser_export");
    EXPECT_EQ(text("heading"), "Select templates to export to computer");
    // The ticked box is filled; the others, the active one among them, are
    // empty squares with a light border and no dot inside.
    EXPECT_TRUE(near(colour_at(image, markCentre + 2, rowCentre(0) - 4), bright, 24));
    for (int row : {1, 2}) {
        EXPECT_TRUE(near(colour_at(image, markCentre + 7, rowCentre(row)), black, 8)) << row;
        EXPECT_TRUE(holds(image, QRect(markCentre - 5, rowCentre(row) - 12, 24, 24), bright, 40)) << row;
    }
}

// --- the template editor -----------------------------------------------------

class TemplateEditorPage : public MidiTemplatesScreenshot {
protected:
    void SetUp() override
    {
        MidiTemplatesScreenshot::SetUp();
        editor.setTemplateName(QStringLiteral("Studio Keys"));
        page = create("import TarnCore 1.0\nMidiTemplateEditor { width: 1280; height: 480 }\n",
                      {{"globalViewState", QVariant::fromValue(display.globalViewState())},
                       {"editor", QVariant::fromValue(&editor)}});
        ASSERT_NE(page, nullptr) << error;
        root = qobject_cast<QQuickItem*>(page.get());
    }

    QImage show(MidiTemplateEditorModel::Tab tab, const std::string& name)
    {
        editor.setTab(tab);
        return grab(page.get(), name);
    }

    // The Buttons & Knobs tab's selection: a layer and a control 1 to 8.
    void select(int layer, int control)
    {
        buttons_and_knobs_view_state state;
        state.layer = static_cast<std::uint8_t>(layer);
        state.control = static_cast<std::uint8_t>(control);
        editor.buttonsAndKnobsSettingsModel()->setViewState(state);
    }

    MidiTemplateEditorModel editor;
    std::unique_ptr<QObject> page;
    QQuickItem* root = nullptr;
};

// The selector below the info bar: buttons from y 132, knobs from y 220.
QRect buttonFrame(int control)
{
    return {6 + (control - 1) * 159, 132, 155, 48};
}
QRect knobFrame(int control)
{
    return {35 + (control - 1) * 159, 220, 96, 96};
}

TEST_F(TemplateEditorPage, TheSelectedControlIsFilledAndAnEmptySlotShowsAPlusOnlyWhileSelected)
{
    midi_mappings::midi_template labelled;
    auto& page = labelled.pages.emplace_back();
    page.knobs[0] = midi_mappings::midi_template_knob{{}, "Cutoff", true, {}};
    page.buttons.emplace();
    (*page.buttons)[0] = midi_mappings::midi_template_button{{}, vq::symbol("White"), "Play", true};
    editor.buttonsAndKnobsSettingsModel()->setTemplate(labelled);
    const struct {
        int row;
        int column;
        const char* name;
    } cases[] = {{ButtonsAndKnobsSelector::Knobs, 3, "editor_knob_selected"},
                 {ButtonsAndKnobsSelector::Buttons, 2, "editor_button_selected"}};
    for (const auto& [row, column, name] : cases) {
        select(row, column);
        const QImage image = show(MidiTemplateEditorModel::Tab::ButtonsAndKnobs, name);
        const bool knobs = row == ButtonsAndKnobsSelector::Knobs;
        // The info bar names the template.
        EXPECT_TRUE(holds(image, QRect(32, 76, 300, 24), bright, 24)) << name;
        // Labels: "Play" and "Cutoff" always, "+" over the selected empty slot.
        EXPECT_TRUE(holds(image, buttonFrame(1).adjusted(5, 5, -5, -5), bright, 24)) << name;
        EXPECT_TRUE(holds(image, knobFrame(1).adjusted(20, 30, -20, -30), bright, 24)) << name;
        const QRect selected = knobs ? knobFrame(column) : buttonFrame(column);
        EXPECT_TRUE(holds(image, QRect(selected.center() - QPoint(8, 8), QSize(16, 16)), bright, 24)) << name;
        EXPECT_TRUE(near(colour_at(image, selected.left() + 15, selected.center().y()), surface03, 3)) << name;
        // Another empty slot: no text, the frame's default fill.
        const QRect button3 = buttonFrame(3).adjusted(5, 5, -5, -5);
        EXPECT_FALSE(not_uniform(image, button3)) << name;
        EXPECT_TRUE(near(colour_at(image, button3.left(), button3.top()), black, 3)) << name;
        // Knob 4: a dial around an empty centre.
        EXPECT_TRUE(not_uniform(image, knobFrame(4))) << name;
        EXPECT_FALSE(not_uniform(image, knobFrame(4).adjusted(28, 28, -28, -28))) << name;
        // The selected knob has no dial: its circle is one fill.
        if (knobs) {
            EXPECT_FALSE(not_uniform(image, QRect(selected.left() + 10, selected.center().y() - 3, 20, 6))) << name;
        }
    }
}

TEST_F(TemplateEditorPage, ThePedalAndTheStripOrWheelBeingEditedAreFilled)
{
    editor.pedalsSettingsModel()->setViewState(pedal_view_state{.pedal = 2});
    const QImage pedals = show(MidiTemplateEditorModel::Tab::Pedals, "editor_pedals");
    // Four frames of 180 x 176, 8 apart, centred, bottom 50 above the row.
    for (int pedal = 0; pedal < 4; ++pedal) {
        const QRect frame(268 + 188 * pedal, 112, 180, 176);
        EXPECT_TRUE(near(colour_at(pedals, frame.left() + 10, frame.top() + 10), pedal == 2 ? surface02 : black, 3))
            << pedal;
        EXPECT_TRUE(holds(pedals, QRect(frame.left(), frame.top() + 27, 180, 24), bright, 40)) << pedal;
        EXPECT_TRUE(holds(pedals, QRect(frame.left(), frame.bottom() - 23 - 84, 180, 84), bright, 40)) << pedal;
    }

    editor.touchstripWheelsSettingsModel()->setCurrentPage(1);
    const QImage strips = show(MidiTemplateEditorModel::Tab::TouchstripAndWheels, "editor_touchstrip_wheels");
    for (int control = 0; control < 3; ++control) {
        const QRect frame(362 + 188 * control, 112, 180, 176);
        EXPECT_TRUE(
            near(colour_at(strips, frame.left() + 10, frame.top() + 10), control == 1 ? surface02 : black, 3))
            << control;
        EXPECT_TRUE(holds(strips, QRect(frame.left(), frame.top() + 27, 180, 24), bright, 40)) << control;
        EXPECT_TRUE(holds(strips, QRect(frame.left(), frame.bottom() - 23 - 84, 180, 84), bright, 40)) << control;
    }
    // The touch strip's picture in the middle of its frame: a horizontal
    // outline, dark inside and above and below.
    const struct {
        QPoint at;
        bool drawn;
    } strip[] = {{{5, 41}, true},   {{78, 41}, true},  {{41, 33}, true}, {{41, 50}, true},
                 {{41, 41}, false}, {{41, 20}, false}, {{41, 64}, false}};
    for (const auto& [at, drawn] : strip) {
        const QPoint pixel = QPoint(362 + 48, 112 + 176 - 23 - 84) + at;
        EXPECT_TRUE(near(colour_at(strips, pixel.x(), pixel.y()), drawn ? bright : black, drawn ? 40 : 8))
            << at.x() << "," << at.y();
    }
    // Nothing of the pedals is left on the page.
    EXPECT_TRUE(near(colour_at(strips, 268 + 10, 122), black, 3));
}

TEST_F(TemplateEditorPage, SelectionsOutsideTheirRangesSelectNothing)
{
    const struct {
        int row;
        int column;
    } selections[] = {{ButtonsAndKnobsSelector::Knobs, 9}, {ButtonsAndKnobsSelector::Buttons, 0}};
    for (const auto& [row, column] : selections) {
        select(row, column);
        const QImage image = show(MidiTemplateEditorModel::Tab::ButtonsAndKnobs, "editor_no_control_selected");
        for (int control = 1; control <= 8; ++control) {
            // Every knob a dial around an empty centre, every button unfilled.
            EXPECT_FALSE(not_uniform(image, knobFrame(control).adjusted(28, 28, -28, -28))) << row << column << control;
            EXPECT_FALSE(not_uniform(image, buttonFrame(control).adjusted(5, 5, -5, -5))) << row << column << control;
        }
    }

    editor.pedalsSettingsModel()->setViewState(pedal_view_state{.pedal = 9});
    const QImage pedals = show(MidiTemplateEditorModel::Tab::Pedals, "editor_no_pedal_selected");
    for (int pedal = 0; pedal < 4; ++pedal) {
        EXPECT_TRUE(near(colour_at(pedals, 268 + 188 * pedal + 10, 122), black, 3)) << pedal;
    }
}

class KeyzonesTab : public TemplateEditorPage {
protected:
    void SetUp() override
    {
        TemplateEditorPage::SetUp();
        keyzones = editor.keyzonesSettingsModel();
        for (int key = 0; key < KeyzonesSettingsModel::whiteKeyCount; ++key) {
            keyzones->whiteKeys()->setColor(keyzones->whiteKeys()->index(key), key < 35 ? green : white);
        }
        for (int key = 0; key < KeyzonesSettingsModel::blackKeyCount; ++key) {
            keyzones->blackKeys()->setColor(keyzones->blackKeys()->index(key), green);
        }
        zone = keyzones->currentAssignment();
        zone->setLowerKeyString(QStringLiteral("C3"));
        zone->setUpperKeyString(QStringLiteral("C4"));
    }

    const QColor green{0x52, 0xfa, 0x52};
    const QColor white{0xff, 0xff, 0xff};
    KeyzonesSettingsModel* keyzones = nullptr;
    KeyzoneAssignment* zone = nullptr;
};

// The view from y 54 to the row at 338: the black keys from y 120, the white
// keys from y 200 (both 72 high), the white row 1196 wide from x 42.
constexpr int white_left = 42;
constexpr int black_top = 120;
constexpr int white_bottom = 272;

TEST_F(KeyzonesTab, KeysOctaveLabelsAndTheCornerMarksOfTheSelectedRange)
{
    keyzones->setSelectedKeys(60, 72);
    const QImage image = show(MidiTemplateEditorModel::Tab::Keyzones, "editor_keyzones");
    // Keys in their colours: white key 34 green, 35 (note 60) white; the
    // first black key half a white step right of the first white one.
    EXPECT_TRUE(near(colour_at(image, white_left + 34 * 16 + 6, 236), green));
    EXPECT_TRUE(near(colour_at(image, white_left + 35 * 16 + 6, 236), white));
    EXPECT_TRUE(near(colour_at(image, white_left + 8 + 6, black_top + 36), green));
    EXPECT_TRUE(near(colour_at(image, white_left + 8 + 16 + 6, black_top + 36), green));
    // The gap after the second black key.
    EXPECT_TRUE(near(colour_at(image, white_left + 8 + 32 + 6, black_top + 36), black));

    // Octave labels C-2 to C8 14 below the white row, at notes 0, 12 ... 120.
    for (int label = 0; label <= 10; ++label) {
        EXPECT_TRUE(holds(image, QRect(white_left + 112 * label, white_bottom + 14, 18, 16), bright, 40)) << label;
    }
    EXPECT_FALSE(not_uniform(image, QRect(white_left + 112 * 10 + 40, white_bottom + 14, 60, 16)));

    // Corner marks 2 outside the octave (x 600 and 728) and 4 outside the
    // rows (y 116 and 276), their legs running outward.
    const struct {
        QPoint inside;
        QPoint outside;
    } marks[] = {{{598, 114}, {591, 107}}, {{729, 114}, {737, 107}},
                 {{598, 277}, {591, 285}}, {{729, 277}, {737, 285}}};
    for (const auto& [inside, outside] : marks) {
        EXPECT_TRUE(near(colour_at(image, inside.x(), inside.y()), white, 16)) << inside.x() << "," << inside.y();
        EXPECT_TRUE(near(colour_at(image, outside.x(), outside.y()), black, 16)) << outside.x() << "," << outside.y();
    }
    // Nothing between the marks and the keys.
    EXPECT_TRUE(near(colour_at(image, 601, 117), black, 3));
    EXPECT_FALSE(not_uniform(image, QRect(610, 104, 100, 12)));

    // The info bar names the enabled zone's range.
    const QRect rightText(640, 76, 640 - 32, 24);
    EXPECT_TRUE(holds(image, rightText, bright, 24));
    zone->setDisabled(true);
    const QImage disabled = grab(page.get(), "editor_keyzones_disabled");
    EXPECT_FALSE(not_uniform(disabled, rightText));
    EXPECT_TRUE(holds(disabled, QRect(32, 76, 300, 24), bright, 24));
}

TEST_F(KeyzonesTab, TheMarksFollowTheSelectionAndTheLabelsStayWhereTheyAre)
{
    keyzones->setSelectedKeys(0, 0);
    const QImage first = show(MidiTemplateEditorModel::Tab::Keyzones, "editor_keyzones_first_key");
    // Around note 0: corners at x 40 and 56.
    EXPECT_TRUE(near(colour_at(first, 38, 114), white, 16));
    EXPECT_TRUE(near(colour_at(first, 57, 114), white, 16));
    EXPECT_TRUE(near(colour_at(first, 598, 114), black, 3));
    EXPECT_TRUE(holds(first, QRect(white_left + 112 * 5, white_bottom + 14, 18, 16), bright, 40));
}

TEST_F(TemplateEditorPage, TheGeneralTabShowsItsHeadlineAboveTheRow)
{
    const QImage image = show(MidiTemplateEditorModel::Tab::General, "editor_general");
    const auto* headline = testing::item_named(root, "headline");
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(headline->property("text").toString(), "MIDI Template General Settings");
    EXPECT_TRUE(holds(image, QRect(200, 120, 880, 120), bright, 24));
    // No info bar on this tab.
    EXPECT_FALSE(not_uniform(image, QRect(0, 60, 1280, 50)));
}

TEST_F(TemplateEditorPage, TabsAreMadeWhenFirstShownAndKept)
{
    EXPECT_NE(testing::item_named(root, "midiTemplateTabButtonsAndKnobs"), nullptr);
    EXPECT_EQ(testing::item_named(root, "midiTemplateTabKeyzones"), nullptr);
    editor.setTab(MidiTemplateEditorModel::Tab::Keyzones);
    QPointer<QQuickItem> keyzones = testing::item_named(root, "midiTemplateTabKeyzones");
    ASSERT_NE(keyzones, nullptr);
    editor.setTab(MidiTemplateEditorModel::Tab::General);
    EXPECT_FALSE(keyzones->isVisible());
    editor.setTab(MidiTemplateEditorModel::Tab::Keyzones);
    EXPECT_EQ(testing::item_named(root, "midiTemplateTabKeyzones"), keyzones.data());
    EXPECT_TRUE(keyzones->isVisible());
    EXPECT_EQ(testing::item_named(root, "midiTemplateTabPedals"), nullptr);
}

TEST_F(MidiTemplatesScreenshot, MissingModelsDrawNothingAndWarnNothing)
{
    for (const char* qml : {"MidiBrowser { width: 1280; height: 480; midiTemplateBrowser: null }",
                            "MidiTemplateEditor { width: 1280; height: 480; globalViewState: null; editor: null }",
                            "KeyzonesView { width: 1280; height: 300; model: null }",
                            "MidiTemplateSelectorButtonsAndKnobs { width: 1280; model: null }",
                            "MidiTemplateSelectorPedals { model: null }",
                            "MidiTemplateSelectorTouchstripAndWheels { model: null }"}) {
        const auto item = create(QByteArray("import TarnCore 1.0\n") + qml + "\n");
        EXPECT_NE(item, nullptr) << qml << ": " << error;
    }
    // An editor tab outside the enumeration shows no tab.
    MidiTemplateEditorModel editor;
    editor.setTab(static_cast<MidiTemplateEditorModel::Tab>(9));
    const auto page = create("import TarnCore 1.0\nMidiTemplateEditor { width: 1280; height: 480 }\n",
                             {{"globalViewState", QVariant::fromValue(display.globalViewState())},
                              {"editor", QVariant::fromValue(&editor)}});
    ASSERT_NE(page, nullptr) << error;
    const QImage image = grab(page.get(), "editor_no_tab");
    EXPECT_FALSE(not_uniform(image, image.rect()));
}

}  // namespace
}  // namespace vq::odr::renderer
