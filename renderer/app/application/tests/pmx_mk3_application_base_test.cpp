/*
 * Builds the keyboard's application layer through a small concrete subclass, once answering true
 * to the generic first-boot question and once false, and checks that the device's first boot
 * follows that answer and that construction alone fills the accessibility hub.
 */
#include "app/application/pmx_mk3_renderer_application_base.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

// The keyboard's layer with a generic first-boot answer of its own.
class keyboard_application final : public RendererApplicationBase {
public:
    keyboard_application(int& argc, char** argv, bool firstBoot)
        : RendererApplicationBase(std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {}),
                                  argc, argv),
          firstBoot_(firstBoot)
    {
    }
    // Stops the thread while this class's overrides and firstBoot_ still exist; in the base
    // destructor a virtual call would no longer reach them.
    ~keyboard_application() override { stopEventThread(); }

    // Its clients are not asked for here.
    DeviceClientManager& clientManager() override { throw std::logic_error("no client manager"); }
    // Runs the job at once on the caller's thread, so it has finished when this returns.
    void dispatchOnEventThread(std::function<void()> job) override { job(); }
    bool isFirstBoot() override { return firstBoot_; }
    void showWelcome() override {}

private:
    bool firstBoot_;
};

TEST(KeyboardApplicationBase, DescribesTheKeyboardToTheHubAndBootsFirstOnlyWhenTheDeviceDoes)
{
    // The base takes argc by reference; static storage lets it and argv outlive both applications.
    static int argc = 1;
    static char name[] = "vq-tarn";
    static char* argv[] = {name, nullptr};
    for (const bool firstBoot : {true, false}) {
        keyboard_application application(argc, argv, firstBoot);
        // False in both rounds, so the true expected next in the first round comes from the
        // generic answer.
        EXPECT_FALSE(application.isDeviceSpecificFirstBoot());
        EXPECT_EQ(application.isFirstBootOfDevice(), firstBoot);
        EXPECT_EQ(application.accessibilityHub().zones().size(), 10U);
        EXPECT_EQ(application.accessibilityHub().controls().controls().size(), 62U);
        EXPECT_EQ(application.accessibilityHub().control_id_for_key(
                      make_client_action_key(client_action_kind::button_redo)),
                  (control_address{1, 1}));
    }
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
