#include "app/testing/midi_stream.hpp"
#include "app/testing/screen_probes.hpp"
#include "app/testing/shown_screen.hpp"
#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"
#include "board/templates/template_reports.hpp"
#include "clients/midi_templates/midi_templates_client.hpp"
#include "device/pmx_mk3/keyglow_engine.hpp"
#include "models/settings/settings_model_data.hpp"
#include "settings/tests/settings_file_fixture.hpp"
#include "vqcore/testing/eventually.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <variant>

// The MIDI templates page in the renderer as the stand-in runs it: the
// coprocessor simulator's buttons open it and edit the active template; the
// simulator receives the template and the page's lights, the pedal
// calibration steps, and the template is still there after a restart.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
namespace reports = vq::stm32mp1::pmx_mk3;

constexpr unsigned browser_button = 32;
constexpr unsigned joycoder_down = 28;
constexpr unsigned joycoder_push = 29;
constexpr unsigned joycoder_right = 31;
constexpr unsigned play_assist_button = 5;
// Screen buttons 1 to 4 are buttons 20 to 23, screen buttons 5 to 8 buttons
// 16 to 19.
constexpr unsigned display_button_1 = 20;
constexpr unsigned display_button_2 = 21;
constexpr unsigned display_button_3 = 22;
constexpr unsigned display_button_5 = 16;
constexpr unsigned display_button_6 = 17;
constexpr unsigned display_button_7 = 18;
constexpr unsigned display_button_8 = 19;
constexpr int browser_page = 6;
constexpr int editor_page = 7;
constexpr int text_input_page = 12;
constexpr int fluxplay_page = 10;
// Encoders 2 and 6 touched: the bits of their hands.
constexpr std::uint8_t second_encoder_touched = 1U << 1U;
constexpr std::uint8_t sixth_encoder_touched = 1U << 5U;
// LED of screen button 7, dim white while it can rename the control.
constexpr std::uint8_t rename_led = 21;
constexpr std::uint8_t white_dim = 31 * 4;
// The key lights' report, one byte per key from the first key's note (48
// until the coprocessor reports another), after the report's id.
constexpr std::uint8_t key_light_report_id = 0x82;
constexpr std::size_t key_light_byte(std::uint8_t note)
{
    return 1U + note - static_cast<std::size_t>(keyglow_engine::initial_root_key);
}
// The root key's byte in report 0x03's payload.
constexpr std::size_t root_key_byte = 11;
constexpr std::uint8_t dim_green = 7 * 4;
constexpr std::uint8_t bright_green = 7 * 4 + 2;
// A keybed note on and off on channel 16 (the keybed's group 5), the note
// in bits 8 to 14.
constexpr std::uint32_t keybed_note_on = 0x249F0064;
constexpr std::uint32_t keybed_note_off = 0x248F0000;

class MidiTemplatesPage : public testing::standin_application_test {
protected:
    // Runs on the Event thread and waits for it.
    void onEventThread(const std::function<void()>& job)
    {
        std::promise<void> done;
        application->dispatchOnEventThread([&] {
            job();
            done.set_value();
        });
        ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    }
    // Waits for an output report after the first `seen` that `matches`.
    bool reportArrives(std::size_t seen, const std::function<bool(const std::vector<std::uint8_t>&)>& matches)
    {
        return vq::testing::eventually([&] {
            const auto sent = simulated->coprocessor().hid_output_reports();
            return std::any_of(sent.begin() + static_cast<std::ptrdiff_t>(std::min(seen, sent.size())), sent.end(),
                               matches);
        });
    }
    std::size_t reportsSent() { return simulated->coprocessor().hid_output_reports().size(); }
    // Waits until the screen shows all these texts.
    static bool shows(const std::vector<std::string>& texts)
    {
        return testing::process_events_until([&] {
            QQuickWindow* window = testing::shown_window();
            if (window == nullptr) {
                return false;
            }
            const std::vector<std::string> shown = testing::visible_texts(*window);
            return std::all_of(texts.begin(), texts.end(), [&shown](const std::string& text) {
                return std::find(shown.begin(), shown.end(), text) != shown.end();
            });
        });
    }
    // The MIDI Templates button opens the browser; then the browser's way
    // into the editor.
    void enterEditor()
    {
        press_shifted(browser_button);
        ASSERT_TRUE(testing::process_events_until([&] { return page() == browser_page; }));
        onEventThread([&] {
            const auto client = std::dynamic_pointer_cast<midi_templates_client>(
                application->clientManager().focusSwitcher().find_client(midi_templates_client::client_name()));
            ASSERT_TRUE(client);
            client->open_editor();
        });
        ASSERT_TRUE(testing::process_events_until([&] { return page() == editor_page; }));
    }
};

