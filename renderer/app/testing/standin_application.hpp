#pragma once

#include "app/application/renderer_application.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/testing/input_reports.hpp"
#include "base/os/testing/board_test.hpp"
#include "board/files/application_data_paths.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The renderer as the stand-in program runs it: a clean board root with the
// stand-in's board files, the coprocessor simulator, then the application.
// The keyboard's controls go in as the simulator's input reports.
namespace vq::odr::renderer::testing {

class standin_application_test : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        standin::write_board_files();
        prepareBoard();
        simulated = std::make_unique<standin::simulated_board>();
        if (start_on_set_up) {
            startApplication();
        }
    }
    void TearDown() override
    {
        application.reset();
        simulated.reset();
    }

    // Before the renderer starts. By default the board has met an agent
    // before, so that no welcome page takes the focus.
    virtual void prepareBoard() { std::ofstream(vq::stm32mp1::first_handshake_flag_path()) << '\n'; }
    void startApplication() { startApplication(chooseStartPath(vq::stm32mp1::check_firmware_versions())); }
    void startApplication(startup_future startup) { application.emplace(std::move(startup), argc, argv); }
    void stopApplication() { application.reset(); }

    // Report 0x01 with these buttons held and every other let go.
    void hold(std::initializer_list<unsigned> held)
    {
        ASSERT_TRUE(simulated->coprocessor().send_hid_report(held_buttons_report(held)));
    }
    void press(unsigned button)
    {
        hold({button});
        hold({});
    }
    // Pressed and released with Shift held, as the Shift layer needs.
    void press_shifted(unsigned button)
    {
        hold({shift_button});
        hold({shift_button, button});
        hold({shift_button});
        hold({});
    }
    // Report 0x02: the touches of encoders 1 to 8, one bit each, then their
    // positions, 1000 a turn, 16 bits each.
    void encoders(const std::array<std::uint16_t, 8>& positions, std::uint8_t touches = 0)
    {
        std::vector<std::uint8_t> report{0x02, touches};
        for (const std::uint16_t position : positions) {
            report.push_back(static_cast<std::uint8_t>(position));
            report.push_back(static_cast<std::uint8_t>(position >> 8));
        }
        ASSERT_TRUE(simulated->coprocessor().send_hid_report(report));
    }
    // Report 0x02 with the touches only.
    void touch(std::uint8_t encoders)
    {
        const std::vector<std::uint8_t> report{0x02, encoders};
        ASSERT_TRUE(simulated->coprocessor().send_hid_report(report));
    }
    // The page the device display model shows.
    int page() { return application->displayRenderer().deviceDisplayModel().activePage(); }

    static constexpr unsigned shift_button = 12;

    // Whether the application starts with the test, as it normally does.
    bool start_on_set_up = true;
    std::unique_ptr<standin::simulated_board> simulated;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
};

}  // namespace vq::odr::renderer::testing
