#include "app/application/concrete_device_display_controller.hpp"

#include "app/testing/waiting.hpp"
#include "display/queue/event_compressing_queue.hpp"
#include "qml/screen/device_display_model.hpp"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;

// The two things the controller uses of the application.
struct fake_application {
    struct renderer {
        DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("", "", "", "", "")};
        DeviceDisplayModel& deviceDisplayModel() { return model; }
    };

    vq::QEventCompressingQueue& mainThreadQueue() { return queue; }
    renderer& displayRenderer() { return display; }

    vq::QEventCompressingQueue queue{5ms};
    renderer display;
};

class DisplayController : public ::testing::Test {
protected:
    bool flushed(std::size_t count)
    {
        return testing::process_events_until([&] { return changes.size() >= count; });
    }

    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are members declared ahead of it.
    int argc = 1;
    char name[8] = "display";
    char* argv[2] = {name, nullptr};
    QCoreApplication qt{argc, argv};
    fake_application application;
    ConcreteDeviceDisplayController<fake_application> controller{&application};
    std::vector<std::string> changes;
};

TEST_F(DisplayController, ChangesFromAnotherThreadReachTheModelOnTheGuiThreadInOrder)
{
    const auto gui = std::this_thread::get_id();
    std::thread other([&] {
        for (const char* change : {"first", "second"}) {
            // change is captured by value because the loop variable is gone by the time the queued
            // lambda runs.
            controller.updateDeviceModel([&, change](DeviceDisplayModel& model) {
                EXPECT_EQ(&model, &application.display.model);
                EXPECT_EQ(std::this_thread::get_id(), gui);
                changes.emplace_back(change);
            });
        }
    });
    // After the join both changes are queued, and none has run, since the event loop has not been
    // pumped yet.
    other.join();

    ASSERT_TRUE(flushed(2));
    EXPECT_THAT(changes, ::testing::ElementsAre("first", "second"));
}

TEST_F(DisplayController, AChangeOnTheGuiThreadRunsAfterTheCallReturns)
{
    controller.updateDeviceModel([&](DeviceDisplayModel&) { changes.emplace_back("queued"); });
    EXPECT_TRUE(changes.empty());
    controller.withDeviceModel([&](DeviceDisplayModel&) { changes.emplace_back("at once"); });
    EXPECT_THAT(changes, ::testing::ElementsAre("at once"));

    ASSERT_TRUE(flushed(2));
    EXPECT_THAT(changes, ::testing::ElementsAre("at once", "queued"));
}

}  // namespace
}  // namespace vq::odr::renderer
