#include "app/testing/shown_screen.hpp"
#include "app/testing/standin_agent.hpp"
#include "protocol/host/testing/channel_host.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"

#include <QQuickItem>
#include <QQuickWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The plug-in parameter page of the renderer as the stand-in runs it: the
// host library as the agent adds and focuses an instance and asks for its
// parameter page, which is drawn on an X server (Xvfb, llvmpipe), grabbed
// into a PNG and probed; touches come from the coprocessor simulator. Any
// warning Qt logs meanwhile fails the test.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace models::testing;
using ::testing::Contains;
using ::testing::IsEmpty;

const QColor name_colour(0xed, 0xed, 0xed);
const QColor section_colour(0x7c, 0x7c, 0x7c);
const QColor control_colour(0x19, 0xe5, 0xa0);
const client_odr_client_name synth{vq::symbol("Synth")};

// The page below the 54-pixel header: the banner 6 below it, the row under
// the banner; the first column's drawings in window pixels.
const QRect banner(0, 60, 1280, 212);
const QRect section_name(20, 282, 139, 24);
const QRect name_line(8, 314, 144, 32);
const QRect dial(32, 368, 96, 96);

class ParameterPageScreen : public testing::standin_agent_test {
protected:
    void prepareBoard() override
    {
        standin_agent_test::prepareBoard();
        std::filesystem::create_directories(VQ_SCREENSHOT_FOLDER);
    }
    void SetUp() override
    {
        standin_agent_test::SetUp();
        link.emplace(*agent, protocol::pmx::host_options{.agent_version = "agent 5",
                                                         .registry = nullptr,
                                                         .flags = {.disable_heartbeat_validation = true}});
    }
    void TearDown() override
    {
        link.reset();
        standin_agent_test::TearDown();
        EXPECT_THAT(qt.warnings(), IsEmpty());
    }

    protocol::pmx::host& host() { return link->endpoint(); }
    bool pumpUntil(const std::function<bool()>& done)
    {
        return link->pump_until(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    }
    static QQuickWindow* window() { return testing::shown_window(); }
    QQuickItem* page()
    {
        QQuickWindow* shown = window();
        return shown != nullptr ? testing::item_named(shown->contentItem(), QStringLiteral("vtsPage")) : nullptr;
    }
    QQuickItem* nameLine()
    {
        return testing::item_named(testing::item_named(page(), QStringLiteral("parameter0")), QStringLiteral("nameLine"));
    }
    static QImage grab(const std::string& name) { return testing::grab_shown(VQ_SCREENSHOT_FOLDER, name); }

    testing::qt_warning_record qt;
    std::optional<protocol::pmx::testing::channel_host> link;
};

TEST_F(ParameterPageScreen, TheHostsInstanceShowsItsPluginsParametersUnderItsName)
{
    host().send_handshake();
    ASSERT_TRUE(pumpUntil([&] { return host().device().has_value(); }));

    // A plug-in without a banner: one knob in the section Filter.
    protocol::host_model_observers::instance_models hosted;
    auto& plugin = hosted.parameter_page->data().plugin_data;
    plugin.name = "Reverb";
    plugin.vts_control_color = models::rgb_color{0x19, 0xe5, 0xa0};
    plugin.parameters.emplace(parameter_id(7), models::continuous_parameter{{.value = 0.25F, .display_value = "25 %"}, {}});
    hosted.parameter_page->data().host_owned_viewstate.vts1_layout =
        models::vts1_layout{{models::layout_section{"Filter", {models::layout_parameter{7, "Cutoff"}}}}};
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    host().focus(synth);
    ASSERT_TRUE(agent->send(array({2, "client_page_set", array({"Synth", "parameter"})}).encoded()));

    ASSERT_TRUE(pumpUntil([&] {
        return window() != nullptr && page() != nullptr && page()->isVisible() &&
               nameLine() != nullptr && nameLine()->isVisible();
    })) << "page " << testing::shown_page() << (page() != nullptr ? ", made" : "");
    const QImage first = grab("parameter_page");
    EXPECT_THAT(testing::visible_texts(*window()), Contains("Reverb"));
    EXPECT_THAT(testing::visible_texts(*window()), Contains("Filter"));
    // The name over the striped fallback banner, the section, the knob's
    // name over its dial in the plug-in's control colour; the rest of the
    // row empty.
    EXPECT_TRUE(testing::holds(first, QRect(440, 120, 400, 100), name_colour, 30));
    EXPECT_TRUE(testing::not_uniform(first, QRect(0, 200, 300, 60)));
    EXPECT_TRUE(testing::holds(first, section_name, section_colour, 30));
    EXPECT_TRUE(testing::holds(first, name_line, name_colour, 30));
    EXPECT_TRUE(testing::holds(first, dial, control_colour, 10));
    EXPECT_FALSE(testing::not_uniform(first, QRect(160, 280, 1120, 200)));

    // Touched, the knob's name line shows its value; the host moves it.
    touch(0x01);
    ASSERT_TRUE(testing::process_events_until([&] { return nameLine()->property("showHiddenValue").toBool(); }));
    const QImage touched = grab("parameter_page_touched");
    EXPECT_NE(first.copy(name_line), touched.copy(name_line)) << "the value in place of the name";
    EXPECT_TRUE(testing::holds(touched, name_line, name_colour, 30));
    EXPECT_EQ(first.copy(dial), touched.copy(dial)) << "the dial as it was";

    std::get<models::continuous_parameter>(plugin.parameters.at(parameter_id(7))).parameter_value = {0.75F, "75 %"};
    hosted.parameter_page->notify_parameter_value_changed(parameter_id(7));
    ASSERT_TRUE(pumpUntil([&] { return nameLine()->property("hiddenText").toString() == "75 %"; }));
    const QImage moved = grab("parameter_page_moved");
    EXPECT_TRUE(testing::holds(moved, QRect(dial.right() - 10, dial.top() + 20, 10, 50), control_colour, 10))
        << "the dial lit past its right";
    EXPECT_FALSE(testing::holds(touched, QRect(dial.right() - 10, dial.top() + 20, 10, 50), control_colour, 10));
}

// The standalone MIDI client, focused at start, shows the active template:
// its name above the row, the first page's knob labels and values, a dial
// at its start over each encoder, and the page counter.
TEST_F(ParameterPageScreen, TheStandaloneMidiPageShowsTheTemplatesNameAndKnobs)
{
    ASSERT_TRUE(testing::process_events_until([&] {
        return window() != nullptr && testing::shown_page() == Pages::MIDIParameter;
    }));
    const QImage image = grab("standalone_midi");
    EXPECT_THAT(testing::visible_texts(*window()), Contains("Default MIDI Template"));
    EXPECT_THAT(testing::visible_texts(*window()), Contains("CC 14"));
    EXPECT_THAT(testing::visible_texts(*window()), Contains("1/2"));
    EXPECT_TRUE(testing::holds(image, QRect(440, 110, 400, 100), name_colour, 30));
    EXPECT_TRUE(testing::holds(image, name_line, name_colour, 30));
    EXPECT_FALSE(testing::holds(image, QRect(dial.right() - 10, dial.top() + 20, 10, 50), QColor(255, 255, 255), 10));
}

}  // namespace
}  // namespace vq::odr::renderer
