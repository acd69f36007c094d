/*
 * Drives the two info bars through their C++ models and reads the resulting QML properties,
 * without rendering a picture. A test edits a client state, hands it to the instance model with
 * setState, and checks what the bar then shows. The key-switch tests also follow the way back:
 * when the message's time is up, the bar marks the key switch as handled in the model. Those tests
 * run in real time and measure from just before the message appears.
 */
#include "app/testing/waiting.hpp"
#include "qml/testing/qml_fixture.hpp"

#include "viewmodels/fluxplay/fluxplay_model.hpp"
#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"

#include <QQuickItem>

#include <chrono>

namespace vq::odr::renderer {
namespace {

using testing::qml_fixture;
using pmx::instance::host_owned_instance_client_state_data;

// Owns the models the bars are bound to. A test keeps the created component in a local variable,
// so it is gone before these members are destroyed.
class InfoBars : public qml_fixture {
protected:
    // Initial properties for bar_with_bpm; the keys have to match the required property names of
    // its root item, or creating it fails.
    QVariantMap models()
    {
        return {{"instanceClientState", QVariant::fromValue(&instance)},
                {"mixerModel", QVariant::fromValue(&mixer)},
                {"fluxplayModel", QVariant::fromValue(&fluxplay)}};
    }

    InstanceClientStateModel instance;
    MixerModel mixer{nullptr};
    FluxplayModel fluxplay;
};

TEST_F(InfoBars, InfoBarShowsTheBadgeOnlyForATrackNumberAndEachTextWithItsDots)
{
    const auto object = create("import TarnCore 1.0\nInfoBar {}\n",
                               {{"instanceClientState", QVariant::fromValue(&instance)},
                                {"mixerModel", QVariant::fromValue(&mixer)}});
    ASSERT_NE(object, nullptr) << error;
    auto* bar = qobject_cast<QQuickItem*>(object.get());
    auto* badge = bar->childItems().value(0);
    auto* texts = bar->childItems().value(2);
    // Items are found by their position, so reordering them in the QML breaks the lookups. value()
    // gives null when out of range, so a third child that exists means the badge and its number do
    // too.
    ASSERT_NE(texts, nullptr);
    const auto parts = texts->childItems();
    // The parts in order: track name, dot, preset name, dot, status message.
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(bar->implicitHeight(), 56);

    host_owned_instance_client_state_data state;
    instance.setState(state);
    EXPECT_FALSE(badge->isVisible()) << "no track number";
    // Without the badge the texts move to the left edge; with it they start 16 after its width, as
    // checked below.
    EXPECT_DOUBLE_EQ(texts->x(), 0.0);
    EXPECT_FALSE(texts->isVisible());

    // The mixer's selected track stands in for a missing track name.
    mixer.setChannelName(0, "Bass");
    mixer.setChannelSelected(0, true);
    // No setState in between: the bar has to follow the mixer's own changes.
    EXPECT_TRUE(texts->isVisible());
    EXPECT_EQ(parts[0]->property("text").toString(), "Bass");
    EXPECT_FALSE(parts[1]->isVisible());

    state.current_track_number = 7;
    state.current_track_name = "Keys";
    state.current_preset_name = "Felt Piano";
    state.status_message = "Loading";
    instance.setState(state);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_DOUBLE_EQ(badge->height(), 32.0);
    EXPECT_DOUBLE_EQ(texts->x(), badge->width() + 16);
    EXPECT_EQ(bar->childItems().value(1)->property("text").toString(), "7");
    // The mixer's channel is still selected as "Bass"; the name in the client state wins over it.
    EXPECT_EQ(parts[0]->property("text").toString(), "Keys");
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(parts[i]->isVisible()) << i;
    }
    EXPECT_EQ(parts[4]->property("font").value<QFont>().styleName(), "Bold Italic");

