#include "clients/midi_template_browser/midi_template_list.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using odr::pmx::settings::settings_model;
using odr::pmx::settings::settings_model_data;

midi_mappings::midi_template named(std::string name)
{
    midi_mappings::midi_template made;
    made.template_name = std::move(name);
    return made;
}

class recording_observer final : public settings_model::observer {
public:
    void model_changed(const settings_model_data& /*data*/) override { events.emplace_back("model"); }
    void midi_templates_changed(const settings_model_data& /*data*/) override { events.emplace_back("templates"); }
    void active_midi_template_changed(const settings_model_data& data) override
    {
        events.push_back("active " + data.active_midi_template);
    }
    std::vector<std::string> events;
};

struct template_list : ::testing::Test {
    template_list()
    {
        settings->data().midi_templates = {named("Bass"), named("Bass (2)"), named("Keys")};
        settings->data().active_midi_template = "Bass";
        settings->add_observer(observer);
    }
    ~template_list() override { settings->remove_observer(observer); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> listed;
        for (const auto& entry : settings->get_data().midi_templates) {
            listed.push_back(entry.template_name);
        }
        return listed;
    }

    std::shared_ptr<settings_model> settings = std::make_shared<settings_model>();
    std::shared_ptr<recording_observer> observer = std::make_shared<recording_observer>();
};

TEST_F(template_list, MakingATemplateActiveRefusesAnIndexOutsideTheList)
{
    EXPECT_FALSE(make_template_active(*settings, 0)) << "already active";
    EXPECT_FALSE(make_template_active(*settings, 3));
    EXPECT_FALSE(make_template_active(*settings, -1));
    EXPECT_TRUE(observer->events.empty());
    EXPECT_TRUE(make_template_active(*settings, 2));
    EXPECT_THAT(observer->events, ElementsAre("active Keys"));
}

TEST_F(template_list, SteppingMovesTheActiveTemplateAndASelectionOnItWithoutWrapping)
{
    midi_templates_view_state_model view;
    view.editor_tab = midi_template_editor_tab::keyzones;
    EXPECT_FALSE(step_active_template(*settings, view, -1)) << "the first template has none before it";
    EXPECT_TRUE(step_active_template(*settings, view, 1));
    EXPECT_EQ(settings->get_data().active_midi_template, "Bass (2)");
    EXPECT_EQ(view.selected_template, 1);
    EXPECT_EQ(view.editor_tab, midi_template_editor_tab::buttons_and_knobs);

    // With Shift the selection takes the joycoder's long step, clamped; a
    // selection elsewhere stays.
    view.selected_template = 1;
    EXPECT_TRUE(step_active_template(*settings, view, 7));
    EXPECT_EQ(settings->get_data().active_midi_template, "Keys");
    EXPECT_EQ(view.selected_template, 2);
    EXPECT_FALSE(step_active_template(*settings, view, 1));
    view.selected_template = 0;
    EXPECT_TRUE(step_active_template(*settings, view, -1));
    EXPECT_EQ(view.selected_template, 0);
    EXPECT_THAT(observer->events, ElementsAre("active Bass (2)", "active Keys", "active Bass (2)"));
}

TEST_F(template_list, AnAddedTemplateIsAppendedActiveAndSelected)
{
    midi_templates_view_state_model view;
    view.control = 5;
    midi_mappings::midi_template added = named("Source");
    added.pages.resize(3);
    finish_adding_new_template(*settings, view, added, "Pads");
    EXPECT_THAT(names(), ElementsAre("Bass", "Bass (2)", "Keys", "Pads"));
    EXPECT_EQ(settings->get_data().active_midi_template, "Pads");
    EXPECT_EQ(view.selected_template, 3);
    EXPECT_EQ(view.template_page_count, 3);
    EXPECT_EQ(view.control, 1);
    EXPECT_THAT(observer->events, ElementsAre("active Pads"));
}

TEST_F(template_list, DeletingClampsTheSelectionAndReplacesAVanishedActiveTemplate)
{
    struct deletion {
        std::string active;
        std::int32_t selected;
        std::vector<std::string> left;
        std::int32_t selected_after;
        std::string active_after;
    };
    for (const deletion& c : {deletion{"Keys", 2, {"Bass", "Bass (2)"}, 1, "Bass (2)"},
                              deletion{"Keys", 0, {"Bass (2)", "Keys"}, 0, "Keys"},
                              deletion{"Bass", 0, {"Bass (2)", "Keys"}, 0, "Bass (2)"}}) {
        settings->data().midi_templates = {named("Bass"), named("Bass (2)"), named("Keys")};
        settings->data().active_midi_template = c.active;
        observer->events.clear();
        midi_templates_view_state_model view;
        view.selected_template = c.selected;
        EXPECT_TRUE(delete_selected_template(*settings, view));
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(view.selected_template, c.selected_after);
        EXPECT_EQ(settings->get_data().active_midi_template, c.active_after);
        EXPECT_THAT(observer->events, ElementsAre("templates"));
    }

    // Refused: a selection naming no template, the last template left.
    midi_templates_view_state_model view;
    for (const std::int32_t outside : {-1, 2}) {
        view.selected_template = outside;
        EXPECT_FALSE(delete_selected_template(*settings, view));
    }
    view.selected_template = 0;
    EXPECT_TRUE(delete_selected_template(*settings, view));
    EXPECT_FALSE(delete_selected_template(*settings, view));
    EXPECT_EQ(names().size(), 1U);
    EXPECT_EQ(settings->get_data().active_midi_template, names()[0]);
}

TEST_F(template_list, ImportedNamesAreRenamedAgainstTheGrowingList)
{
    EXPECT_TRUE(import_templates(*settings, {named("Bass"), named("Pads"), named("Pads"), named("")}));
    EXPECT_THAT(names(), ElementsAre("Bass", "Bass (2)", "Keys", "Bass (3)", "Pads", "Pads (2)", ""));
    EXPECT_EQ(settings->get_data().active_midi_template, "Bass");
    EXPECT_TRUE(import_templates(*settings, {named("")}));
    EXPECT_EQ(names().back(), " (2)") << "an empty name is taken by an empty name";
    EXPECT_TRUE(import_templates(*settings, {}));
    EXPECT_THAT(observer->events, ElementsAre("templates", "templates", "templates"));
}

TEST_F(template_list, AnOversizedImportIsRefusedWhole)
{
    EXPECT_FALSE(import_templates(*settings, std::vector(max_imported_templates + 1, named("Flood"))));
    EXPECT_EQ(names().size(), 3U);
    EXPECT_TRUE(observer->events.empty());
}

TEST_F(template_list, ExportCollectsTheExistingIndexesInOrder)
{
    const auto collected = collect_templates_for_export(settings->get_data(), {-1, 2, 0, 7});
    ASSERT_EQ(collected.size(), 2U);
    EXPECT_EQ(collected[0].template_name, "Bass");
    EXPECT_EQ(collected[1].template_name, "Keys");
}

}  // namespace
}  // namespace vq::odr::renderer
