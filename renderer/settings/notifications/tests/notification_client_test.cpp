#include "settings/notifications/notification_client.hpp"

#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/focus/focus_switcher.hpp"
#include "device/focus/testing/recording_client.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using models::blocking_state;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace device_actions = actions::device_actions;

class counting_delegate final : public abstract_notification_device_specific_delegate {
public:
    explicit counting_delegate(int& refreshes) : refreshes_(refreshes) {}
    void refresh_leds() override { ++refreshes_; }

private:
    int& refreshes_;
};

class factory final : public testing::stub_delegate_factory {
public:
    std::unique_ptr<abstract_notification_device_specific_delegate> create_notification_delegate(
        std::shared_ptr<const notification_model>) override
    {
        return std::make_unique<counting_delegate>(refreshes);
    }
    int refreshes = 0;
};

models::global_notification notice(std::string title, blocking_state blocking = blocking_state::focus_releasable)
{
    models::global_notification made;
    made.blocking_state = blocking;
    made.notification.title = std::move(title);
    return made;
}

// The client beside the standalone MIDI page, which it takes the focus from
// and gives it back to; the device's actions are written as lines, a
// published queue with the title of its front record.
class NotificationClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        switcher.set_device_communicator(device);
        switcher.register_device_client(page);
        switcher.register_device_client(client);
        switcher.focus_device_client(page, std::nullopt, false);
    }

    std::vector<std::string> take_device_actions()
    {
        std::vector<std::string> lines;
        for (const auto& action : device->actions) {
            const auto* model = std::get_if<device_actions::set_odr_model>(&action);
            const auto* queue = model ? std::get_if<std::shared_ptr<const notification_model>>(&model->model) : nullptr;
            if (queue && *queue && (*queue)->front()) {
                lines.push_back(fmt::format("{} {}", action, (*queue)->front()->notification.title));
            } else {
                lines.push_back(fmt::format("{}", action));
            }
        }
        device->actions.clear();
        return lines;
    }
    std::string focused() const
    {
        return switcher.focused_client() ? std::string(switcher.focused_client()->name().value().view()) : "";
    }
    void press(std::uint8_t button, bool pressed = true)
    {
        switcher.handle(client_actions::display_button{pressed, button});
    }

    factory delegates;
    std::shared_ptr<testing::recording_device_communicator> device =
        std::make_shared<testing::recording_device_communicator>();
    std::shared_ptr<testing::recording_client> page = std::make_shared<testing::recording_client>("standalone_midi");
    std::shared_ptr<notification_client> client = std::make_shared<notification_client>(delegates);
    focus_switcher switcher;
};

TEST_F(NotificationClient, ANotificationTakesTheFocusAndShowsItselfAndADuplicateMakesNoEntryNorRequest)
{
    EXPECT_EQ(client->name().value().view(), "notification");
    EXPECT_FALSE(client->can_acquire_focus());

    client->add_notification(notice("Update"));
    EXPECT_EQ(focused(), "notification");
    EXPECT_EQ(delegates.refreshes, 1);
    EXPECT_THAT(take_device_actions(), ElementsAre("set_odr_model notification Update", "set_page notification"));

    // Requests are counted on a client outside the switcher.
    factory alone_delegates;
    notification_client alone(alone_delegates);
    int requests = 0;
    alone.set_action_callback([&](const device_action& action) {
        requests += std::holds_alternative<device_actions::request_focus>(action);
    });
    alone.add_notification(notice("Update"));
    alone.add_notification(notice("Update"));
    auto other_level = notice("Update");
    other_level.notification.level = models::notification_level::error;
    alone.add_notification(other_level);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(alone.model().size(), 2u);
}

TEST_F(NotificationClient, SkipWalksTheQueueThenGivesTheFocusBackAndOnlyAPressOfButtonEightWhileFocusedCounts)
{
    client->add_notification(notice("first"));
    client->add_notification(notice("second"));
    client->add_notification(notice("third"));
    take_device_actions();

    for (std::uint8_t button = 1; button <= 7; ++button) {
        press(button);
    }
    press(8, false);
    client->handle_client_action(client_actions::display_button{true, 8}, false);
    EXPECT_EQ(client->model().size(), 3u);
    EXPECT_THAT(take_device_actions(), IsEmpty());

    press(8);
    EXPECT_THAT(take_device_actions(), ElementsAre("set_odr_model notification second", "set_page notification"));
    press(8);
    EXPECT_THAT(take_device_actions(), ElementsAre("set_odr_model notification third", "set_page notification"));
    EXPECT_EQ(delegates.refreshes, 3);
    press(8);
    EXPECT_EQ(focused(), "standalone_midi");
    EXPECT_TRUE(client->model().empty());
    EXPECT_THAT(take_device_actions(), IsEmpty());
}

TEST_F(NotificationClient, ANotificationThatCannotBeSkippedIsShownAgainAndKeepsTheFocus)
{
    client->add_notification(notice("restart", blocking_state::requires_restart));
    take_device_actions();
    press(8);
    EXPECT_THAT(take_device_actions(), ElementsAre("set_odr_model notification restart", "set_page notification"));
    EXPECT_FALSE(client->can_release_focus());
    switcher.focus_device_client(page, std::nullopt, true);
    EXPECT_EQ(focused(), "notification");
    EXPECT_EQ(client->model().size(), 1u);
}

TEST_F(NotificationClient, AHoldingRecordRefusesAnotherPageAndLeavingThePageOtherwiseEmptiesTheQueue)
{
    client->add_notification(notice("plain"));
    client->add_notification(notice("held", blocking_state::focus_unreleasable));
    switcher.focus_device_client(page, std::nullopt, true);
    EXPECT_EQ(focused(), "notification");

    // Skipped, the holding record is shown and may be skipped in turn.
    press(8);
    EXPECT_FALSE(client->can_release_focus());
    press(8);
    EXPECT_EQ(focused(), "standalone_midi");

    client->add_notification(notice("one"));
    client->add_notification(notice("two"));
    EXPECT_TRUE(client->can_release_focus());
    switcher.focus_device_client(page, std::nullopt, true);
    EXPECT_EQ(focused(), "standalone_midi");
    EXPECT_TRUE(client->model().empty());
}

}  // namespace
}  // namespace vq::odr::renderer
