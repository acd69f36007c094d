#include "device/pmx_mk3/tests/device_fixture.hpp"

#include <gmock/gmock.h>

namespace vq::odr::renderer::pmx_mk3::testing {
namespace {

using VQ::Kestrel2::DeviceEvent;
namespace actions = client_actions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::uint32_t sustain = 0x50646C53;
constexpr std::uint32_t root_key = 0x524B6579;

class Bookkeeping : public DeviceFixture {
protected:
    const controller_factory& delegates() { return dynamic_cast<controller_factory&>(device->delegate_factory()); }
    const erp_touch_state& touches() { return *delegates().touches(); }
    const button_states& buttons() { return *delegates().buttons(); }
};

TEST_F(Bookkeeping, ATransportButtonTakesTheShiftOfItsOwnMoment)
{
    device->handleDeviceEvent(DeviceEvent::button(12, true));
    device->handleDeviceEvent(DeviceEvent::button(10, true));
    device->handleDeviceEvent(DeviceEvent::button(12, false));
    device->handleDeviceEvent(DeviceEvent::button(10, false));
    device->handleDeviceEvent(DeviceEvent::button(10, true));
    device->handleDeviceEvent(DeviceEvent::button(12, true));
    device->handleDeviceEvent(DeviceEvent::button(10, false));
    EXPECT_THAT(received(),
                ElementsAre(actions::button_shift{true}, actions::button_restart{true}, actions::button_shift{false},
                            actions::button_play{false}, actions::button_play{true}, actions::button_shift{true},
                            actions::button_restart{false}));
    EXPECT_TRUE(client->actions.back().focused);
    EXPECT_TRUE(buttons().is_shift_pressed());
    EXPECT_FALSE(buttons().is_pressed(10));
}

TEST_F(Bookkeeping, TouchedEncodersKeepTheirOrderUntilAllAreLetGo)
{
    device->handleDeviceEvent(DeviceEvent::button(42, true));  // encoder 3
    device->handleDeviceEvent(DeviceEvent::button(40, true));  // encoder 1
    EXPECT_EQ(touches().order[2], 1U);
    EXPECT_EQ(touches().order[0], 2U);
    EXPECT_EQ(touches().touched, 0b101U);

    device->handleDeviceEvent(DeviceEvent::button(42, false));
    EXPECT_EQ(touches().next_order, 3U);
    device->handleDeviceEvent(DeviceEvent::button(47, true));
    EXPECT_EQ(touches().order[7], 3U);
    device->handleDeviceEvent(DeviceEvent::button(40, false));
    device->handleDeviceEvent(DeviceEvent::button(47, false));
    EXPECT_EQ(touches().touched, 0U);
    EXPECT_EQ(touches().next_order, 1U);
    EXPECT_EQ(touches().order, (std::array<std::uint32_t, 8>{}));
}

TEST_F(Bookkeeping, ButtonIdsOutsideTheSetChangeNothing)
{
    for (const std::uint32_t id : {67U, 71U, 0x8000000CU, 0xFFFFFFFFU}) {
        device->handleDeviceEvent(DeviceEvent::button(id, true));
    }
    for (std::uint32_t id = 0; id < button_states::button_count; ++id) {
        EXPECT_FALSE(buttons().is_pressed(id)) << id;
    }
    EXPECT_EQ(touches().touched, 0U);
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(Bookkeeping, EveryPropertyEventSendsTheWholeMapAndTheRootKeyReachesTheKeyGlowCut)
{
    device->handleDeviceEvent(property(sustain, 1));
    device->handleDeviceEvent(property(sustain, 1));
    EXPECT_THAT(log, IsEmpty());  // no key glow for a pedal
    device->handleDeviceEvent(property(root_key, 300));
    device->resendDeviceProperties();

    const auto& names = modal_event_converter::properties();
    const protocol::device_properties pedal{{names.pedal_sustain_connected, {std::uint32_t{1}}}};
    const protocol::device_properties both{{names.pedal_sustain_connected, {std::uint32_t{1}}},
                                           {names.root_key, {std::uint32_t{300}}}};
    EXPECT_THAT(mediator->sent, ElementsAre(pedal, pedal, both, both));
    EXPECT_THAT(log, ElementsAre("key glow: root key 44"));
    EXPECT_TRUE(captured.contains("trace: PMX_MK3: root key changed to: 300"));
    // The properties go on to the clients like any other action.
    EXPECT_THAT(received(), ElementsAre(actions::unsigned_device_property_event{names.pedal_sustain_connected, 1},
                                        actions::unsigned_device_property_event{names.pedal_sustain_connected, 1},
                                        actions::unsigned_device_property_event{names.root_key, 300}));
}

TEST_F(Bookkeeping, TheLedOutputStartsOnceWithAFullUpdate)
{
    device->ledHardwareController()->set_leds(std::array{led_entry{0, 4}});
    EXPECT_THAT(reports->reports, IsEmpty());
    device->startLedOutput();
    ASSERT_EQ(reports->reports.size(), 3U);
    EXPECT_EQ(reports->reports[0][0], 0x80);
    EXPECT_EQ(reports->reports[0][1], 4);
    device->startLedOutput();
    EXPECT_EQ(reports->reports.size(), 3U);
}

TEST_F(Bookkeeping, WithoutAHandlerEventsReachNoClientAndRaiseNothing)
{
    device->set_action_handler(nullptr);
    device->handleDeviceEvent(DeviceEvent::button(10, true));
    EXPECT_THAT(received(), IsEmpty());
    EXPECT_FALSE(captured.contains("error"));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3::testing
