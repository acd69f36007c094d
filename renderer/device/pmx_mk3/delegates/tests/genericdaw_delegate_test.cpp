/*
 * Checks the LED lists that the generic DAW delegate sends for a given DAW state, page and set of
 * held buttons. Each refresh must be a single call, whose lists are transport, screen buttons,
 * edit, steps and ring, in that order. Screen buttons and steps appear only with the page lights
 * on, and the ring only with the ring lights on, so list indexes shift with those flags. State set
 * in a test stays in force for its later refreshes.
 */
#include "device/pmx_mk3/delegates/genericdaw_client_delegate.hpp"

#include "device/pmx_mk3/delegates/testing/delegate_fixture.hpp"

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace testing;

class GenericDawDelegate : public delegate_fixture {
protected:
    call refresh()
    {
        // A wrong call count is reported without stopping, since the fatal assertions cannot be
        // used in a function that returns a value. The empty fallback then keeps front() from
        // being used on an empty vector.
        delegate.refresh_leds();
        auto calls = leds->take();
        EXPECT_EQ(calls.size(), 1U);
        return calls.empty() ? call{} : calls.front();
    }

    // The ring dim white with the given direction segments bright.
    static list ring(std::initializer_list<std::uint8_t> bright)
    {
        list pairs;
        // The ring is LEDs 26 to 41. Its direction segments are up 26, right 30, down 34 and left
        // 38, four LEDs apart.
        for (std::uint8_t id = 26; id <= 41; ++id) {
            pairs.push_back({id, std::find(bright.begin(), bright.end(), id) != bright.end() ? std::uint8_t{126}
                                                                                              : std::uint8_t{124}});
        }
        return pairs;
    }

    std::shared_ptr<models::device_plugin_chain_model> chain = std::make_shared<models::device_plugin_chain_model>();
    std::shared_ptr<genericdaw_state_model> daw = std::make_shared<genericdaw_state_model>();
    genericdaw_client_delegate delegate{leds, buttons, touches, chain, daw};
};

TEST_F(GenericDawDelegate, ListCountFollowsThePageAndRingLights)
{
    const list stopped{{3, 124}, {4, 124}, {6, 124}, {8, 126}, {7, 124}};
    const list edit{{1, 0}, {2, 0}, {5, 124}};
    EXPECT_EQ(refresh(), (call{stopped, edit}));

    delegate.set_ring_leds(true);
    EXPECT_EQ(refresh().size(), 3U);
    delegate.set_page_leds(true);
    // Transport and edit make two lists, the ring adds one and the page lights add two, hence 5
    // here and 4 once the ring is off again.
    EXPECT_EQ(refresh().size(), 5U);
    delegate.set_ring_leds(false);
    const call lists = refresh();
    ASSERT_EQ(lists.size(), 4U);
    EXPECT_EQ(lists[0], stopped);
    EXPECT_EQ(lists[2], edit);
    EXPECT_EQ(lists[3], (list{{11, 0}, {12, 0}, {13, 0}, {14, 0}}));
}

TEST_F(GenericDawDelegate, TransportAndEditFromTheDawState)
{
    daw->recording = true;
    daw->loop = true;
    daw->tempo = 2;
    daw->can_undo = true;
    daw->automation = true;
    EXPECT_EQ(refresh(), (call{{{3, 126}, {4, 124}, {6, 126}, {8, 124}, {7, 126}}, {{1, 124}, {2, 0}, {5, 126}}}));

    // Stopped wins over recording for Play; with Shift Metro shows the tempo
    // as available and Record the count-in, Undo the redo.
    daw->stopped = true;
    hold(12);
    EXPECT_EQ(refresh(), (call{{{3, 126}, {4, 124}, {6, 124}, {8, 126}, {7, 124}}, {{1, 0}, {2, 0}, {5, 126}}}));
    delegate.set_shift_leds_suppressed(true);
    EXPECT_EQ(refresh()[0][1], (led_entry{4, 126}));
}

TEST_F(GenericDawDelegate, ScreenButtonsShowTheDawFunctionsOrTheSlots)
{
    delegate.set_page_leds(true);
    using function = genericdaw_state_model::button_function;
    daw->buttons[0] = function{0, {false, false, true}};
    daw->buttons[1] = function{0, {true, false, false}};
    daw->buttons[2] = function{0, {false, true, false}};
    daw->buttons[3] = function{0, {}};
    daw->buttons[4] = function{5, {true, true, true}};
    daw->buttons[5] = function{6, {}};
    daw->can_page_next = true;
    hold(20);  // screen button 1
    hold(23);  // screen button 4
    call lists = refresh();
    ASSERT_EQ(lists.size(), 4U);
    // With 0 in the first field the flags choose the colour, and button 4, which has no flags,
    // shows bright white because it is held. Buttons 5 and 6 have a nonzero first field and stay
    // dark, both with all flags set and with none.
    EXPECT_EQ(lists[1], screen({14, 44, 44, 126, 0, 0, 0, 0}));
    EXPECT_EQ(lists[3], (list{{11, 0}, {12, 124}, {13, 0}, {14, 0}}));

    delegate.set_page_state(2);
    chain->data().plugin_count = 3;
    chain->data().focused_slot_index = 1;
    daw->parameter_page_count = 0;
    daw->has_filled_slot = true;
    daw->has_next_plugin = true;
    lists = refresh();
    // Button 1 is bright because it is still held and button 2 because slot 1 has the focus.
    // Button 4 is held too but dark, as there are only three slots.
    EXPECT_EQ(lists[1], screen({126, 126, 124, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lists[3], (list{{11, 124}, {12, 124}, {13, 0}, {14, 124}}));

    daw->has_filled_slot = false;
    daw->parameter_page = 1;
    daw->parameter_page_count = 2;
    // Page 1 is the last of two, so LED 11 can step back and LED 12 is dark.
    EXPECT_EQ(refresh()[3], (list{{11, 124}, {12, 0}, {13, 0}, {14, 124}}));
}

TEST_F(GenericDawDelegate, RingByOrientationPageAndShift)
{
    delegate.set_ring_leds(true);
    daw->navigation_a = {true, false};  // left
    daw->navigation_b = {false, true};  // down
    EXPECT_EQ(refresh().back(), ring({38, 34}));

    daw->orientation = true;  // B horizontal (right), A vertical (up)
    EXPECT_EQ(refresh().back(), ring({30, 26}));

    // Choosing the volume or pan page keeps pair A horizontal.
    delegate.set_page_leds(true);
    EXPECT_EQ(refresh().back(), ring({38, 26}));

    hold(12);
    // With Shift the left segment goes out and the page state picks the light: up for 0, down for
    // 1 and none for 2.
    EXPECT_EQ(refresh().back(), ring({26}));
    delegate.set_page_state(1);
    EXPECT_EQ(refresh().back(), ring({34}));
    delegate.set_page_state(2);
    EXPECT_EQ(refresh().back(), ring({}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