TEST_F(MidiTemplatesPage, AJoycoderPushAssignsAKnobThatTheCoprocessorReceivesAndTheFileKeeps)
{
    enterEditor();
    ASSERT_EQ(page(), editor_page);

    // A new, empty page after the first, then its first knob.
    press_shifted(display_button_6);
    press(joycoder_down);
    const std::size_t seen = reportsSent();
    press(joycoder_push);
    EXPECT_TRUE(reportArrives(seen, [](const std::vector<std::uint8_t>& report) {
        // Knob 1 of page 2 (index 1): a control change 0 on channel 1.
        return report.size() == reports::page_report{}.size() && report[0] == reports::page_report_id &&
               report[203] == 1 && report[97] == 3 && report[98] == 0 && report[99] == 0;
    }));
    EXPECT_TRUE(reportArrives(seen, [](const std::vector<std::uint8_t>& report) {
        return report.size() == 43 && report[0] == 0x80 && report[1 + rename_led] == white_dim;
    }));
    // The screen names the new knob.
    EXPECT_TRUE(testing::process_events_until([] {
        QQuickWindow* window = testing::shown_window();
        return window != nullptr && ::testing::Value(testing::visible_texts(*window), ::testing::Contains("CC 0"));
    }));

    // The settings file keeps the template for the next start.
    stopApplication();
    simulated.reset();
    standin::write_board_files();
    simulated = std::make_unique<standin::simulated_board>();
    startApplication();
    onEventThread([&] {
        const auto& active = application->settingsModel().get_data().get_active_midi_template();
        ASSERT_EQ(active.pages.size(), 3U);
        EXPECT_FALSE(active.pages[1].buttons);
        ASSERT_TRUE(active.pages[1].knobs[0]);
        EXPECT_EQ(active.pages[1].knobs[0]->label, "CC 0");
    });
}

TEST_F(MidiTemplatesPage, ALabelTypedOnTheKeyboardShowsOnTheTextInputPage)
{
    enterEditor();
    ASSERT_EQ(page(), editor_page);
    // Knob 1 of a new page, assigned, then renamed.
    press_shifted(display_button_6);
    press(joycoder_down);
    press(joycoder_push);
    press(display_button_7);
    TextInputViewModel& entry = *application->displayRenderer().deviceDisplayModel().textInput();
    ASSERT_TRUE(testing::process_events_until(
        [&] { return page() == text_input_page && entry.input() == QStringLiteral("CC 0"); }));
    EXPECT_EQ(entry.context(), QStringLiteral("Name knob CC 0"));

    const auto inputShown = [](const char* text, QImage& picture, QRect& where) {
        return testing::process_events_until([&] {
            QQuickWindow* window = testing::shown_window();
            QQuickItem* input = window ? testing::item_named(window->contentItem(), QStringLiteral("input")) : nullptr;
            if (input == nullptr || !input->isVisible() || input->property("text").toString() != text) {
                return false;
            }
            where = testing::window_rect(*input);
            picture = testing::grab(*window);
            return testing::not_uniform(picture, where);
        });
    };
    QImage before;
    QRect input;
    ASSERT_TRUE(inputShown("CC 0", before, input));

    // The keyboard's focus starts on its first key, "A".
    press(joycoder_push);
    QImage after;
    ASSERT_TRUE(inputShown("CC 0A", after, input));
    const QRect changed = testing::difference(before, after);
    ASSERT_FALSE(changed.isEmpty());
    // The new letter is drawn inside the text's line, right of the old text.
    EXPECT_TRUE(input.intersects(changed));
    EXPECT_GT(changed.right(), input.center().x());
}

