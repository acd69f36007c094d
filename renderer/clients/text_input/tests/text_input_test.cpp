/*
 * Runs a whole text entry with real models and controllers; only the handler and the observer are
 * test doubles. Screen buttons go through the text controller, while cells are typed by moving the
 * keyboard's focus and pushing the joycoder. Both ways end in the input model, whose notifications
 * are recorded as strings in one list, so their order and number can be compared exactly. Tests
 * clear that list before the step they examine.
 */
#include "clients/text_input/joycoder_text_keyboard_controller.hpp"
#include "clients/text_input/text_input_controller.hpp"
#include "clients/text_input/text_input_model.hpp"
#include "device/global_state/pmx_joycoder_text_keyboard_model.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

// Accepts texts of at most three bytes; records what it commits.
class short_text_handler final : public text_input_handler {
public:
    explicit short_text_handler(std::string initial = {}) : initial_(std::move(initial)) {}
    text_input_validation validate(std::string_view text) const override
    {
        // Counts bytes, not characters: a character of two UTF-8 bytes uses up two of the three.
        return text.size() <= 3 ? text_input_validation::accept()
                                : text_input_validation::refuse(text_input_error::input_too_long);
    }
    std::string initial_text(std::string_view /*current*/) const override { return initial_; }
    std::string title() const override { return "Short"; }
    void commit(std::string text) override { committed.push_back(std::move(text)); }

    std::vector<std::string> committed;

private:
    std::string initial_;
};

class recording_input_observer final : public text_input_observer {
public:
    void text_changed(const text_input_model& model) override { events.push_back("changed " + model.text()); }
    void text_input_finished(const text_input_model& /*model*/) override { events.emplace_back("finished"); }
    void text_input_started(const text_input_model& model) override { events.push_back("started " + model.text()); }

    std::vector<std::string> events;
};

// The members are built in the order they are declared: the keyboard first, then the input model
// that listens to it, then the controllers that share them.
struct text_entry : ::testing::Test {
    std::shared_ptr<pmx::joycoder_text_keyboard_model> keyboard = std::make_shared<pmx::joycoder_text_keyboard_model>();
    std::shared_ptr<text_input_model> input = std::make_shared<text_input_model>(keyboard);
    text_input_controller buttons{input, keyboard};
    joycoder_text_keyboard_controller joycoder{keyboard};
    std::shared_ptr<recording_input_observer> observer = std::make_shared<recording_input_observer>();
    std::shared_ptr<short_text_handler> handler = std::make_shared<short_text_handler>("ab");

    // Takes one of the model's four observer slots, so a test can add only three more.
    text_entry() { input->add_observer(observer); }

    bool press(std::uint8_t button) { return buttons.handle_event(client_actions::display_button{true, button}); }
    // The joycoder's focus onto the cell of that index, then a push.
    void type_cell(std::uint32_t index)
    {
        // The walk below counts from cell 0, wherever an earlier step left the focus.
        keyboard->reset_focus();
        for (std::uint32_t k = 0; k < index / keyboard->columns(); ++k) {
            keyboard->move_focus_down();
        }
        for (std::uint32_t k = 0; k < index % keyboard->columns(); ++k) {
            keyboard->move_focus_right();
        }
        // Drops what came before, so that the list then holds only what the push causes.
        observer->events.clear();
        joycoder.handle_event(client_actions::joycoder_push_event{true});
    }
};

TEST_F(text_entry, BeginShowsTheInitialTextWithTheFocusOnTheFirstCell)
{
    // Moves the focus off the first cell, so that finding it there afterwards proves that `begin`
    // reset it.
    keyboard->move_focus_down();
    input->begin(handler);
    EXPECT_TRUE(input->is_active());
    EXPECT_EQ(input->title(), "Short");
    EXPECT_EQ(keyboard->focus_index(), 0U);
    EXPECT_THAT(observer->events, ElementsAre("started ab"));
}

TEST_F(text_entry, APushTypesTheFocusedCellAsUtf8WithOneChange)
{
    input->begin(std::make_shared<short_text_handler>());
    // Row 2: 0 to 9, ~, !, then the inverted exclamation mark.
    type_cell(26 * 2 + 12);
    // U+00A1 lies above the one-byte range of UTF-8 and becomes the two bytes C2 A1, yet is told
    // as a single change.
    EXPECT_EQ(input->text(), "\xC2\xA1");
    EXPECT_THAT(observer->events, ElementsAre("changed \xC2\xA1"));
}

TEST_F(text_entry, BeginOnARunningEntryListensToTheKeyboardOnce)
{
    input->begin(handler);
    input->begin(std::make_shared<short_text_handler>());
    type_cell(0);
    // A keyboard observer registered twice would give "AA" here. The initial "ab" is gone because
    // the second handler starts with an empty text.
    EXPECT_EQ(input->text(), "A");
}

