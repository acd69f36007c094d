/*
 * Checks the rules for naming MIDI templates and the text entry handlers built on them. Plain
 * functions are tested first, on settings filled by with_templates(): validation, character
 * counting, default names and copy names. The handler tests share one fixture with three
 * templates, where new and duplicate pass their result to a callback while rename writes to the
 * settings model directly. An observer records which notifications a rename of the active template
 * causes.
 */
#include "clients/midi_template_browser/midi_template_naming.hpp"

#include "models/midi_mappings/default_midi_template.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer::midi_templates_detail {
namespace {

using odr::pmx::settings::settings_model;
using odr::pmx::settings::settings_model_data;

// The first name becomes the active template. An empty list leaves the active name as
// settings_model_data initialises it.
settings_model_data with_templates(const std::vector<std::string>& names)
{
    settings_model_data data;
    for (const auto& name : names) {
        auto added = midi_mappings::make_default_midi_template();
        added.template_name = name;
        data.midi_templates.push_back(std::move(added));
    }
    if (!data.midi_templates.empty()) {
        data.active_midi_template = data.midi_templates.front().template_name;
    }
    return data;
}

// The count is of parts, not bytes: 32 times the three-byte "e\xCC\x81" gives 96 bytes.
std::string repeated(std::string_view part, int count)
{
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += part;
    }
    return text;
}

TEST(TemplateNameValidation, RulesApplyInOrder)
{
    // The 33-character name is in the list so that one case below can be both too long and taken.
    const settings_model_data data = with_templates({"Bass", repeated("x", 33)});
    const auto refused = [](text_input_error error) { return text_input_validation::refuse(error); };
    // The limit is 32 characters, and blank names count as empty. Names are compared exactly: "
    // Bass" and "bass" both pass beside an existing "Bass", because neither spaces nor case are
    // evened out.
    const std::vector<std::pair<std::string, text_input_validation>> cases{
        {"", refused(text_input_error::input_empty)},
        {"   ", refused(text_input_error::input_empty)},
        {" \t\n\v\f\r", refused(text_input_error::input_empty)},
        {repeated("a", 32), text_input_validation::accept()},
        {repeated("a", 33), refused(text_input_error::input_too_long)},
        // Too long wins over taken.
        {repeated("x", 33), refused(text_input_error::input_too_long)},
        // e with a combining acute accent counts once.
        {repeated("e\xCC\x81", 32), text_input_validation::accept()},
        {repeated("e\xCC\x81", 33), refused(text_input_error::input_too_long)},
        {"Bass", refused(text_input_error::input_not_available)},
        {" Bass", text_input_validation::accept()},
        {"bass", text_input_validation::accept()},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(validate_template_name(data, name), expected) << '"' << name << '"';
    }
}

TEST(TemplateNameValidation, CountingStopsAtTheFirstByteThatIsNotUtf8)
{
    // The string is 43 bytes long, yet counting gives 2. The c's are appended separately because c
    // is a hex digit and would be read as part of the \xFF escape.
    EXPECT_EQ(count_name_characters("ab\xFF" + repeated("c", 40)), 2U);
    EXPECT_EQ(count_name_characters("\xCC\x81x"), 2U) << "a mark without a letter counts";
}

// The bare name stands for number one, so numbering starts at 2 and the lowest free name wins,
// whatever higher numbers exist.
TEST(TemplateNames, DefaultNamesReuseGaps)
{
    EXPECT_EQ(first_free_default_name(with_templates({})), "Midi Template");
    EXPECT_EQ(first_free_default_name(with_templates({"Midi Template 2"})), "Midi Template");
    EXPECT_EQ(first_free_default_name(with_templates({"Midi Template", "Midi Template 3"})), "Midi Template 2");
    EXPECT_EQ(first_free_default_name(with_templates({"Midi Template", "Midi Template 2"})), "Midi Template 3");
}

TEST(TemplateNames, CopyNamesTakeOffOnlyTheLastSuffix)
{
    struct copy_case {
        std::vector<std::string> list;
        std::string source;
        std::string expected;
    };
    // A suffix is a space and digits in parentheses at the very end. "A (1) (2)" has the base "A
    // (1)"; its number 2 is taken, so 3 follows. The base may even be empty, as " (4)" shows.
    const std::vector<copy_case> cases{
        {{"Bass"}, "Bass", "Bass (2)"},
        {{"Bass", "Bass (2)"}, "Bass", "Bass (3)"},
        {{"Bass", "Bass (2)"}, "Bass (2)", "Bass (3)"},
        // The source's number is dropped, not continued.
        {{"Bass (7)"}, "Bass (7)", "Bass (2)"},
        {{"A (1) (2)"}, "A (1) (2)", "A (1) (3)"},
        {{"Bass (x)"}, "Bass (x)", "Bass (x) (2)"},
        {{"Bass(2)"}, "Bass(2)", "Bass(2) (2)"},
        {{"Bass ()"}, "Bass ()", "Bass () (2)"},
        {{" (4)"}, " (4)", " (2)"},
        // A line terminator keeps the whole name as the base.
        {{"Two\nLines (2)", "Two\nLines (2) (2)"}, "Two\nLines (2)", "Two\nLines (2) (3)"},
        {{"Cr\r (5)"}, "Cr\r (5)", "Cr\r (5) (2)"},
    };
    for (const auto& [list, source, expected] : cases) {
        EXPECT_EQ(make_copy_name(with_templates(list), source), expected) << source;
    }
}