TEST_F(MidiTemplatesPage, DeletingAPageAsksFirstOverTheEditor)
{
    enterEditor();
    ASSERT_EQ(page(), editor_page);
    press_shifted(display_button_8);
    QQuickItem* overlay = nullptr;
    ASSERT_TRUE(testing::process_events_until([&] {
        QQuickWindow* window = testing::shown_window();
        overlay = window ? testing::item_named(window->contentItem(), QStringLiteral("dialogOverlay")) : nullptr;
        return overlay != nullptr && overlay->isVisible() &&
               ::testing::Value(testing::visible_texts(*window), ::testing::Contains("Delete \"Page 1\"?"));
    }));
    QQuickWindow& window = *testing::shown_window();
    const QImage asked = testing::grab(window);
    EXPECT_TRUE(testing::not_uniform(asked, testing::window_rect(*overlay)));

    // Cancel: the question goes, the page stays.
    press(display_button_7);
    ASSERT_TRUE(testing::process_events_until([&] {
        QQuickWindow* shown = testing::shown_window();
        return shown != nullptr &&
               testing::item_named(shown->contentItem(), QStringLiteral("dialogOverlay")) == nullptr;
    }));
    onEventThread(
        [&] { EXPECT_EQ(application->settingsModel().get_data().get_active_midi_template().pages.size(), 2U); });
}

TEST_F(MidiTemplatesPage, AnAddedKeyzoneShowsItsKeysInItsOwnColourWithTheSelectionAroundThemAndItsChannelTurns)
{
    enterEditor();
    ASSERT_EQ(page(), editor_page);
    for (int tab = 0; tab < 3; ++tab) {
        press(display_button_2);
    }
    press(display_button_3);
    KeyzonesSettingsModel& keyzones =
        *application->displayRenderer().deviceDisplayModel().midiTemplateEditor()->keyzonesSettingsModel();
    ASSERT_TRUE(testing::process_events_until(
        [&] { return keyzones.firstSelectedKeyIndex() > 0 && keyzones.lastSelectedKeyIndex() == 127; }));
    // The key colours the screen is given: the two zones' colours.
    const auto keyColour = [&](int key) {
        return keyzones.whiteKeys()->data(keyzones.whiteKeys()->index(key), ColorList::ColorItem).value<QColor>();
    };
    const QColor lower = keyColour(0);
    const QColor upper = keyColour(KeyzonesSettingsModel::whiteKeyCount - 1);
    onEventThread([&] {
        EXPECT_EQ(application->settingsModel().get_data().get_active_midi_template().keyboard_assignments.size(), 2U);
    });
    ASSERT_NE(lower, upper);

    QImage shown;
    QRect keys;
    QRect mark;
    ASSERT_TRUE(testing::process_events_until([&] {
        QQuickWindow* window = testing::shown_window();
        QQuickItem* white = window ? testing::item_named(window->contentItem(), QStringLiteral("whiteKeys")) : nullptr;
        QQuickItem* corner =
            window ? testing::item_named(window->contentItem(), QStringLiteral("topLeftMark")) : nullptr;
        if (white == nullptr || corner == nullptr || !white->isVisible()) {
            return false;
        }
        keys = testing::window_rect(*white);
        mark = testing::window_rect(*corner);
        shown = testing::grab(*window);
        // The first and the last white key, half-way down.
        return testing::near(testing::colour_at(shown, keys.left() + 5, keys.center().y()), lower) &&
               testing::near(testing::colour_at(shown, keys.right() - 5, keys.center().y()), upper);
    }));
    // The selection's left marks end just before the new zone's first key
    // (12-pixel keys 4 apart, the marks 2 pixels off the keys).
    const int firstKey = keyzones.getXCoordinateForKey(keyzones.firstSelectedKeyIndex(), 12, 4);
    EXPECT_GT(firstKey, keys.width() / 3);
    EXPECT_NEAR(mark.right(), keys.left() + firstKey - 3, 2);
    EXPECT_TRUE(testing::holds(shown, mark, Qt::white));
    // The new zone's settings under the encoders, its keys named.
    EXPECT_TRUE(shows({"Note", "Channel", "Transpose", "Low Key", "High Key", "E3", "G8", "Plugin"}))
        << ::testing::PrintToString(testing::visible_texts(*testing::shown_window()));

    // Encoder 2 a tenth of a turn up: the new zone plays on channel 2.
    encoders({}, second_encoder_touched);
    encoders({0, 100, 0, 0, 0, 0, 0, 0}, second_encoder_touched);
    ErpRowModel& row = *keyzones.erpRows();
    EXPECT_TRUE(testing::process_events_until([&] { return row.parameter(1)->valueString() == QStringLiteral("2"); }));
    onEventThread([&] {
        const auto& zones = application->settingsModel().get_data().get_active_midi_template().keyboard_assignments;
        ASSERT_EQ(zones.size(), 2U);
        EXPECT_EQ(zones[0].midi_channel, 0);
        EXPECT_EQ(zones[1].midi_channel, 1);
    });
}

