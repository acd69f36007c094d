/*
 * Drives the text input page through its two view models and checks what the page shows. The
 * fixture fills the keyboard model, creates the page with both models as properties, and the tests
 * then change a model and read the items back by object name. Positions are compared with fixed
 * pixel values or computed from the metrics of the input font.
 */
#include "qml/testing/qml_fixture.hpp"

#include "viewmodels/keyboard/joycoder_keyboard_view_model.hpp"
#include "viewmodels/text_input/text_input_view_model.hpp"

#include <QFontMetricsF>
#include <QQuickItem>

namespace vq::odr::renderer {
namespace {

using testing::qml_fixture;

class TextInputPage : public qml_fixture {
protected:
    void SetUp() override
    {
        // 36 keys, letters before digits, with 26 to a line: key0 is a, key2 is c, and key26 is 0,
        // the first key of the second line.
        std::vector<char32_t> keys;
        for (char32_t c = U'a'; c <= U'z'; ++c) {
            keys.push_back(c);
        }
        for (char32_t c = U'0'; c <= U'9'; ++c) {
            keys.push_back(c);
        }
        keyboard.setKeys(keys, 26);
        page = create("import TarnCore 1.0\nTextInput {}\n", {{"model", QVariant::fromValue(&model)},
                                                               {"keyboardModel", QVariant::fromValue(&keyboard)}});
        ASSERT_NE(page, nullptr) << error;
    }

    // Delegates are reached through the item tree, not as child objects.
    static QQuickItem* find(QQuickItem* parent, const QString& name)
    {
        // Depth first, so a child and everything below it are searched before its next sibling,
        // and the first match wins. A null pointer means no item has that name.
        for (QQuickItem* child : parent->childItems()) {
            if (child->objectName() == name) {
                return child;
            }
            if (QQuickItem* found = find(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    QQuickItem* item(const char* name) const { return find(qobject_cast<QQuickItem*>(page.get()), name); }
    // The named item must exist and have its label as first child.
    QString shown(const char* name) const { return item(name)->childItems().value(0)->property("text").toString(); }
    QFont inputFont() const { return item("input")->property("font").value<QFont>(); }

    // The page holds pointers to both models. Members are destroyed in reverse order, so it has to
    // stay declared after them to go first.
    TextInputViewModel model;
    JoycoderKeyboardViewModel keyboard;
    std::unique_ptr<QObject> page;
};

TEST_F(TextInputPage, ErrorLineByValueUnknownValuesEmpty)
{
    struct row {
        int result;  // the text entry's validation result
        const char* line;
    };
    for (const row& r : {row{0, "Enter a name"}, row{1, "Name not available"}, row{2, "Enter a shorter name"},
                         row{3, ""}}) {
        // Only result 3 comes with the flag set, and it is the one that leaves the line empty.
        model.setSaveState(r.result, r.result == 3);
        EXPECT_EQ(shown("error"), r.line) << r.result;
    }
    // Calls the QML function directly, without the model. Functions written in QML take and return
    // untyped values as QVariant, hence the argument types.
    for (int unknown : {-1, 4, 7, 255}) {
        QVariant text;
        QMetaObject::invokeMethod(page.get(), "errorText", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, unknown));
        EXPECT_EQ(text.toString(), "") << unknown;
    }
    EXPECT_DOUBLE_EQ(item("error")->y(), 198.0);
}

TEST_F(TextInputPage, ContextAndInputInTheirStyles)
{
    model.setContext("Save MIDI template as");
    model.setInput("Lead");
    EXPECT_EQ(shown("context"), "Save MIDI template as");
    EXPECT_EQ(item("context")->childItems().value(0)->property("font").value<QFont>().pixelSize(), 21);
    EXPECT_EQ(shown("input"), "Lead");
    EXPECT_EQ(inputFont().pixelSize(), 48);
    EXPECT_EQ(inputFont().styleName(), "Light");
}

TEST_F(TextInputPage, CursorStandsRightAfterTheCentredText)
{
    auto* cursor = item("cursor");
    const QFontMetricsF metrics(inputFont());
    // Empty: half the width of "|" right of the centre.
    EXPECT_NEAR(cursor->x(), 640 + metrics.horizontalAdvance("|") / 2, 1.0);
    EXPECT_DOUBLE_EQ(cursor->width(), 1.0);
    EXPECT_GT(cursor->height(), 0.0);
    // Centred in a band 192 px high that starts at y 56. A cursor 56 px high would stand at 68 +
    // 56 = 124.
    EXPECT_NEAR(cursor->y(), (192 - cursor->height()) / 2 + 56, 0.01);

    model.setInput("Warm Strings");
    // The text is centred, so half of its width lies right of 640: a text of 260 px puts the
    // cursor at 770.
    EXPECT_NEAR(cursor->x(), 640 + metrics.horizontalAdvance("Warm Strings") / 2, 1.0);
}

TEST_F(TextInputPage, FocusedKeyIsHighlightedAndMovesWithoutChangingTheText)
{
    model.setInput("Bass");
    auto* flow = item("keyboard");
    EXPECT_DOUBLE_EQ(flow->x(), 16.0);
    EXPECT_DOUBLE_EQ(flow->y(), 256.0);
    auto* first = item("key0");
    auto* third = item("key2");
    auto* secondLine = item("key26");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(secondLine, nullptr);
    // Keys are 48 px apart, so the third starts at 2 * 48. A full line of 26 takes 1248 px, which
    // leaves 16 px on either side of a width of 1280.
    EXPECT_DOUBLE_EQ(third->x(), 96.0);
    EXPECT_DOUBLE_EQ(secondLine->x(), 0.0);
    EXPECT_DOUBLE_EQ(secondLine->y(), 48.0);
    // The first child of a key is its highlight, and the second holds the label.
    EXPECT_EQ(first->childItems().value(1)->childItems().value(0)->property("text").toString(), "a");

    keyboard.setFocus(0);
    EXPECT_TRUE(first->childItems().value(0)->isVisible());
    EXPECT_FALSE(third->childItems().value(0)->isVisible());
    // Moving the focus has to clear the old highlight as well as set the new one, so both keys are
    // checked.
    keyboard.setFocus(2);
    EXPECT_FALSE(first->childItems().value(0)->isVisible());
    EXPECT_TRUE(third->childItems().value(0)->isVisible());
    EXPECT_EQ(shown("input"), "Bass");
}

}  // namespace
}  // namespace vq::odr::renderer