    state.current_preset_name = "";
    instance.setState(state);
    EXPECT_TRUE(parts[1]->isVisible()) << "track name then status";
    // A dot goes with the text after it: without a preset the second dot disappears too, leaving
    // name, dot, status.
    EXPECT_FALSE(parts[2]->isVisible());
    EXPECT_FALSE(parts[3]->isVisible());
    state.status_message = "";
    instance.setState(state);
    EXPECT_FALSE(parts[1]->isVisible());
}

// Wraps the bar in an item of fixed size and exposes it through an alias, so a test can hide the
// bar itself while its parent stays visible.
constexpr const char* bar_with_bpm = R"(
import QtQuick
import TarnCore 1.0
Item {
    id: root
    required property InstanceClientStateModel instanceClientState
    required property MixerModel mixerModel
    required property FluxplayModel fluxplayModel
    property alias bar: bar
    width: 1280; height: 56
    InfoBarWithBPM {
        id: bar
        anchors.fill: parent
        instanceClientState: root.instanceClientState
        mixerModel: root.mixerModel
        fluxplayModel: root.fluxplayModel
    }
}
)";

// The key-switch message shown `since` goes two seconds after, give or take
// a frame of the animation timer that runs the QML timers.
void expect_shown_for_two_seconds(const QQuickItem& bar, std::chrono::steady_clock::time_point since)
{
    const auto shown = testing::time_until(since, [&] { return !bar.property("keyswitchShown").toBool(); });
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(shown) << "the key-switch message gone";
    // Accepts 1950 ms or more, as the timer may fire slightly early. The caller has to take
    // `since` before the step that shows the message, or the measured time comes out too short.
    EXPECT_GE(*shown, std::chrono::milliseconds(2000 - 50));
}

TEST_F(InfoBars, KeySwitchMessageShowsForTwoSecondsThenIsHandled)
{
    const auto object = create(bar_with_bpm, models());
    ASSERT_NE(object, nullptr) << error;
    auto* bar = object->property("bar").value<QQuickItem*>();

    host_owned_instance_client_state_data state;
    state.tempo = 120.0f;
    instance.setState(state);
    EXPECT_FALSE(bar->property("keyswitchShown").toBool());

    state.active_keyswitch = "C1 Legato";
    const auto shown = std::chrono::steady_clock::now();
    instance.setState(state);
    EXPECT_TRUE(bar->property("keyswitchShown").toBool());
    // Showing the message does not count as handling it; the flag changes when the time is up.
    EXPECT_FALSE(instance.keyswitchHandled());
    expect_shown_for_two_seconds(*bar, shown);
    EXPECT_TRUE(instance.keyswitchHandled());

    // Handled from elsewhere: the message goes at once.
    state.active_keyswitch = "D1 Staccato";
    // The flag is still true from the first message, so this also shows that a new key switch
    // starts afresh.
    instance.setState(state);
    EXPECT_TRUE(bar->property("keyswitchShown").toBool());
    instance.setKeyswitchHandled(true);
    // Checked without any waiting: the bar reacts to the model's change and not to its timer.
    EXPECT_FALSE(bar->property("keyswitchShown").toBool());

    // An empty key switch hides the message and counts as handled.
    state.active_keyswitch = "E1";
    // Shown first, so that clearing the text has a visible, unhandled message to end.
    instance.setState(state);
    state.active_keyswitch = "";
    instance.setState(state);
    EXPECT_FALSE(bar->property("keyswitchShown").toBool());
    EXPECT_TRUE(instance.keyswitchHandled());
}

TEST_F(InfoBars, KeySwitchWhileHiddenWaitsForTheBarToShow)
{
    const auto object = create(bar_with_bpm, models());
    ASSERT_NE(object, nullptr) << error;
    auto* bar = object->property("bar").value<QQuickItem*>();
    bar->setVisible(false);

    host_owned_instance_client_state_data state;
    state.active_keyswitch = "C1 Legato";
    instance.setState(state);
    EXPECT_FALSE(bar->property("keyswitchShown").toBool());
    // Longer than the two seconds of the message, so a timer running behind the hidden bar would
    // have marked the key switch as handled by now.
    wait(2200);
    EXPECT_FALSE(instance.keyswitchHandled()) << "no timer while hidden";

    // Measured anew: the message gets its full two seconds from the moment the bar appears, not
    // from when the key switch came.
    const auto shown = std::chrono::steady_clock::now();
    bar->setVisible(true);
    EXPECT_TRUE(bar->property("keyswitchShown").toBool());
    expect_shown_for_two_seconds(*bar, shown);
    EXPECT_TRUE(instance.keyswitchHandled());

    bar->setVisible(false);
    bar->setVisible(true);
    EXPECT_FALSE(bar->property("keyswitchShown").toBool()) << "a handled key switch stays hidden";
}

}  // namespace
}  // namespace vq::odr::renderer
