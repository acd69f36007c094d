#include "settings/notifications/notification_model.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using models::blocking_state;
using ::testing::ElementsAre;

models::global_notification notice(std::string title, blocking_state blocking = blocking_state::focus_releasable)
{
    models::global_notification made;
    made.blocking_state = blocking;
    made.notification.title = std::move(title);
    return made;
}

std::vector<std::string> titles(notification_model& model)
{
    std::vector<std::string> found;
    while (auto front = model.front()) {
        found.push_back(front->notification.title);
        if (!model.front_skippable()) {
            break;
        }
        model.pop_front();
    }
    return found;
}

TEST(NotificationModel, EqualityCoversBlockingStateLevelTitleAndEachOptionalTextPresentOrAbsent)
{
    const auto base = notice("Update");
    std::vector<models::global_notification> others(6, base);
    others[0].blocking_state = blocking_state::focus_unreleasable;
    others[1].notification.level = models::notification_level::error;
    others[2].notification.title = "Update!";
    others[3].notification.description = "";
    others[4].notification.url = "";
    others[5].notification.url_message = "";

    notification_model model;
    EXPECT_EQ(model.add(base), notification_model::add_result::added);
    EXPECT_EQ(model.add(base), notification_model::add_result::duplicate);
    for (const auto& other : others) {
        EXPECT_EQ(model.add(other), notification_model::add_result::added);
        EXPECT_EQ(model.add(other), notification_model::add_result::duplicate);
    }
    EXPECT_EQ(model.size(), 7u);
}

TEST(NotificationModel, AnUnskippableFrontStaysAndOnlyFocusHoldingRecordsHoldTheFocus)
{
    notification_model model;
    EXPECT_TRUE(model.front_skippable());
    EXPECT_FALSE(model.front());
    model.pop_front();

    model.add(notice("restart", blocking_state::requires_restart));
    model.add(notice("later"));
    EXPECT_TRUE(model.holds_focus());
    EXPECT_FALSE(model.front_skippable());
    model.pop_front();
    EXPECT_EQ(model.front()->notification.title, "restart");

    model.clear();
    model.add(notice("info"));
    EXPECT_FALSE(model.holds_focus());
    model.add(notice("held", blocking_state::focus_unreleasable));
    EXPECT_TRUE(model.holds_focus());
    EXPECT_TRUE(model.front_skippable());
}

TEST(NotificationModel, AFullQueueDropsANewPlainRecordAndMakesRoomForAHoldingOneButNeverDropsAHoldingOne)
{
    vq::testing::log_capture log;
    notification_model model;
    model.add(notice("shown"));
    model.add(notice("blocking", blocking_state::focus_unreleasable));
    for (std::size_t i = 2; i < notification_model::capacity; ++i) {
        model.add(notice("plain " + std::to_string(i)));
    }
    ASSERT_EQ(model.size(), notification_model::capacity);

    EXPECT_EQ(model.add(notice("one too many")), notification_model::add_result::full);
    EXPECT_TRUE(log.contains("warning: notification_model: queue full (32), notification 'one too many' dropped"));

    // A holding record takes the place of the newest waiting plain one.
    EXPECT_EQ(model.add(notice("restart", blocking_state::requires_restart)), notification_model::add_result::added);
    EXPECT_EQ(model.size(), notification_model::capacity);
    EXPECT_TRUE(log.contains("warning: notification_model: queue full (32), notification 'plain 31' dropped for "
                             "'restart'"));
    const auto kept = titles(model);
    ASSERT_EQ(kept.size(), notification_model::capacity);
    EXPECT_THAT(std::vector(kept.begin(), kept.begin() + 2), ElementsAre("shown", "blocking"));
    EXPECT_EQ(kept[30], "plain 30");
    EXPECT_EQ(kept.back(), "restart");

    // A shown plain record never gives way, nor do the holding ones.
    notification_model holding;
    holding.add(notice("shown"));
    for (std::size_t i = 1; i < notification_model::capacity; ++i) {
        holding.add(notice("held " + std::to_string(i), blocking_state::focus_unreleasable));
    }
    EXPECT_EQ(holding.add(notice("restart", blocking_state::requires_restart)), notification_model::add_result::full);
    EXPECT_TRUE(log.contains("error: notification_model: queue full of blocking notifications (32), notification "
                             "'restart' dropped"));
    EXPECT_EQ(holding.front()->notification.title, "shown");
    EXPECT_EQ(holding.size(), notification_model::capacity);
}

}  // namespace
}  // namespace vq::odr::renderer
