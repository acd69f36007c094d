#include "app/testing/standin_agent.hpp"
#include "app/testing/waiting.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The renderer as the stand-in runs it, with the agent stand-in's screen
// reader connected: what the screen shows reaches the agent as the
// accessibility events of the display buttons, the encoders and the screen
// text, button changes before encoder changes before the screen.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace models::testing;
using ::testing::ElementsAre;

constexpr unsigned play_assist_button = 5;
constexpr unsigned daw_button = 34;
constexpr unsigned metro_button = 15;
// Screen buttons 1 to 4 are buttons 20 to 23, screen buttons 5 to 8 buttons 16 to 19.
constexpr unsigned display_button_6 = 17;
constexpr int notification_page = 8;
constexpr int fluxplay_page = 10;
constexpr int tempo_page = 11;

// Each "accessibility_event" the agent received, as its command and the
// values of its data: "set_control_data 0 4 15 0 0 General".
std::vector<std::string> accessibility_lines(const std::vector<bytes>& received)
{
    std::vector<std::string> lines;
    for (const auto& message : received) {
        const msgpack::object_handle handle =
            msgpack::unpack(reinterpret_cast<const char*>(message.data()), message.size());
        const msgpack::object& notification = handle.get();
        if (notification.via.array.size != 3 || notification.via.array.ptr[1].type != msgpack::type::STR ||
            notification.via.array.ptr[1].as<std::string>() != "accessibility_event") {
            continue;
        }
        const auto event = notification.via.array.ptr[2].via.array.ptr[0].as<std::map<std::string, msgpack::object>>();
        std::string line = event.at("command").as<std::string>();
        const auto data = event.at("data").as<std::map<std::string, msgpack::object>>();
        const msgpack::object& fields = data.begin()->second;
        if (fields.type == msgpack::type::MAP) {
            for (const auto& field : fields.via.map) {
                line += " " + (field.val.type == msgpack::type::STR ? field.val.as<std::string>()
                                                                    : std::to_string(field.val.as<std::uint64_t>()));
            }
        }
        lines.push_back(line);
    }
    return lines;
}

class StandInScreenReader : public testing::standin_agent_test {
protected:
    std::vector<std::string> lines() { return accessibility_lines(agent->received()); }
    // The events after the first `seen`, once `done` holds for them; the
    // test fails when it does not within the wait's bound.
    template <class Done>
    std::vector<std::string> eventsAfter(std::size_t seen, Done done)
    {
        std::vector<std::string> fresh;
        EXPECT_TRUE(testing::process_events_until([&] {
            const auto all = lines();
            fresh.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
            return done(fresh);
        })) << "the events awaited after the first " << seen << ": " << ::testing::PrintToString(fresh);
        return fresh;
    }
    // Connects the agent's screen reader and waits for the keyboard's description.
    void connectScreenReader()
    {
        // The MIDI page takes its template in a batch of its own after the
        // start: the reader is connected once it has, so that the page
        // changes no more after its description.
        ASSERT_TRUE(testing::process_events_until(
            [&] { return !application->displayRenderer().deviceDisplayModel().midiModel()->name().isEmpty(); }));
        ASSERT_TRUE(testing::event_thread_caught_up(*application));
        testing::process_events_until([] { return false; }, 300ms);
        press_shifted(daw_button);
        ASSERT_TRUE(testing::process_events_until([&] { return !lines().empty(); }));
        ASSERT_EQ(lines().front(), "connect");
        ASSERT_TRUE(agent->send(array({2, "accessibility_set_status", array({map({{"connected", true}})})}).encoded()));
        // The description ends with the layer; a late flush of the screen may
        // follow it on a loaded machine.
        ASSERT_TRUE(testing::process_events_until(
            [&] { return std::ranges::count(lines(), std::string("switch_layer 0")) > 0; }));
        // Shift again within half a second would start the training mode.
        std::this_thread::sleep_for(600ms);
    }
};

// The position of the first event that starts with `start`, or the count.
std::size_t find(const std::vector<std::string>& events, std::string_view start)
{
    return static_cast<std::size_t>(std::ranges::find_if(events, [&](const std::string& line) {
                                        return line.starts_with(start);
                                    }) -
                                    events.begin());
}

