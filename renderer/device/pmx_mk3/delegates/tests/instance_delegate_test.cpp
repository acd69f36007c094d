/*
 * Checks how the instance delegate combines transport and page lights, how it reports encoder
 * touches, and which actions the instance filter takes. The delegate has to send a single list per
 * refresh, transport first when it is enabled and page lights after it. The filter is tested
 * without the fixture because it depends only on the instance state, from which it reads the page
 * currently shown.
 */
#include "device/pmx_mk3/delegates/instance_client_delegate.hpp"

#include "device/pmx_mk3/delegates/testing/delegate_fixture.hpp"
#include "device/pmx_mk3/delegates/testing/instance_models.hpp"

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace testing;
using namespace odr::pmx::instance;

class InstanceDelegate : public delegate_fixture {
protected:
    InstanceDelegate()
    {
        models.host().browser_enabled = true;
        // An empty transport state still counts as sent by the host; with no value at all the
        // transport would add no LEDs.
        models.host().transport_section_state = transport_section_state{};
    }

    list refresh()
    {
        delegate.refresh_leds();
        const auto calls = leds->take();
        EXPECT_EQ(calls.size(), 1U);
        // The delegate must merge its parts into one list, so a second list fails here.
        EXPECT_EQ(calls.empty() ? 0U : calls.front().size(), 1U);
        return calls.empty() ? list{} : calls.front().front();
    }

    instance_models models;
    instance_client_delegate delegate{leds,
                                      buttons,
                                      touches,
                                      models.device_chain,
                                      {models.state, models.parameters, models.browser, models.plugin_chain,
                                       models.fluxplay, models.list_edit}};
    const list stopped{{6, 124}, {8, 126}, {7, 124}};
};

TEST_F(InstanceDelegate, PageAndTransportFlags)
{
    // Neither flag: the page buttons without a page and without Play Assist.
    EXPECT_EQ(refresh(), (list{{23, 124}, {24, 124}}));

    delegate.set_transport_leds(true);
    list expected = stopped;
    expected.insert(expected.end(), {{23, 124}, {24, 124}});
    EXPECT_EQ(refresh(), expected);

    delegate.set_page_leds(true);
    delegate.set_led_page(1);
    expected = stopped;
    expected.insert(expected.end(), {{23, 124}, {24, 124}, {9, 124}});
    EXPECT_EQ(refresh(), expected);

    delegate.set_transport_leds(false);
    delegate.set_led_page(7);  // no page
    EXPECT_EQ(refresh(), (list{{23, 124}, {24, 124}}));
    delegate.set_led_page(0);
    // Page 0 is the browser page, which appends many more LEDs, so only its first pair is
    // compared.
    EXPECT_EQ(refresh().front(), (led_entry{23, 126}));
}

TEST_F(InstanceDelegate, HardwareState)
{
    touches->touch(3);
    touches->touch(5);
    touches->touch(1);
    // The newest touch comes first: touching 3, 5 and 1 gives 1, 5, 3. Releasing 1 makes 5 the
    // last touched again, and encoders 3 and 5 leave bits 2 and 4, which is 0x14.
    EXPECT_EQ(delegate.touch_order(), (touched_encoder_list{1, 5, 3}));
    touches->release(1);
    EXPECT_EQ(delegate.last_touched_encoder(), 5);
    EXPECT_EQ(delegate.touched_encoders(), 0x14U);
}

TEST(InstanceActionFilter, TakesOnlyThePageButtonsAndAsksForPagesNotShown)
{
    instance_models models;
    const instance_client_action_filter filter{models.state};
    EXPECT_FALSE(filter.takes_action(client_actions::button_play{true}));
    EXPECT_FALSE(filter.takes_action(client_actions::erp_event{}));
    EXPECT_FALSE(filter.page_request(client_actions::button_play{true}));

    using pmx::instance_page_request;
    const client_action browser{client_actions::button_browser{true}};
    const client_action plugin{client_actions::button_plugin{true}};
    const client_action play_assist{client_actions::button_play_assist{true}};
    for (const auto& action : {browser, plugin, play_assist}) {
        EXPECT_TRUE(filter.takes_action(action));
    }
    // The browser page is shown; Play Assist needs the host's Fluxplay page.
    EXPECT_EQ(filter.page_request(browser), std::nullopt);
    EXPECT_EQ(filter.page_request(plugin), instance_page_request::parameter_page);
    EXPECT_EQ(filter.page_request(play_assist), std::nullopt);
    models.host().fluxplay_enabled = true;
    EXPECT_EQ(filter.page_request(play_assist), instance_page_request::fluxplay_page);
    // A release asks for nothing, even though the press just above asked for the Fluxplay page.
    EXPECT_EQ(filter.page_request(client_actions::button_play_assist{false}), std::nullopt);

    models.state->device_owned_state().page = instance_page::parameter;
    // Once the device shows the parameter page the answers swap: the browser is now requested and
    // the plug-in page is not.
    EXPECT_EQ(filter.page_request(browser), instance_page_request::browser_page);
    EXPECT_EQ(filter.page_request(plugin), std::nullopt);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
