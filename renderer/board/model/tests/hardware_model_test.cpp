/*
 * Runs the model detection against a scripted GPIO chip and a captured log, so a test sets line
 * levels or a failure and then checks the product id and, where it matters, the exact messages.
 * The fixture gives each test a new chip and log. The environment override and the cached product
 * id belong to the whole process, so the fixture unsets the first, and the cache test compares
 * with whatever value was cached instead of a fixed one.
 */
#include "board/model/hardware_model.hpp"

#include "base/testing/log_capture.hpp"
#include "board/model/gpio_lines_stand_in.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;

class HardwareModel : public ::testing::Test {
protected:
    // Unset on both sides: a value from the shell would hide the scripted lines, and one left by a
    // test would reach the next.
    void SetUp() override { ::unsetenv("TMK3_OVERRIDE_USB_PID"); }
    void TearDown() override { ::unsetenv("TMK3_OVERRIDE_USB_PID"); }

    // Lines 2, 1 and 0 of gpiochip5 read `line2`, `line1`, `line0`.
    void lines_read(int line2, int line1, int line0) { gpio.script_chip("gpiochip5", {line0, line1, line2}); }

    testing::gpio_lines_stand_in gpio;
    vq::testing::log_capture log;
};

TEST_F(HardwareModel, LinePatternsTellTheFourModels)
{
    struct pattern {
        int line2, line1, line0;
        std::uint16_t product_id;
        std::uint8_t keys;
        std::string_view name;
    };
    for (const auto& p : {pattern{0, 0, 0, 0x2100, 49, "Tamsor K49 MK3"}, pattern{0, 0, 1, 0x2110, 61, "Tamsor K61 MK3"},
                          pattern{0, 1, 0, 0x2120, 88, "Tamsor K88 MK3"}, pattern{0, 1, 1, 0x2410, 32, "Tamsor K32"}}) {
        lines_read(p.line2, p.line1, p.line0);
        const auto product_id = infer_hardware_version();
        EXPECT_EQ(product_id, p.product_id) << p.line2 << p.line1 << p.line0;
        EXPECT_EQ(number_of_keys(product_id), p.keys);
        EXPECT_EQ(hardware_model_name(product_id), p.name);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(HardwareModel, OverrideSelectsTheModelWithoutTouchingGpio)
{
    lines_read(0, 0, 0);
    // The text is read as hexadecimal with or without the prefix, and a trailing space is
    // accepted. The scripted lines say K49, so an ignored override would show as 0x2100.
    for (const char* text : {"2120", "0x2120", "2120 "}) {
        ::setenv("TMK3_OVERRIDE_USB_PID", text, 1);
        EXPECT_EQ(infer_hardware_version(), 0x2120) << text;
    }
    EXPECT_EQ(gpio.reads(), 0);
}

TEST_F(HardwareModel, UnknownOrUnreadableOverrideFallsBackToTheLines)
{
    lines_read(0, 1, 1);
    // 2121 is well formed but no model. 12120 does not fit 16 bits, and cutting it down would give
    // 0x2120, a real model, so an oversized value must be refused, not narrowed.
    for (const char* text : {"2121", "model", "", "12120"}) {
        ::setenv("TMK3_OVERRIDE_USB_PID", text, 1);
        EXPECT_EQ(infer_hardware_version(), 0x2410) << text;
    }
    EXPECT_EQ(gpio.reads(), 4);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(HardwareModel, NoChipDefaultsToK61WithTwoErrors)
{
    EXPECT_EQ(infer_hardware_version(), 0x2110);
    EXPECT_THAT(log.lines(),
                ElementsAre("error: gpiod_chip_open_lookup failed: gpiochip5",
                            "error: read_gpio_lines_with_pulldown failed: cannot infer device .. defaulting to K61"));
}

TEST_F(HardwareModel, LineFailuresDefaultToK61WithTheStepThatFailed)
{
    struct failure {
        gpio_read_status status;
        const char* message;
    };
    for (const auto& f : {failure{gpio_read_status::lines_unavailable, "error: gpiod_chip_get_lines failed"},
                          failure{gpio_read_status::request_failed, "error: gpiod_line_request_bulk_input failed"},
                          failure{gpio_read_status::read_failed, "error: gpiod_line_get_value_bulk failed"}}) {
        log.clear();
        // These levels mean K49, so a result of K61 can come only from the fallback.
        lines_read(0, 0, 0);
        gpio.script_failure(f.status);
        EXPECT_EQ(infer_hardware_version(), 0x2110);
        EXPECT_THAT(log.lines(),
                    ElementsAre(f.message, "error: read_gpio_lines_with_pulldown failed: cannot infer device .. "
                                           "defaulting to K61"));
    }
}

TEST_F(HardwareModel, PatternWithLineTwoHighIsNoModel)
{
    lines_read(1, 0, 0);
    EXPECT_EQ(infer_hardware_version(), 0x2110);
    EXPECT_THAT(log.lines(),
                ElementsAre("error: infer_hardware_version failed (gpiochip5 gives [1, 0, 0]) .. defaulting to K61"));
}

TEST_F(HardwareModel, DetectionWithoutFallbackGivesNothingWhenTheLinesTellNoModel)
{
    EXPECT_EQ(detect_hardware_version(), std::nullopt);
    lines_read(1, 0, 0);
    EXPECT_EQ(detect_hardware_version(), std::nullopt);
    EXPECT_THAT(log.lines(), ElementsAre("error: gpiod_chip_open_lookup failed: gpiochip5",
                                         "error: read_gpio_lines_with_pulldown failed: cannot infer device",
                                         "error: infer_hardware_version failed (gpiochip5 gives [1, 0, 0])"));
    // A good reading after two failures succeeds, so a failure is not remembered.
    lines_read(0, 1, 0);
    EXPECT_EQ(detect_hardware_version(), 0x2120);
}

TEST_F(HardwareModel, UnknownProductIdHasNoKeysAndNoName)
{
    EXPECT_EQ(number_of_keys(0x2111), 255);
    EXPECT_EQ(hardware_model_name(0x2111), "unknown");
}

TEST_F(HardwareModel, DetectionIsCachedForTheProcess)
{
    lines_read(0, 1, 0);
    const auto first = hardware_version();
    const int reads = gpio.reads();
    ::setenv("TMK3_OVERRIDE_USB_PID", "2410", 1);
    EXPECT_EQ(hardware_version(), first);
    EXPECT_EQ(number_of_keys(), number_of_keys(first));
    EXPECT_EQ(hardware_model_name(), hardware_model_name(first));
    EXPECT_EQ(gpio.reads(), reads);
}

}  // namespace
}  // namespace vq::stm32mp1
