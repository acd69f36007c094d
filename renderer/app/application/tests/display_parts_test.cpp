#include "app/application/renderer_application.hpp"

#include "app/standin/simulated_board.hpp"
#include "app/testing/input_reports.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// The renderer as the stand-in runs it: held and touched controls of the
// coprocessor simulator reach the screen's global view state; the plug-in
// chain of the page shown reaches the plug-in chain page.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;

using testing::held_buttons_report;

constexpr unsigned shift_button = 12;
constexpr unsigned display_button_1 = 20;

class DisplayParts : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        standin::write_board_files();
        simulated = std::make_unique<standin::simulated_board>();
        application.emplace(chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
    }
    void TearDown() override
    {
        application.reset();
        simulated.reset();
    }

    void hold(std::initializer_list<unsigned> held)
    {
        ASSERT_TRUE(simulated->coprocessor().send_hid_report(held_buttons_report(held)));
    }
    // Report 0x02 begins with the touches of encoders 1 to 8, one bit each.
    void touch(std::uint8_t encoders)
    {
        const std::vector<std::uint8_t> report{0x02, encoders};
        ASSERT_TRUE(simulated->coprocessor().send_hid_report(report));
    }
    GlobalViewStateViewModel& state() { return *application->displayRenderer().deviceDisplayModel().globalViewState(); }

    std::unique_ptr<standin::simulated_board> simulated;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
};

TEST_F(DisplayParts, TouchedEncoderHeldDisplayButtonAndShiftReachTheGlobalViewState)
{
    // A page with a default and a Shift row, as a page hands them over.
    QObject page;
    auto* normal = new ButtonViewModel(&page);
    auto* shifted = new ButtonViewModel(&page);
    for (int i = 0; i < ButtonViewModel::single_count; ++i) {
        normal->setButtonVisible(i, true);
        shifted->setButtonVisible(i, true);
    }
    state().setPageButtonViewModel(new PageButtonViewModel(normal, shifted, &page));

    touch(0x01);
    hold({display_button_1});
    ASSERT_TRUE(testing::process_events_until(
        [&] { return state().erpTouchStateViewModel()->erp0Touched() && normal->button0()->down(); }));
    EXPECT_EQ(state().buttonViewModel(), normal);
    EXPECT_FALSE(state().shiftPressed());

    hold({shift_button});
    ASSERT_TRUE(testing::process_events_until([&] { return state().shiftPressed(); }));
    EXPECT_EQ(state().buttonViewModel(), shifted);
    EXPECT_FALSE(normal->button0()->down());

    hold({});
    touch(0x00);
    ASSERT_TRUE(testing::process_events_until(
        [&] { return !state().shiftPressed() && !state().erpTouchStateViewModel()->erp0Touched(); }));
    EXPECT_EQ(state().buttonViewModel(), normal);
    state().setPageButtonViewModel(nullptr);
}

TEST_F(DisplayParts, ThePluginChainOfThePageShownReachesThePluginChainPage)
{
    auto chain = std::make_shared<models::plugin_chain_model>();
    for (const char* plugin : {"Synth", "Delay"}) {
        models::plugin_chain_entry entry;
        entry.name = plugin;
        entry.can_bypass = true;
        chain->data().plugins.push_back(entry);
    }
    chain->data().current_plugin_index = 1;
    // The Event thread gives the chain to the device application and shows
    // the parameter page, as an instance client does.
    pmx_mk3::PMX_MK3& device = application->deviceApplication();
    boost::asio::post(application->eventLoop(), [&device, chain] {
        device.handle_action(actions::device_actions::set_odr_model{vq::symbol("plugin_chain"), chain});
        device.handle_action(actions::device_actions::set_page{vq::symbol("parameter")});
    });
    PluginChainModel& page = *application->displayRenderer().deviceDisplayModel().pluginChain();
    ASSERT_TRUE(testing::process_events_until([&] { return page.currentPluginButton()->text() == "Delay"; }));
    EXPECT_TRUE(page.currentPluginButton()->leftEnabled());
    EXPECT_FALSE(page.currentPluginButton()->rightEnabled());
    EXPECT_TRUE(page.bypassButton()->enabled());

    boost::asio::post(application->eventLoop(), [chain] {
        chain->data().current_plugin_index = 0;
        chain->notify_current_plugin_index_changed();
    });
    ASSERT_TRUE(testing::process_events_until([&] { return page.currentPluginButton()->text() == "Synth"; }));
    EXPECT_FALSE(page.currentPluginButton()->leftEnabled());
}

}  // namespace
}  // namespace vq::odr::renderer
