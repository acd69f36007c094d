/*
 * Drives a welcome client with a recording display and recording LEDs, and checks what taking the
 * focus does and that actions do nothing. The display controller runs model changes at once and
 * logs each page signal, and the factory gives the client's delegate the same LED controller the
 * tests read. A test calls the client and then inspects both records, emptying them first when its
 * own setup has left entries.
 */
#include "clients/welcome/welcome_client.hpp"

#include "app/core/abstract_device_display_controller.hpp"
#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/testing/recording_led_controller.hpp"
#include "device/pmx_mk3/delegates/welcome_client_device_delegate.hpp"
#include "qml/screen/device_display_model.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace client_actions;

class display_controller final : public AbstractDeviceDisplayController {
public:
    display_controller()
    {
        // Listens to the signal rather than to the setter, so a page is logged only when the model
        // really announces it.
        QObject::connect(&model, &DeviceDisplayModel::activePageChanged, [this] { pages.push_back(model.activePage()); });
    }
    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override { change(model); }
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override { use(model); }

    DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial")};
    std::vector<int> pages;
};

class factory final : public testing::stub_delegate_factory {
public:
    // Hands out the shared controller, not a new one, so the LED calls end up where the tests
    // look.
    std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const override { return leds; }
    std::unique_ptr<abstract_welcome_device_specific_delegate> create_welcome_delegate(
        const std::shared_ptr<AbstractDeviceDisplayController>&) override
    {
        return std::make_unique<pmx_mk3::welcome_client_device_delegate>(
            leds, std::make_shared<pmx_mk3::button_states>(), std::make_shared<pmx_mk3::erp_touch_state>());
    }

    std::shared_ptr<testing::recording_led_controller> leds = std::make_shared<testing::recording_led_controller>();
};

class WelcomeClient : public ::testing::Test {
protected:
    std::shared_ptr<display_controller> display = std::make_shared<display_controller>();
    factory delegates;
    // Declared last because it is built from the two members above; it is also destroyed before
    // them.
    welcome_client client{display, delegates};
};

TEST_F(WelcomeClient, KeepsTheFocusOnceItHasIt)
{
    EXPECT_EQ(client.name().value().view(), "welcome");
    EXPECT_TRUE(client.can_acquire_focus());
    EXPECT_FALSE(client.can_release_focus());
    // The client does not override this one, so the answer comes from its base class.
    EXPECT_FALSE(client.suppresses_focus_tracking());
}

TEST_F(WelcomeClient, EachFocusLightsThePageAndShowsItAgain)
{
    // The second focus finds the page already active and still has to announce it. A setter that
    // stayed silent on an unchanged value would leave only one page in the log.
    client.focus_acquired();
    client.focus_acquired();
    // One focus makes one LED call with just these entries, so two equal calls are expected.
    const std::vector<led_entry> ring_off(ring_sets::ring_off.begin(), ring_sets::ring_off.end());
    const testing::recording_led_controller::call refresh{ring_off};
    EXPECT_EQ(delegates.leds->take(), (std::vector{refresh, refresh}));
    EXPECT_EQ(display->pages, (std::vector{welcome_client::welcome_page, welcome_client::welcome_page}));
}

TEST_F(WelcomeClient, IgnoresEveryAction)
{
    client.focus_acquired();
    // Taking the focus has already recorded an LED call and a page; without this the checks at the
    // end would see them.
    delegates.leds->take();
    display->pages.clear();
    const client_action actions[] = {button_play{true}, erp_event{1, 0.5F}, joycoder_right_event{true},
                                     display_button{true, 2}, focus_events_device_connection_state{true, true}};
    for (const client_action& action : actions) {
        // Each action goes down both routes, focused and unfocused, and the second must also
        // return false.
        client.handle_client_action(action, true);
        EXPECT_FALSE(client.handle_unfocused_action(action));
    }
    EXPECT_TRUE(delegates.leds->calls.empty());
    EXPECT_TRUE(display->pages.empty());
    EXPECT_EQ(display->model.activePage(), welcome_client::welcome_page);
}

}  // namespace
}  // namespace vq::odr::renderer