// A template whose second zone reaches key 200 on channel 41 (40 counted
// from 0), as a file may hold: an edit of the first zone's keys writes both
// zones back, the coprocessor plays the second up to key 127 on channel 16
// and the key lights show the notes sounding there.
class MidiTemplatesPageOfAFile : public MidiTemplatesPage {
protected:
    void prepareBoard() override
    {
        MidiTemplatesPage::prepareBoard();
        auto stored = odr::pmx::settings::make_default_settings_model_data();
        auto& zones = stored.get_active_midi_template().keyboard_assignments;
        zones.resize(2);
        zones[0].upper_key = 59;
        zones[0].color = vq::symbol("Red");
        zones[1].upper_key = 200;
        zones[1].midi_channel = 40;
        zones[1].color = vq::symbol("Green");
        testing::write_registry_file("UserData.msgpack",
                                     testing::map_of(testing::settings_entries(stored)).encoded());
    }
    decltype(midi_mappings::midi_template::keyboard_assignments) zones()
    {
        decltype(midi_mappings::midi_template::keyboard_assignments) kept;
        onEventThread(
            [&] { kept = application->settingsModel().get_data().get_active_midi_template().keyboard_assignments; });
        return kept;
    }
};

TEST_F(MidiTemplatesPageOfAFile, AKeyEditKeepsAZonePastTheKeybedWhichTheCoprocessorPlaysAndLightsOnChannel16)
{
    enterEditor();
    ASSERT_EQ(page(), editor_page);
    for (int tab = 0; tab < 3; ++tab) {
        press(display_button_2);
    }
    // Encoder 6 a tenth of a turn up: the first zone's upper key.
    encoders({}, sixth_encoder_touched);
    encoders({0, 0, 0, 0, 0, 100, 0, 0}, sixth_encoder_touched);
    ASSERT_TRUE(testing::process_events_until([&] { return zones().size() == 2 && zones()[0].upper_key > 59; }));
    const std::uint8_t edited = zones()[0].upper_key;

    // The file keeps both zones for the next start, at which the keybed
    // starts from C3 (the simulator's own reports start it from note 0).
    stopApplication();
    simulated.reset();
    standin::write_board_files();
    simulated = std::make_unique<standin::simulated_board>();
    const auto zeros = [](std::uint8_t id, std::size_t size) {
        std::vector<std::uint8_t> report(size, 0);
        report[0] = id;
        return report;
    };
    std::vector<std::uint8_t> flags = zeros(0x03, 1 + root_key_byte + 1);
    flags[1 + root_key_byte] = keyglow_engine::initial_root_key;
    simulated->coprocessor().set_input_reports({zeros(0x01, 7), zeros(0x02, 28), flags});
    startApplication();
    const auto kept = zones();
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_EQ(kept[0].upper_key, edited);
    EXPECT_EQ(kept[1].upper_key, 200);
    EXPECT_EQ(kept[1].midi_channel, 40);
    // The coprocessor is given the zone up to key 127 on channel 16.
    EXPECT_TRUE(reportArrives(0, [](const std::vector<std::uint8_t>& report) {
        return report.size() == reports::keyzone_report{}.size() && report[0] == reports::keyzone_report_id &&
               report[9] == 127 && report[11] == 15;
    }));

    // The play-assist page, whose engine changes the key glow hears, where
    // the scale engine goes on (chromatic from C). The renderer lights the
    // keys: G5 of the second zone dim green, then bright green while the
    // engine sounds it on channel 16.
    press(play_assist_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == fluxplay_page; }));
    constexpr std::uint8_t note = 79;
    ASSERT_LT(edited, note);
    const auto keyLight = [](std::uint8_t value) {
        return [value](const std::vector<std::uint8_t>& report) {
            return report.size() > key_light_byte(note) && report[0] == key_light_report_id &&
                   report[key_light_byte(note)] == value;
        };
    };
    // Screen button 1 shows the scale view, then switches the scale on.
    press(display_button_1);
    ASSERT_TRUE(testing::process_events_until([&] {
        return testing::on_event_thread(*application, [&] {
            return application->fluxplayEngineModel().data().fluxplay_focus == models::fluxplay_focus_kind::scale;
        });
    }));
    std::size_t seen = reportsSent();
    press(display_button_1);
    ASSERT_TRUE(reportArrives(seen, keyLight(dim_green))) << "G5 dim green";
    seen = reportsSent();
    ASSERT_TRUE(simulated->coprocessor().send_midi(testing::midi_stream({{{keybed_note_on | note << 8U, 0, 0, 0}}})));
    EXPECT_TRUE(reportArrives(seen, keyLight(bright_green))) << "G5 bright green";
    seen = reportsSent();
    ASSERT_TRUE(simulated->coprocessor().send_midi(testing::midi_stream({{{keybed_note_off | note << 8U, 0, 0, 0}}})));
    EXPECT_TRUE(reportArrives(seen, keyLight(dim_green))) << "G5 dim green again";
}

