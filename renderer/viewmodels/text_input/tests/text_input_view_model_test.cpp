#include "viewmodels/text_input/text_input_view_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

class TextInputPage : public ::testing::Test {
protected:
    ButtonViewModel& row() const
    {
        return *qobject_cast<PageButtonViewModel*>(model.buttonRowModel())->defaultState();
    }
    ScreenViewModel& screen() const { return *qobject_cast<ScreenViewModel*>(model.screenModel()); }

    testing::qt_application app;
    TextInputViewModel model;
};

TEST_F(TextInputPage, StartsWithTheFiveButtonsAndOnlySpaceAndCancelEnabled)
{
    const struct {
        int index;
        const char* text;
        bool enabled;
    } buttons[] = {{0, "Space", true}, {1, "Backspace", false}, {2, "Clear", false}, {6, "Cancel", true}, {7, "Save", false}};
    for (const auto& expected : buttons) {
        SingleScreenButton* button = row().button(expected.index);
        EXPECT_EQ(button->text(), expected.text);
        EXPECT_TRUE(button->visible()) << expected.text;
        EXPECT_EQ(button->enabled(), expected.enabled) << expected.text;
        EXPECT_FALSE(button->checkable()) << expected.text;
    }
    EXPECT_FALSE(row().button(3)->visible());
    EXPECT_EQ(qobject_cast<PageButtonViewModel*>(model.buttonRowModel())->shiftState(), nullptr);
    EXPECT_EQ(model.erpRowModel(), nullptr);
    EXPECT_EQ(model.dialog(), nullptr);
    EXPECT_EQ(screen().textLinkedControls(),
              LinkedControls({LinkedControl{3, 0}, LinkedControl{4, 0}, LinkedControl{5, -1}, LinkedControl{5, 1},
                              LinkedControl{6, -1}, LinkedControl{6, 1}}));
}

TEST_F(TextInputPage, InputSwitchesBackspaceAndClearOnceAndAnnouncesOnlyNewText)
{
    QSignalSpy backspace(&model, &TextInputViewModel::backspaceButtonActiveChanged);
    QSignalSpy clear(&model, &TextInputViewModel::clearButtonActiveChanged);
    QSignalSpy input(&model, &TextInputViewModel::inputChanged);

    model.setInput("N\xC3\xA4");
    model.setInput("N\xC3\xA4", 3);
    EXPECT_EQ(model.input(), QString::fromUtf8("Nä"));
    EXPECT_EQ(input.count(), 1);
    EXPECT_EQ(backspace.count(), 1);
    EXPECT_EQ(clear.count(), 1);
    EXPECT_TRUE(row().button(1)->enabled());
    EXPECT_TRUE(row().button(2)->enabled());

    model.setInput("Nab", 1);
    EXPECT_EQ(model.input(), "N");
    EXPECT_EQ(backspace.count(), 1);

    model.setInput("", 0);
    EXPECT_FALSE(model.backspaceButtonActive());
    EXPECT_FALSE(model.clearButtonActive());
    EXPECT_FALSE(row().button(1)->enabled());
    EXPECT_FALSE(row().button(2)->enabled());
    EXPECT_EQ(backspace.count(), 2);
}

TEST_F(TextInputPage, ContextSignalsOnlyOnAChange)
{
    QSignalSpy context(&model, &TextInputViewModel::contextChanged);
    model.setContext("Template name");
    model.setContext("Template name");
    EXPECT_EQ(model.context(), "Template name");
    EXPECT_EQ(context.count(), 1);
}

TEST_F(TextInputPage, RefusedSavesShowTheirErrorAndAcceptingClearsIt)
{
    const struct {
        int result;
        int error;
    } refusals[] = {{0, TextInputViewModel::InputEmpty},
                    {1, TextInputViewModel::InputNotAvailable},
                    {2, TextInputViewModel::InputTooLong},
                    {3, TextInputViewModel::NoError}};
    for (const auto& refusal : refusals) {
        model.setSaveState(refusal.result, false);
        EXPECT_EQ(model.error(), refusal.error) << refusal.result;
        EXPECT_FALSE(row().button(7)->enabled());
    }

    model.setSaveState(2, false);
    QSignalSpy error(&model, &TextInputViewModel::errorChanged);
    QSignalSpy save(&model, &TextInputViewModel::saveButtonActiveChanged);
    model.setSaveState(3, true);
    model.setSaveState(3, true);
    EXPECT_EQ(model.error(), TextInputViewModel::NoError);
    EXPECT_TRUE(model.saveButtonActive());
    EXPECT_TRUE(row().button(7)->enabled());
    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(save.count(), 1);
}

TEST_F(TextInputPage, FocusedCharacterBecomesTheScreenReaderText)
{
    model.setFocusedCharacter(U'A');
    EXPECT_EQ(screen().focusedItemText(), "A");
    model.setFocusedCharacter(U'\U0001F600');
    const QString text = screen().focusedItemText();
    ASSERT_EQ(text.size(), 2);
    EXPECT_TRUE(text.at(0).isHighSurrogate());
    EXPECT_EQ(text.toUcs4().front(), 0x1F600U);
}

}  // namespace
}  // namespace vq::odr::renderer