TEST_F(text_entry, ScreenButtonsEditTheTextAndAreAllTakenDuringAnEntry)
{
    EXPECT_FALSE(press(1)) << "no entry";
    input->begin(handler);
    // Forgets "started ab"; the list checked at the end begins with the first button.
    observer->events.clear();
    EXPECT_TRUE(press(1));
    EXPECT_EQ(input->text(), "ab ");
    EXPECT_TRUE(press(2));
    EXPECT_TRUE(press(3));
    // On an empty text, erase and clear are still taken but tell no change, which is why only
    // three events are expected below.
    EXPECT_TRUE(press(2)) << "empty text";
    EXPECT_TRUE(press(3)) << "empty text";
    for (std::uint8_t unused : {4, 5, 6}) {
        EXPECT_TRUE(press(unused));
    }
    // The release of the cancel button is taken without cancelling; the entry is still active at
    // the end.
    EXPECT_TRUE(buttons.handle_event(client_actions::display_button{false, 7}));
    EXPECT_FALSE(buttons.handle_event(client_actions::joycoder_push_event{true}));
    EXPECT_THAT(observer->events, ElementsAre("changed ab ", "changed ab", "changed "));
    EXPECT_TRUE(input->is_active());
}

TEST_F(text_entry, EraseTakesOffOneWholeCodePoint)
{
    // The last character is the two-byte sequence C3 A9; both bytes must go in one step.
    input->begin(std::make_shared<short_text_handler>("x\xC3\xA9"));
    input->erase_last_character();
    EXPECT_EQ(input->text(), "x");
    // E2 announces three bytes but only two are there, so the tail is no code point and just 80 is
    // removed.
    input->begin(std::make_shared<short_text_handler>("x\xE2\x80"));
    input->erase_last_character();
    EXPECT_EQ(input->text(), "x\xE2") << "a broken tail loses one byte";
}

TEST_F(text_entry, ARefusedSaveKeepsTextAndHandlerUntilCancel)
{
    // Four bytes, one more than the handler accepts. An initial text is not refused when the entry
    // begins, only when it is saved.
    input->begin(std::make_shared<short_text_handler>("long"));
    observer->events.clear();
    EXPECT_TRUE(press(8));
    EXPECT_TRUE(input->is_active());
    EXPECT_EQ(input->text(), "long");
    EXPECT_EQ(input->validate(), text_input_validation::refuse(text_input_error::input_too_long));
    EXPECT_TRUE(observer->events.empty());
    EXPECT_TRUE(press(7));
    EXPECT_FALSE(input->is_active());
    EXPECT_EQ(input->text(), "");
    EXPECT_THAT(observer->events, ElementsAre("finished"));
    // The keyboard itself still takes the push, but the ended entry no longer listens, so the text
    // stays empty.
    type_cell(0);
    EXPECT_EQ(input->text(), "") << "the keyboard no longer types into it";
}

TEST_F(text_entry, AnAcceptedSaveCommitsTheTextAndEndsTheEntry)
{
    input->begin(handler);
    observer->events.clear();
    EXPECT_TRUE(press(8));
    EXPECT_THAT(handler->committed, ElementsAre("ab"));
    EXPECT_FALSE(input->is_active());
    // Ending the entry empties the text too, but that is not told as a change.
    EXPECT_THAT(observer->events, ElementsAre("finished"));
}

TEST_F(text_entry, AFifthObserverIsRefused)
{
    // Together with the fixture's own observer these fill all four slots.
    for (int k = 0; k < 3; ++k) {
        input->add_observer(std::make_shared<recording_input_observer>());
    }
    EXPECT_ANY_THROW(input->add_observer(std::make_shared<recording_input_observer>()));
    input->remove_observer(observer.get());
    // Fits only because the removal freed a slot; otherwise it would throw and fail the test.
    input->add_observer(observer);
}

TEST_F(text_entry, AKeyboardWithFourObserversRefusesTheEntryUnchanged)
{
    struct silent final : text_keyboard_observer {
        void character_entered(char32_t /*character*/) override {}
    };
    for (int k = 0; k < 4; ++k) {
        keyboard->add_observer(std::make_shared<silent>());
    }
    // The entry needs a keyboard slot of its own and registers before it touches text or handler,
    // so the failure leaves no active entry and tells no start.
    EXPECT_ANY_THROW(input->begin(handler));
    EXPECT_FALSE(input->is_active());
    EXPECT_TRUE(observer->events.empty());
}

}  // namespace
}  // namespace vq::odr::renderer