TEST_F(MidiTemplatesPage, ThePedalCalibrationStepsReachTheCoprocessor)
{
    enterEditor();
    ASSERT_EQ(page(), editor_page);
    press(display_button_2);
    // The default template's expression pedal is continuous.
    press(joycoder_right);
    const std::size_t seen = reportsSent();
    press(display_button_7);
    for (int step = 0; step < 3; ++step) {
        press(display_button_8);
    }
    for (const std::uint8_t command : {0x11, 0x13, 21}) {
        EXPECT_TRUE(reportArrives(seen, [command](const std::vector<std::uint8_t>& report) {
            return report.size() >= 4 && report[0] == reports::command_report_id && report[1] == command &&
                   report[2] == 1 && report[3] == reports::config_item_pedal;
        })) << int(command);
    }
}

TEST_F(MidiTemplatesPage, AnEncoderTurnedUnderAKnobsChannelShowsTheNewChannelAndTheTemplateKeepsIt)
{
    enterEditor();
    ASSERT_EQ(page(), editor_page);
    // Knob 1 of a new page, assigned: channel 1 under encoder 2.
    press_shifted(display_button_6);
    press(joycoder_down);
    press(joycoder_push);
    MidiTemplateEditorModel& editor = *application->displayRenderer().deviceDisplayModel().midiTemplateEditor();
    // The channel the knob's row gives the screen, and the screen once it
    // shows the new knob and has drawn all of it: two grabs in a row agree.
    const auto channelShown = [&](const QString& channel, QImage& picture) {
        QImage previous;
        return testing::process_events_until([&] {
            auto* row = qobject_cast<ErpRowModel*>(editor.erpRowModel());
            ErpParameter* slot = row ? row->parameter(1) : nullptr;
            QQuickWindow* window = testing::shown_window();
            if (slot == nullptr || !slot->visible() || row->parameter(7)->sectionName() != QStringLiteral("DISPLAY") ||
                slot->valueString() != channel || window == nullptr ||
                !::testing::Value(testing::visible_texts(*window), ::testing::Contains("CC 0"))) {
                return false;
            }
            picture = testing::grab(*window);
            const bool settled = picture == previous;
            previous = picture;
            return settled;
        });
    };
    QImage before;
    ASSERT_TRUE(channelShown(QStringLiteral("1"), before));

    // A hand on encoder 2, then a tenth of a turn: one channel up.
    encoders({}, second_encoder_touched);
    encoders({0, 100, 0, 0, 0, 0, 0, 0}, second_encoder_touched);
    QImage after;
    ASSERT_TRUE(channelShown(QStringLiteral("2"), after));
    // Only the second setting of the row is drawn anew (159 wide from x 4,
    // the row's 142 pixels at the bottom).
    QRect changed;
    ASSERT_TRUE(testing::process_events_until([&] {
        after = testing::grab(*testing::shown_window());
        changed = testing::difference(before, after);
        return !changed.isEmpty();
    }));
    EXPECT_TRUE(QRect(4 + 159, 480 - 142, 159, 142).contains(changed))
        << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();

    onEventThread([&] {
        const auto& active = application->settingsModel().get_data().get_active_midi_template();
        ASSERT_EQ(active.pages.size(), 3U);
        ASSERT_TRUE(active.pages[1].knobs[0]);
        const auto* controller = std::get_if<midi_mappings::cc>(&active.pages[1].knobs[0]->mapping.assignment);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->midi_channel, 1);
    });
}