TEST(TemplateNames, ALongCopyNameIsProposedAndThenRefused)
{
    // 30 characters plus the four of " (2)" make 34, over the limit of 32. The proposal is not
    // shortened to fit.
    const std::string source = repeated("b", 30);
    const settings_model_data data = with_templates({source});
    const std::string copy = make_copy_name(data, source);
    EXPECT_EQ(copy, source + " (2)");
    EXPECT_EQ(validate_template_name(data, copy), text_input_validation::refuse(text_input_error::input_too_long));
}

TEST(TemplateNames, AnAgentNameOfAnyLengthGetsItsCopyName)
{
    // A suffix search that recursed once per character could exhaust the stack on this input. The
    // source is not in the list, so number 2 is free.
    const std::string source = repeated("(", 200000) + " (12)";
    EXPECT_EQ(make_copy_name(with_templates({}), source), repeated("(", 200000) + " (2)");
}

struct name_entries : ::testing::Test {
    std::shared_ptr<settings_model> settings =
        std::make_shared<settings_model>(with_templates({"Bass", "Keys", "Pads"}));
    std::shared_ptr<midi_templates_view_state_model> view = std::make_shared<midi_templates_view_state_model>();
    std::vector<std::pair<midi_mappings::midi_template, std::string>> chosen;
    // The callback captures the fixture, so a handler holding it must not commit after the fixture
    // is gone.
    new_template_name_text_handler::name_chosen record = [this](midi_mappings::midi_template added, std::string name) {
        chosen.emplace_back(std::move(added), std::move(name));
    };
};

TEST_F(name_entries, NewAndDuplicateHandTheTemplateAndTheNameOn)
{
    // The colour sets the source apart from a default template, so the comparison below fails if
    // just the name is copied.
    settings->data().midi_templates[1].color = vq::symbol("Red");
    new_template_name_text_handler added(settings, record);
    duplicate_template_name_text_handler copied(settings, record, 1);
    EXPECT_EQ(added.title(), "Name your template");
    EXPECT_EQ(copied.title(), "Name your template");
    // The text passed in is ignored; the proposal comes from the names in the settings.
    EXPECT_EQ(added.initial_text("typed"), "Midi Template");
    EXPECT_EQ(copied.initial_text("typed"), "Keys (2)");
    added.commit("New");
    copied.commit("Copy");
    ASSERT_EQ(chosen.size(), 2U);
    EXPECT_EQ(chosen[0].first, midi_mappings::make_default_midi_template());
    EXPECT_EQ(chosen[0].second, "New");
    EXPECT_EQ(chosen[1].first, settings->get_data().midi_templates[1]) << "the whole source, old name included";
    EXPECT_EQ(chosen[1].second, "Copy");
}

TEST_F(name_entries, ADuplicateOfNoTemplateSavesNothing)
{
    // Index 3 is one past the last of the three templates.
    duplicate_template_name_text_handler copied(settings, record, 3);
    EXPECT_EQ(copied.initial_text({}), "");
    copied.commit("Copy");
    EXPECT_TRUE(chosen.empty());
}

class active_template_observer final : public settings_model::observer {
public:
    // A notification for the whole model would add an entry of its own and so break the exact list
    // expected below.
    void model_changed(const settings_model_data& /*data*/) override { names.emplace_back("whole model"); }
    void active_midi_template_changed(const settings_model_data& data) override
    {
        names.push_back(data.active_midi_template);
    }
    std::vector<std::string> names;
};

TEST_F(name_entries, RenamingTheActiveTemplateRenamesTheActiveNameAndTellsTheObservers)
{
    const auto observer = std::make_shared<active_template_observer>();
    settings->add_observer(observer);
    // This direct write must stay silent, or the observer's list would start with "Keys".
    settings->data().active_midi_template = "Keys";
    rename_template_name_text_handler rename(settings, view);

    // The selection is set after the handler was built, so the handler has to read it from the
    // view on each call.
    view->selected_template = 1;
    EXPECT_EQ(rename.title(), "Rename template Keys");
    EXPECT_EQ(rename.initial_text({}), "Keys");
    // The template's own current name counts as taken too.
    EXPECT_EQ(rename.validate("Keys"), text_input_validation::refuse(text_input_error::input_not_available));
    rename.commit("Organ");
    EXPECT_EQ(settings->get_data().active_midi_template, "Organ");
    EXPECT_THAT(observer->names, ::testing::ElementsAre("Organ"));

    // "Pads" is not active, so its rename must leave the active name alone and add no
    // notification.
    view->selected_template = 2;
    rename.commit("Strings");
    EXPECT_EQ(settings->get_data().midi_templates[2].template_name, "Strings");
    EXPECT_EQ(settings->get_data().active_midi_template, "Organ");
    EXPECT_EQ(observer->names.size(), 1U);

    view->selected_template = 7;
    EXPECT_EQ(rename.title(), "Rename template ");
    rename.commit("Nothing");
    EXPECT_EQ(settings->get_data().midi_templates.size(), 3U);
    settings->remove_observer(observer);
}

}  // namespace
}  // namespace vq::odr::renderer::midi_templates_detail