TEST_F(StandInScreenReader, PagesButtonsEncodersAndDialogsReachTheAgentInFlushOrder)
{
    connectScreenReader();

    // A page change through the controls: the play-assist page's display
    // buttons, then its encoders and their paging.
    std::size_t seen = lines().size();
    press(play_assist_button);
    // The page's flush ends with the last encoder's description.
    auto events = eventsAfter(seen, [](const auto& fresh) { return find(fresh, "set_control_data 6 30") < fresh.size(); });
    EXPECT_LT(find(events, "set_control_data 4 15 0 0 0 Scale disabled"), find(events, "set_control_data 4 22 0 0 0 1/32"));
    EXPECT_LT(find(events, "set_control_data 4 22"), find(events, "set_control_data 6 31 0 0 0 Note Repeat"));
    EXPECT_LT(find(events, "set_control_data 6 38 0 0 0 100 %"), events.size());
    // The paging reads "First Page" as on the MIDI page before: nothing new to send.
    EXPECT_EQ(find(events, "set_control_data 3 11"), events.size());

    // A display button becomes checked, the one checked before not: their
    // states alone, then the rate encoder that follows them.
    seen += events.size();
    press(display_button_6);
    events = eventsAfter(seen, [](const auto& fresh) { return find(fresh, "set_control_data 6 25") < fresh.size(); });
    EXPECT_THAT(std::vector(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, events.size()))),
                ElementsAre("set_control_state 4 19 0 OFF", "set_control_state 4 20 0 ON", "trigger_speech 4 20"))
        << ::testing::PrintToString(events);
    EXPECT_EQ(find(events, "set_control_data 4"), events.size());
    EXPECT_LT(find(events, "set_control_data 6 33 0 0 0 1/16"), events.size());

    // An encoder turn: the rate's button text, then only that encoder's value
    // and description. The rate moves on from the chosen shortcut's 1/16.
    seen += events.size();
    // A hand on the encoder touches it first.
    constexpr std::uint8_t third_touched = 1U << 2U;
    encoders({}, third_touched);
    encoders({0, 0, 100, 0, 0, 0, 0, 0}, third_touched);
    events = eventsAfter(seen, [](const auto& fresh) { return find(fresh, "set_control_data 6 25") < fresh.size(); });
    EXPECT_LT(find(events, "set_control_data 4 20 0 0 0 1/32 D"), find(events, "set_control_data 6 33 0 0 0 1/32 D"))
        << ::testing::PrintToString(events);
    EXPECT_LT(find(events, "set_control_data 6 25 0 0 0 RHYTHM, Rate, 1/32 D"), events.size());
    EXPECT_EQ(find(events, "set_control_data 6 31"), events.size());
    EXPECT_EQ(find(events, "set_control_data 6 35"), events.size());

    // A dialog: its buttons, the encoders emptied, the paging, then its
    // text, spoken.
    seen += events.size();
    ASSERT_TRUE(agent->send(
        array({2, "global_notification",
               array({map({{"blocking_state", "focus_unreleasable"},
                           {"notification", map({{"level", "update"}, {"title", "New sounds are ready"}})}})})})
            .encoded()));
    ASSERT_TRUE(testing::process_events_until([&] { return page() == notification_page; }));
    events = eventsAfter(seen, [](const auto& fresh) { return find(fresh, "trigger_speech 5 52") < fresh.size(); });
    const std::size_t text = find(events, "set_control_data 5 52 0 0 0 update: New sounds are ready");
    EXPECT_LT(find(events, "set_control_data 4 22 0 0 0 Skip"), find(events, "set_control_state 6 31 0 INACTIVE"));
    EXPECT_LT(find(events, "set_control_state 6 31 0 INACTIVE"), find(events, "set_control_data 3 11 0 0 0 Previous Page"));
    EXPECT_LT(find(events, "set_control_data 3 11"), text);
    ASSERT_LT(text, events.size());
    EXPECT_THAT(events[text], ::testing::EndsWith("Press screen button 8 to Skip"));
    EXPECT_EQ(events.back(), "trigger_speech 5 52");
}

TEST_F(StandInScreenReader, TapsOnTheTempoPageAreSpokenPacedToTheTempo)
{
    connectScreenReader();
    press_shifted(metro_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == tempo_page; }));
    std::this_thread::sleep_for(600ms);

    // Four taps 0.3 s apart, about 200 beats a minute: one announcement
    // every six taps, so none while tapping; the pause after the last
    // speaks the tempo once. Spoken at every tap, it would be four.
    const std::size_t seen = lines().size();
    for (int tap = 0; tap < 4; ++tap) {
        hold({shift_button});
        hold({shift_button, metro_button});
        hold({shift_button});
        std::this_thread::sleep_for(300ms);
    }
    hold({});
    // The Tempo button is control 4 of the Shift layer.
    constexpr std::string_view tempo_spoken = "trigger_speech 1 4";
    const auto events = eventsAfter(seen, [&](const auto& fresh) { return find(fresh, tempo_spoken) < fresh.size(); });
    ASSERT_LT(find(events, tempo_spoken), events.size()) << ::testing::PrintToString(events);
    EXPECT_LT(find(events, "set_control_data 1 4 1 0 0 "), find(events, tempo_spoken));
    std::this_thread::sleep_for(1s);
    const auto after = eventsAfter(seen, [](const auto& /*fresh*/) { return true; });
    EXPECT_EQ(std::ranges::count(after, std::string(tempo_spoken)), 1) << ::testing::PrintToString(after);
}

TEST_F(StandInScreenReader, TheApplicationEndsWithTheScreensJobsStillWaitingOnTheEventThread)
{
    connectScreenReader();
    // The Event thread is busy while a flush posts its jobs behind it.
    std::atomic_bool busy = true;
    application->dispatchOnEventThread([&busy] {
        while (busy) {
            std::this_thread::sleep_for(1ms);
        }
    });
    ButtonViewModel* row = application->displayRenderer().deviceDisplayModel().globalViewState()->buttonViewModel();
    row->setButtonText(0, QStringLiteral("Waiting"));
    row->setButtonVisible(0, true);
    const auto deadline = std::chrono::steady_clock::now() + 100ms;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
    }
    busy = false;
    application.reset();
}

}  // namespace
}  // namespace vq::odr::renderer
