/*
 * Checks the template page's lights before and after enable_page_leds(). Each refresh sends one
 * call with three lists: the screen buttons, LEDs 11 and 12 for the page, and LEDs 13 and 14 for
 * the active template.
 */
#include "device/pmx_mk3/delegates/standalone_midi_device_delegate.hpp"

#include "device/pmx_mk3/delegates/testing/delegate_fixture.hpp"

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace testing;

class StandaloneMidiDelegate : public delegate_fixture {
protected:
    StandaloneMidiDelegate()
    {
        auto& data = settings->data();
        data.midi_templates.resize(3);
        for (std::size_t i = 0; i < data.midi_templates.size(); ++i) {
            data.midi_templates[i].template_name = "template " + std::to_string(i);
        }
        data.active_midi_template = "template 0";
    }

    pmx::template_page_state page;
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>();
    standalone_midi_device_delegate delegate{leds, buttons, touches, page, settings};
};

TEST_F(StandaloneMidiDelegate, ScreenButtonsShowTheTemplatePageOnceEnabled)
{
    page.buttons[0] = {true, true};
    page.buttons[1] = {true, false};
    page.page_count = 2;
    delegate.refresh_leds();
    // Until the page LEDs are enabled the screen-button list is eight {0, 0} entries, though two
    // page buttons are already set.
    const list empty(8, led_entry{0, 0});
    EXPECT_EQ(leds->take(), (std::vector<call>{{empty, {{11, 0}, {12, 124}}, {{13, 0}, {14, 124}}}}));

    delegate.enable_page_leds();
    hold(21);  // screen button 2
    // Index 1 is the last of two pages and template 2 the last of three, so both pairs flip from
    // forward to back: 12 to 11, and 14 to 13.
    page.page_index = 1;
    settings->data().active_midi_template = "template 2";
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{screen({126, 126, 0, 0, 0, 0, 0, 0}), {{11, 124}, {12, 0}},
                                                {{13, 124}, {14, 0}}}}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
