/*
 * Exercises a template import end to end, with the test playing the computer's side through a
 * channel link. A button press produces a request that the listener records, the test answers with
 * two templates, and the names, transfer state and drawn page are then checked. Work crosses
 * threads, so client and settings data are read by jobs on the Event thread and conditions are
 * polled while Qt events and, where needed, the link are pumped. Each wait must succeed before the
 * next step, since the later steps build on its result.
 */
#include "app/testing/screen_probes.hpp"
#include "app/testing/shown_screen.hpp"
#include "app/testing/standin_agent.hpp"
#include "app/testing/waiting.hpp"
#include "clients/midi_templates/midi_templates_client.hpp"
#include "models/midi_mappings/default_midi_template.hpp"
#include "protocol/host/testing/channel_host.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Templates imported from the computer in the renderer as the stand-in runs
// it: Import on the template browser asks the agent (the host library on the
// simulated host-data channel), whose answer lands in the template list
// under free names and on the screen.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using protocol::midi_template_transfer_command;
using ::testing::Contains;
using ::testing::Not;

constexpr unsigned browser_button = 32;
// Screen button 6 is button 17.
constexpr unsigned display_button_6 = 17;
constexpr int browser_page = 6;
// Must match the displayed text in full, because Contains compares it with whole entries of the
// visible texts.
const std::string import_question = "Select templates to import with the dialog on your connected computer.";

// The device's transfer requests as the agent reads them.
class transfer_listener final : public protocol::pmx::abstract_host_listener {
public:
    void midi_template_transfer_event(const protocol::pmx::raw_record& record) override
    {
        const std::lock_guard lock(mutex_);
        commands_.push_back(protocol::convert_midi_template_transfer_event(record->get(), nullptr).command);
    }
    // Returns a copy made under the lock, so the caller can inspect it while further records
    // arrive.
    std::vector<midi_template_transfer_command> commands() const
    {
        const std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<midi_template_transfer_command> commands_;
};

// Inside this namespace a plain testing:: finds the renderer's own helpers first, so GoogleTest
// names are written with a leading ::.
class TemplateImport : public testing::standin_agent_test {
protected:
    void SetUp() override
    {
        standin_agent_test::SetUp();
        // The base SetUp has to run first because the link is built on *agent; TearDown goes the
        // other way and drops the link before the base cleans up.
        link.emplace(*agent,
                     protocol::pmx::host_options{.agent_version = "agent 5",
                                                 .registry = nullptr,
                                                 .flags = {.disable_heartbeat_validation = true}},
                     listener);
    }
    void TearDown() override
    {
        link.reset();
        standin_agent_test::TearDown();
    }

    // Serves both sides from one loop: the link is pumped, and the callback gives Qt up to 5 ms of
    // event processing, so the renderer can progress while the test waits for the agent.
    bool pumpUntil(const std::function<bool()>& done)
    {
        return link->pump_until(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    }
    // Runs on the Event thread and waits for it.
    template <typename Result>
    Result onEventThread(const std::function<Result(const midi_templates_client&)>& job)
    {
        // Lives on this stack frame and is captured by reference, as is the job, so the function
        // must not return before the job has run.
        std::promise<Result> done;
        application->dispatchOnEventThread([&] {
            const auto client = std::dynamic_pointer_cast<midi_templates_client>(
                application->clientManager().focusSwitcher().find_client(midi_templates_client::client_name()));
            done.set_value(job(*client));
        });
        auto result = done.get_future();
        // Reports a failure after five seconds, but get() below still blocks until the job has
        // delivered its value.
        EXPECT_EQ(result.wait_for(5s), std::future_status::ready);
        return result.get();
    }
    std::vector<std::string> names()
    {
        return onEventThread<std::vector<std::string>>([this](const midi_templates_client&) {
            // Builds copies of the names on the Event thread, so the caller holds nothing that
            // points into the settings.
            std::vector<std::string> listed;
            for (const auto& entry : application->settingsModel().get_data().midi_templates) {
                listed.push_back(entry.template_name);
            }
            return listed;
        });
    }

    std::shared_ptr<transfer_listener> listener = std::make_shared<transfer_listener>();
    // Optional so that it can be created in SetUp, once the agent exists, and destroyed at a
    // chosen point in TearDown.
    std::optional<protocol::pmx::testing::channel_host> link;
};

TEST_F(TemplateImport, TheAgentsTemplatesJoinTheListUnderFreeNamesAndReachTheScreen)
{
    link->endpoint().send_handshake();
    // Waits for both ends: the endpoint must know the device, and the client must show the agent
    // as connected before an import is requested.
    ASSERT_TRUE(pumpUntil([&] {
        return link->endpoint().device().has_value() &&
               onEventThread<bool>([](const midi_templates_client& client) { return client.view_state().agent_connected; });
    }));
    press_shifted(browser_button);
    ASSERT_TRUE(testing::process_events_until([&] { return testing::shown_page() == browser_page; }));
    const std::vector<std::string> before = names();
    ASSERT_EQ(before.size(), 1U);
    QQuickWindow* window = testing::shown_window();
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(testing::visible_texts(*window), Contains("1 Template"));
    // The picture before the import, kept as the baseline for the comparison at the end.
    const QImage listed = testing::grab(*window);

    press(display_button_6);
    ASSERT_TRUE(pumpUntil([&] { return !listener->commands().empty(); }));
    EXPECT_THAT(listener->commands(), ::testing::ElementsAre(midi_template_transfer_command::import_request));
    ASSERT_TRUE(testing::process_events_until([&] {
        // Value() turns the matcher into a plain bool, so a poll that does not match yet is simply
        // repeated instead of being recorded as a failure.
        return ::testing::Value(testing::visible_texts(*testing::shown_window()), Contains(import_question));
    })) << ::testing::PrintToString(testing::visible_texts(*testing::shown_window()));

    // One template under the name of the board's own, one under a new name.
    auto taken = midi_mappings::make_default_midi_template();
    // Deliberately clashes with the existing template, so the import has to store it under the
    // name with \" (2)\" appended, while \"Pads\" is free and stays as it is.
    taken.template_name = before[0];
    auto fresh = midi_mappings::make_default_midi_template();
    fresh.template_name = "Pads";
    link->endpoint().answer_midi_template_transfer({midi_template_transfer_command::import_response, {taken, fresh}});
    ASSERT_TRUE(pumpUntil([&] { return names().size() == 3; }));
    EXPECT_THAT(names(), ::testing::ElementsAre(before[0], before[0] + " (2)", "Pads"));
    EXPECT_EQ(onEventThread<std::uint8_t>(
                  [](const midi_templates_client& client) { return client.view_state().transfer_state; }),
              midi_templates_view_state_model::no_transfer);

    ASSERT_TRUE(testing::process_events_until([&] {
        // One snapshot serves the three checks, so the new count, the new name and the vanished
        // question must hold at the same moment.
        const auto texts = testing::visible_texts(*testing::shown_window());
        return ::testing::Value(texts, Contains("3 Templates")) && ::testing::Value(texts, Contains("Pads")) &&
               ::testing::Value(texts, Not(Contains(import_question)));
    })) << ::testing::PrintToString(testing::visible_texts(*testing::shown_window()));
    // The new rows are drawn in the list on the right of the page.
    const QRect changed = testing::difference(listed, testing::grab(*testing::shown_window()));
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_GT(changed.right(), 640);
}

}  // namespace
}  // namespace vq::odr::renderer
