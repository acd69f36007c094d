/*
 * Drives a real text input model and keyboard model and checks what the observer shows on the text
 * input page. The fixture notes the page's change signals by name in `announced`, which lets the
 * tests check their order as well as the final values. A job counter in the recording controller
 * shows which notifications post something. A handler with a small length limit makes both
 * verdicts easy to reach.
 */
#include "display/text_input_observer/text_input_observer.hpp"

#include "device/global_state/pmx_joycoder_text_keyboard_model.hpp"
#include "display/observers/testing/recording_display_controller.hpp"

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

// Accepts texts of at most three bytes.
class short_text_handler final : public text_input_handler {
public:
    // Counts bytes and not characters, so one accented letter can use up two of the three.
    text_input_validation validate(std::string_view text) const override
    {
        return text.size() <= 3 ? text_input_validation::accept()
                                : text_input_validation::refuse(text_input_error::input_too_long);
    }
    // Two bytes, so an entry starts out accepted with room for one more ASCII character.
    std::string initial_text(std::string_view /*current*/) const override { return "ab"; }
    std::string title() const override { return "Name knob 1"; }
    void commit(std::string /*text*/) override {}
};

class TextInputObserver : public ::testing::Test {
protected:
    TextInputObserver()
    {
        input->add_observer(std::make_shared<DeviceDisplayTextInputObserver>(display));
        TextInputViewModel* page = display->model.textInput();
        // Builds one slot per signal. The captured pointer refers to a string literal, which
        // outlives the connections.
        const auto record = [this](const char* what) { return [this, what] { announced.emplace_back(what); }; };
        QObject::connect(page, &TextInputViewModel::contextChanged, record("context"));
        QObject::connect(page, &TextInputViewModel::inputChanged, record("input"));
        QObject::connect(page, &TextInputViewModel::saveButtonActiveChanged, record("save"));
        QObject::connect(page, &TextInputViewModel::errorChanged, record("error"));
    }

    // QCoreApplication refers to argc and argv for as long as it lives, so they are declared ahead
    // of it.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    std::shared_ptr<testing::recording_display_controller> display =
        std::make_shared<testing::recording_display_controller>();
    std::shared_ptr<pmx::joycoder_text_keyboard_model> keyboard = std::make_shared<pmx::joycoder_text_keyboard_model>();
    std::shared_ptr<text_input_model> input = std::make_shared<text_input_model>(keyboard);
    std::vector<std::string> announced;
};

TEST_F(TextInputObserver, AStartShowsTitleTextAndVerdictInOrderAndTypingOnlyTextAndVerdict)
{
    input->begin(std::make_shared<short_text_handler>());
    TextInputViewModel& page = *display->model.textInput();
    EXPECT_EQ(display->updates, 1);
    EXPECT_EQ(page.context(), QStringLiteral("Name knob 1"));
    EXPECT_EQ(page.input(), QStringLiteral("ab"));
    EXPECT_TRUE(page.saveButtonActive());
    // No "error" here: the first verdict is an acceptance and leaves the page's error as it was.
    EXPECT_THAT(announced, ElementsAre("context", "input", "save"));

    announced.clear();
    keyboard->enter_character(U'\u00E9');
    EXPECT_EQ(display->updates, 2);
    EXPECT_EQ(page.input(), QStringLiteral("ab\u00E9"));
    // Four bytes of UTF-8: too long for the handler.
    EXPECT_FALSE(page.saveButtonActive());
    EXPECT_EQ(page.error(), TextInputViewModel::InputTooLong);
    EXPECT_THAT(announced, ElementsAre("input", "save", "error"));
}

TEST_F(TextInputObserver, AnEndedEntryPostsNothingAndThePageKeepsItsLastText)
{
    input->begin(std::make_shared<short_text_handler>());
    keyboard->enter_character(U'c');
    const int before = display->updates;
    // The text is now "abc", three bytes and still within the handler's limit.
    input->commit();
    input->begin(std::make_shared<short_text_handler>());
    input->cancel();
    // The second begin accounts for the one extra job; neither commit nor cancel adds any.
    EXPECT_EQ(display->updates, before + 1);
    // This is the starting text of the second entry, still there after its cancel.
    EXPECT_EQ(display->model.textInput()->input(), QStringLiteral("ab"));
}

}  // namespace
}  // namespace vq::odr::renderer
