/*
 * Checks how rename_handler validates, proposes and commits the label of a knob or button. The
 * fixture holds one active template, "Keys", in a settings model that the handlers share, and an
 * observer that counts notifications. Handlers are built from a kind, a control number counted
 * from 1 and a page index counted from 0.
 */
#include "clients/midi_templates/control_label_entry.hpp"

#include "base/testing/log_capture.hpp"
#include "clients/midi_templates/tests/midi_templates_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vq::odr::renderer {
namespace {

using testing::editing_template;

class ControlLabelEntry : public ::testing::Test {
protected:
    ControlLabelEntry()
    {
        auto& data = settings->data();
        data.midi_templates = {editing_template("Keys")};
        data.active_midi_template = "Keys";
        // Added once the template is in place, so the count covers what the test itself causes.
        settings->add_observer(notifications);
    }

    std::shared_ptr<odr::pmx::settings::settings_model> settings = std::make_shared<odr::pmx::settings::settings_model>();
    std::shared_ptr<testing::notification_counter> notifications = std::make_shared<testing::notification_counter>();
};

TEST_F(ControlLabelEntry, AcceptsOneToSixteenLettersCountingAccentsWithTheirLetter)
{
    // A plain e followed by a combining accent: three bytes and two code points, but one letter to
    // the reader. Sixteen of them take 48 bytes and must still pass, so a limit on bytes or code
    // points would fail here.
    const std::string e_acute = "e\xCC\x81";
    std::string sixteen_accented;
    for (int i = 0; i < 16; ++i) {
        sixteen_accented += e_acute;
    }
    const struct {
        std::string text;
        text_input_validation expected;
    } cases[] = {
        {"", text_input_validation::refuse(text_input_error::input_empty)},
        {"A", text_input_validation::accept()},
        {std::string(16, 'x'), text_input_validation::accept()},
        {std::string(17, 'x'), text_input_validation::refuse(text_input_error::input_too_long)},
        {sixteen_accented, text_input_validation::accept()},
        {sixteen_accented + e_acute, text_input_validation::refuse(text_input_error::input_too_long)},
    };
    const rename_handler handler(rename_handler::knob, 1, 1, settings);
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(handler.validate(text), expected) << '"' << text << '"';
    }
}

TEST_F(ControlLabelEntry, StartsWithTheLabelAndNamesTheControlInItsTitle)
{
    // Page 1 is the default page: knob 1 on controller 22, button 1 on 112.
    const rename_handler knob(rename_handler::knob, 1, 1, settings);
    const rename_handler button(rename_handler::button, 1, 1, settings);
    EXPECT_EQ(knob.initial_text(""), "CC 22");
    EXPECT_EQ(knob.title(), "Name knob CC 22");
    EXPECT_EQ(button.title(), "Name button CC 112");
    // Page 0 has no assignments.
    EXPECT_EQ(rename_handler(rename_handler::knob, 1, 0, settings).initial_text(""), "");
}

TEST_F(ControlLabelEntry, ACommitRenamesOnlyThatControl)
{
    // Has to be a copy, since the commit changes the template inside the settings.
    const auto before = settings->get_data().get_active_midi_template();
    rename_handler(rename_handler::button, 3, 1, settings).commit("Drums");
    const auto& after = settings->get_data().get_active_midi_template();
    // Control 3 sits at index 2, as the control numbers start at 1.
    const auto& renamed = *(*after.pages[1].buttons)[2];
    EXPECT_EQ(renamed.label, "Drums");
    EXPECT_TRUE(renamed.custom_label);
    EXPECT_EQ(notifications->count, 1);
    auto expected = before;
    (*expected.pages[1].buttons)[2]->label = "Drums";
    (*expected.pages[1].buttons)[2]->custom_label = true;
    // Comparing whole templates shows that no other control or page was touched.
    EXPECT_EQ(after, expected);
}

TEST_F(ControlLabelEntry, AControlThatIsGoneOrAnActiveTemplateThatIsGoneChangesNothing)
{
    const auto before = settings->get_data();
    const vq::testing::log_capture log;
    // Covers a page without assignments, then control 9 where controls run from 1 to 8, then page
    // 7.
    rename_handler(rename_handler::knob, 1, 0, settings).commit("Cutoff");
    rename_handler(rename_handler::knob, 9, 1, settings).commit("Cutoff");
    rename_handler(rename_handler::knob, 1, 7, settings).commit("Cutoff");
    // Now the page and control exist, but the active name matches no template.
    settings->data().active_midi_template = "Gone";
    rename_handler(rename_handler::knob, 1, 1, settings).commit("Cutoff");
    settings->data().active_midi_template = "Keys";
    EXPECT_EQ(settings->get_data().midi_templates, before.midi_templates);
    EXPECT_EQ(notifications->count, 0);
    // One matching entry is enough, so this does not tell which of the four commits logged it.
    EXPECT_TRUE(log.contains("rename_handler::commit"));
}

}  // namespace
}  // namespace vq::odr::renderer
