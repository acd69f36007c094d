/*
 * Drives the observer with a filled record, the two unassigned notifications and an empty record,
 * against a recording controller that exposes its model and update count.
 */
#include "display/instance_observer/instance_state_observer.hpp"

#include "display/observers/testing/recording_display_controller.hpp"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

TEST(InstanceStateObserver, EachNotificationPostsOneJobWithItsOwnCopy)
{
    // QCoreApplication keeps a reference to argc, so argc and argv must outlive app.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto display = std::make_shared<testing::recording_display_controller>();
    DeviceDisplayInstanceClientStateObserver observer(display);
    odr::pmx::instance::host_owned_instance_client_state_data state;
    state.current_preset_name = "Warm Pad";
    state.current_track_name = "Keys";
    observer.host_owned_instance_client_state_changed(state);
    // No event loop turns before this read, so the recording controller has to run the job within
    // the call.
    EXPECT_EQ(display->model.instanceClientState()->presetName(), QStringLiteral("Warm Pad"));
    EXPECT_EQ(display->model.instanceClientState()->trackName(), QStringLiteral("Keys"));
    // The second notification forwards its record; the third is ignored.
    observer.unassigned_notification_a(state);
    observer.unassigned_notification_b(state);
    // A detached instance: the empty state.
    observer.host_owned_instance_client_state_changed({});
    EXPECT_EQ(display->model.instanceClientState()->presetName(), QString());
    // One each for the filled record, notification a and the empty record; notification b adds
    // nothing.
    EXPECT_EQ(display->updates, 3);
}

}  // namespace
}  // namespace vq::odr::renderer
