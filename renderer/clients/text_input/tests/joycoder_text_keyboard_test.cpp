/*
 * Checks how the keyboard's focus wraps, how rows are counted, what observers hear and how
 * joycoder events become moves and typed characters. The grids hold their own cell numbers, so a
 * typed character also tells which cell had the focus. The wrapping cases each walk a fresh model
 * to a start cell and make one more move. The notification tests register recording observers and
 * compare the whole sequence heard, so an extra or missing call fails them too.
 */
#include "clients/text_input/joycoder_text_keyboard_controller.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

// Cells 0, 1, 2, ... as their own characters.
std::vector<char32_t> numbered_cells(std::size_t count)
{
    std::vector<char32_t> cells(count);
    // Cell 25 holds character 25, and so on. Cell 0 holds character 0, which is also what a
    // keyboard without cells gives.
    std::iota(cells.begin(), cells.end(), char32_t{0});
    return cells;
}

class recording_keyboard_observer final : public joycoder_text_keyboard_observer {
public:
    // Keeps a plain reference because the model shares ownership of its observers; a shared
    // pointer back would keep both alive for good. The model must outlive the calls made here.
    explicit recording_keyboard_observer(const joycoder_text_keyboard_model& model) : model_(model) {}
    void character_entered(char32_t character) override { entered.push_back(character); }
    // Reads the index during the call, so the recorded value is the new focus only if the model
    // sets it before notifying.
    void focus_changed() override { focus.push_back(model_.focus_index()); }

    std::vector<char32_t> entered;
    std::vector<std::uint32_t> focus;

private:
    const joycoder_text_keyboard_model& model_;
};

enum class move { right, left, down, up };

// Gives the focus after one move from cell `from`. `columns` must not be zero, since the walk
// divides by it, and `from` must be a cell of the grid.
std::uint32_t moved(std::size_t cells, std::uint32_t columns, std::uint32_t from, move direction)
{
    joycoder_text_keyboard_model model(numbered_cells(cells), columns);
    // Down to the row of `from`, then right to its column.
    for (std::uint32_t row = 0; row < from / columns; ++row) {
        // Going down in column 0 cannot meet a gap, as even a short last row has its first cell.
        // For cell 102 of 26 columns this makes 3 moves down, then 24 to the right.
        model.move_focus_down();
    }
    for (std::uint32_t column = 0; column < from % columns; ++column) {
        model.move_focus_right();
    }
    switch (direction) {
    case move::right: model.move_focus_right(); break;
    case move::left: model.move_focus_left(); break;
    case move::down: model.move_focus_down(); break;
    case move::up: model.move_focus_up(); break;
    }
    return model.focus_index();
}

TEST(JoycoderTextKeyboard, TheFocusWrapsWithinRowsAndColumnsAlsoOnAShortLastRow)
{
    // In the grid of 10 cells and 4 columns, columns 2 and 3 end one row earlier than columns 0
    // and 1. So up from 2 lands on 6, while down from 5 still reaches 9.
    const struct {
        std::size_t cells;
        std::uint32_t columns;
        std::uint32_t from;
        move direction;
        std::uint32_t to;
    } cases[] = {
        // The device's 26 x 4 grid.
        {104, 26, 25, move::right, 0},
        {104, 26, 26, move::left, 51},
        {104, 26, 102, move::down, 24},
        {104, 26, 2, move::up, 80},
        {104, 26, 103, move::right, 78},
        {104, 26, 78, move::left, 103},
        // Rows of 4, 4 and 2 cells.
        {10, 4, 9, move::right, 8},
        {10, 4, 8, move::left, 9},
        {10, 4, 2, move::up, 6},
        {10, 4, 7, move::down, 3},
        {10, 4, 5, move::down, 9},
        {10, 4, 3, move::left, 2},
        {10, 4, 4, move::left, 7},
        // A last row of one cell keeps the focus there.
        {9, 4, 8, move::right, 8},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.cells << "/" << entry.columns << " from " << entry.from << " "
                                          << static_cast<int>(entry.direction));
        EXPECT_EQ(moved(entry.cells, entry.columns, entry.from, entry.direction), entry.to);
    }
}

