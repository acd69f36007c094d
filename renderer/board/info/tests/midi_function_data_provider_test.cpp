#include "board/info/midi_function_data_provider.hpp"

#include "base/os/testing/board_test.hpp"
#include "board/bootenv/fake_dev_mem.hpp"
#include "board/model/gpio_lines_stand_in.hpp"
#include "board/model/hardware_model.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

// Every test of this program runs on a K32 without a Lumeros version file.
class MidiFunctionDataProvider : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        ::setenv("TMK3_OVERRIDE_USB_PID", "2410", 1);
    }
    void TearDown() override { ::unsetenv("TMK3_OVERRIDE_USB_PID"); }

    stm32mp1::testing::gpio_lines_stand_in gpio;
};

TEST_F(MidiFunctionDataProvider, AnswersWithTheKeyboardsIdentity)
{
    // The memory has to exist and be filled before the provider is constructed.
    stm32mp1::testing::fake_dev_mem memory(0x5C005000);
    // Only the first of three words is set; the expected serial below is built with zeros for the
    // other two.
    memory.set_word(0x5C005234, 0x00470031);
    const MIDIFunctionDataProvider provider;
    const abstract_midi_function_data_provider& data = provider;

    EXPECT_EQ(data.manufacturer(), "Varquist");
    EXPECT_EQ(data.family(), "Tamsor K MK3");
    EXPECT_EQ(data.model(), "Tamsor K32");
    EXPECT_EQ(data.version(), "6.6.6 dev");
    EXPECT_EQ(data.serial_number(), stm32mp1::usb_serial_of({0x00470031, 0, 0}).c_str());

    const auto identity = data.device_identity();
    EXPECT_EQ(identity.manufacturer_id, std::uint32_t{VQ_MAKER_SYSEX_MANUFACTURER_ID});
    EXPECT_EQ(identity.manufacturer_id >> 24, 0U);
    EXPECT_EQ(identity.family_id, 0x2410);
    EXPECT_EQ(identity.model_id, 32);
    // The text "6.6.6 dev" gives one byte per number, and the suffix adds nothing.
    EXPECT_EQ(identity.version_id, 0x00060606U) << "computed from the text version() gives";
}

TEST_F(MidiFunctionDataProvider, SerialFallsBackForItsLifeWithoutDevMem)
{
    const MIDIFunctionDataProvider provider;
    // Created after the provider on purpose: readable memory no longer changes a serial that
    // already fell back.
    stm32mp1::testing::fake_dev_mem memory(0x5C005000);
    EXPECT_EQ(provider.serial_number(), "66666666");
}

TEST_F(MidiFunctionDataProvider, ModelNamesOfTheProductIds)
{
    EXPECT_EQ(midi_model_name(0x2100), "Tamsor K49");
    EXPECT_EQ(midi_model_name(0x2110), "Tamsor K61");
    EXPECT_EQ(midi_model_name(0x2120), "Tamsor K88");
    EXPECT_EQ(midi_model_name(0x2410), "Tamsor K32");
    // An unknown product id still gets the K61 name, while its key count is 255 and not 61.
    EXPECT_EQ(midi_model_name(0x2111), "Tamsor K61");
    EXPECT_EQ(stm32mp1::number_of_keys(0x2111), 255);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