TEST_F(MidiTemplatesPage, ATemplateRenamedOnTheTextKeyboardShowsItsNewNameInTheList)
{
    press_shifted(browser_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == browser_page; }));
    MidiTemplateListModel& list = *application->displayRenderer().deviceDisplayModel().midiTemplateBrowser()->midiTemplates();
    ASSERT_TRUE(testing::process_events_until([&] { return list.rowCount() == 1 && list.item(0) != nullptr; }));
    const QString name = list.item(0)->name();
    ASSERT_FALSE(name.isEmpty());

    // Rename, a letter from the keyboard's first key, Save.
    press(display_button_5);
    TextInputViewModel& entry = *application->displayRenderer().deviceDisplayModel().textInput();
    ASSERT_TRUE(testing::process_events_until([&] { return page() == text_input_page && entry.input() == name; }));
    press(joycoder_push);
    ASSERT_TRUE(testing::process_events_until([&] { return entry.input() == name + QStringLiteral("A"); }));
    press(display_button_8);
    ASSERT_TRUE(testing::process_events_until([&] {
        return page() == browser_page && list.rowCount() == 1 && list.item(0) != nullptr &&
               list.item(0)->name() == name + QStringLiteral("A");
    }));
    EXPECT_EQ(list.activeIndex(), 0);
    onEventThread([&] {
        EXPECT_EQ(application->settingsModel().get_data().active_midi_template, (name + QStringLiteral("A")).toStdString());
    });
}

TEST_F(MidiTemplatesPage, ShiftShowsThePageOperationsAndAMovedPageWhereItCameFrom)
{
    enterEditor();
    ASSERT_EQ(page(), editor_page);
    // A second page, shown; then Shift held.
    press_shifted(display_button_6);
    ASSERT_TRUE(shows({"Page 2", "Reset", "Rename", "Done"}));
    hold({shift_button});
    EXPECT_TRUE(shows({"Move", "Add", "Duplicate", "Delete"}));
    // Screen button 3 moves the page one place to the left.
    hold({shift_button, display_button_3});
    hold({shift_button});
    EXPECT_TRUE(shows({"Moved from 2 to 1"}));
    hold({});
    EXPECT_TRUE(shows({"Page 1"}));
    hold({shift_button});
    EXPECT_TRUE(shows({"Move"}));
    hold({});
}

}  // namespace
}  // namespace vq::odr::renderer