TEST(JoycoderTextKeyboard, RowsAreRoundedUpAndAKeyboardWithoutColumnsKeepsItsFocus)
{
    // 10 cells in 4 columns fill two rows and start a third; 8 cells fill two exactly and must not
    // add an empty one.
    EXPECT_EQ(joycoder_text_keyboard_model(numbered_cells(10), 4).rows(), 3U);
    EXPECT_EQ(joycoder_text_keyboard_model(numbered_cells(8), 4).rows(), 2U);
    // Zero columns must neither divide by zero nor move the focus, whichever direction is asked
    // for.
    joycoder_text_keyboard_model unshaped(numbered_cells(3), 0);
    EXPECT_EQ(unshaped.rows(), 1U);
    unshaped.move_focus_right();
    unshaped.move_focus_up();
    EXPECT_EQ(unshaped.focus_index(), 0U);
    joycoder_text_keyboard_model empty({}, 0);
    EXPECT_EQ(empty.rows(), 0U);
    EXPECT_EQ(empty.focused_character(), char32_t{0});
}

TEST(JoycoderTextKeyboard, TheControllerMovesOneCellPerEventAndTypesOnPush)
{
    auto model = std::make_shared<joycoder_text_keyboard_model>(numbered_cells(104), 26);
    auto observer = std::make_shared<recording_keyboard_observer>(*model);
    model->add_observer(observer);
    joycoder_text_keyboard_controller controller(model);

    // The size of an encoder delta does not count: 5 moves one cell right, from 0 to 1, and -3 one
    // cell left. A delta of 0 is taken as a step left too, from 1 to 0.
    EXPECT_TRUE(controller.handle_event(client_actions::joycoder_encoder_event{5}));
    EXPECT_TRUE(controller.handle_event(client_actions::joycoder_encoder_event{0}));
    EXPECT_TRUE(controller.handle_event(client_actions::joycoder_encoder_event{-3}));
    EXPECT_TRUE(controller.handle_event(client_actions::joycoder_down_event{true}));
    // Only presses are taken; the release of a direction or of the push is left to others, as are
    // the play button and a touch.
    EXPECT_FALSE(controller.handle_event(client_actions::joycoder_down_event{false}));
    EXPECT_TRUE(controller.handle_event(client_actions::joycoder_right_event{true}));
    EXPECT_TRUE(controller.handle_event(client_actions::joycoder_up_event{true}));
    EXPECT_TRUE(controller.handle_event(client_actions::joycoder_left_event{true}));
    EXPECT_TRUE(controller.handle_event(client_actions::joycoder_push_event{true}));
    EXPECT_FALSE(controller.handle_event(client_actions::joycoder_push_event{false}));
    EXPECT_FALSE(controller.handle_event(client_actions::button_play{true}));
    EXPECT_FALSE(controller.handle_event(client_actions::joycoder_touch_event{true}));

    // From cell 0 the last encoder event wraps to 25, down gives 51, right wraps to 26, up gives 0
    // and left wraps to 25, the character then typed.
    EXPECT_THAT(observer->focus, ElementsAre(1, 0, 25, 51, 26, 0, 25));
    EXPECT_THAT(observer->entered, ElementsAre(char32_t{25}));
}

TEST(JoycoderTextKeyboard, ResetNotifiesOnlyAMoveAndAFifthObserverIsRefused)
{
    auto model = std::make_shared<joycoder_text_keyboard_model>(numbered_cells(104), 26);
    std::vector<std::shared_ptr<recording_keyboard_observer>> observers;
    for (int i = 0; i < 4; ++i) {
        observers.push_back(std::make_shared<recording_keyboard_observer>(*model));
        model->add_observer(observers.back());
    }
    // The refused observer must not push out one of the four; the last of them is still notified
    // below.
    EXPECT_THROW(model->add_observer(std::make_shared<recording_keyboard_observer>(*model)), std::exception);

    // The focus is already on cell 0, so this reset is silent. The move down records 26 and the
    // second reset records 0.
    model->reset_focus();
    model->move_focus_down();
    model->reset_focus();
    EXPECT_THAT(observers[3]->focus, ElementsAre(26, 0));

    // Removed: hears nothing more; the others keep their order.
    model->remove_observer(observers[1].get());
    model->enter_character(U'x');
    EXPECT_TRUE(observers[1]->entered.empty());
    EXPECT_THAT(observers[0]->entered, ElementsAre(U'x'));
    EXPECT_THAT(observers[3]->entered, ElementsAre(U'x'));
    // The removal freed a slot, so adding a fourth observer again must not throw.
    model->add_observer(observers[1]);
}

}  // namespace
}  // namespace vq::odr::renderer
