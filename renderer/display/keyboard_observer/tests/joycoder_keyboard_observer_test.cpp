/*
 * Checks layout and focus of the device's keyboard model as the screen's view model shows them,
 * through a recording display controller. Cells are numbered row by row, 26 to a row, so cell / 26
 * is the row and cell % 26 the column, both from 0.
 */
#include "display/keyboard_observer/joycoder_keyboard_observer.hpp"

#include "device/global_state/pmx_joycoder_text_keyboard_model.hpp"
#include "display/observers/testing/recording_display_controller.hpp"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

// Members initialise in order: argc and argv come before app, which keeps referring to them.
class KeyboardObserver : public ::testing::Test {
protected:
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    std::shared_ptr<testing::recording_display_controller> display =
        std::make_shared<testing::recording_display_controller>();
    std::shared_ptr<pmx::joycoder_text_keyboard_model> keyboard = std::make_shared<pmx::joycoder_text_keyboard_model>();
};

TEST_F(KeyboardObserver, TheScreenShowsTheDevicesKeyboardInTwentySixColumnsAndFourRows)
{
    showKeyboardCells(*display, *keyboard);
    JoycoderKeyboardViewModel& view = *display->model.keyboard();
    ASSERT_EQ(view.rowCount(), 104);
    EXPECT_EQ(view.columns(), 26);
    EXPECT_EQ(view.rowCount() / view.columns(), 4);
    const auto character = [&view](int cell) {
        return view.data(view.index(cell), JoycoderKeyboardViewModel::Character).toString();
    };
    EXPECT_EQ(character(0), QStringLiteral("A"));
    EXPECT_EQ(character(26), QStringLiteral("a"));
    // The 53rd cell opens the third row.
    EXPECT_EQ(character(52), QStringLiteral("0"));
    // 64 = 2 * 26 + 12: third row, column 12. Cell 77 closes that row.
    EXPECT_EQ(character(64), QString(QChar(0x00A1)));
    EXPECT_EQ(character(77), QStringLiteral("\""));
    // 82 = 3 * 26 + 4: fourth row, column 4. Cell 103 is the last of the grid.
    EXPECT_EQ(character(82), QString(QChar(0x2013)));
    EXPECT_EQ(character(103), QString(QChar(0x00BB)));
}

TEST_F(KeyboardObserver, EachFocusMovePostsTheFocusAndTheFocusedCharacterTypingPostsNothing)
{
    auto observer = std::make_shared<DeviceDisplayJoycoderKeyboardObserver>(display, keyboard);
    keyboard->add_observer(observer);
    showKeyboardCells(*display, *keyboard);
    // Filling the cells posts an update too, so the count starts after it.
    const int before = display->updates;

    keyboard->move_focus_up();
    JoycoderKeyboardViewModel& view = *display->model.keyboard();
    // 78 = 3 * 26, the first cell of the bottom row.
    EXPECT_EQ(view.focus(), 78);
    EXPECT_TRUE(view.data(view.index(78), JoycoderKeyboardViewModel::Focus).toBool());
    EXPECT_FALSE(view.data(view.index(0), JoycoderKeyboardViewModel::Focus).toBool());
    keyboard->enter_character(keyboard->focused_character());
    // Only the move counts: character_entered does nothing in this observer.
    EXPECT_EQ(display->updates, before + 1);
    keyboard->remove_observer(observer.get());
}

}  // namespace
}  // namespace vq::odr::renderer
