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
