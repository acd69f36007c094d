#include "viewmodels/browser/filetype_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

models::carousel_filter<models::filetype_item> file_types(std::int32_t selection)
{
    models::carousel_filter<models::filetype_item> filter;
    filter.items = {{"Preset"}, {"Patch"}, {"Bank"}};
    filter.selected_index = selection;
    return filter;
}

TEST(FiletypeModels, TheButtonShowsTheTypeWithArrowsTowardsItsNeighbours)
{
    testing::qt_application app;
    DualScreenButton button;
    FiletypeModel model(&button);
    model.showFileType(0);
    EXPECT_EQ(button.text(), QString());

    model.setFileTypes(file_types(0));
    EXPECT_TRUE(button.visible());
    EXPECT_EQ(button.text(), QStringLiteral("Preset"));
    EXPECT_FALSE(button.leftEnabled());
    EXPECT_TRUE(button.rightEnabled());
    model.showFileType(2);
    EXPECT_EQ(button.text(), QStringLiteral("Bank"));
    EXPECT_TRUE(button.leftEnabled());
    EXPECT_FALSE(button.rightEnabled());
    // Outside the names the button stays as it was.
    model.showFileType(3);
    model.showFileType(-1);
    EXPECT_EQ(button.text(), QStringLiteral("Bank"));

    model.setFileTypes({});
    EXPECT_FALSE(button.visible());
    EXPECT_FALSE(button.leftEnabled());
    EXPECT_FALSE(button.rightEnabled());
    EXPECT_EQ(button.text(), QString());
    EXPECT_EQ(model.names().size(), 3);
}

}  // namespace
}  // namespace vq::odr::renderer
