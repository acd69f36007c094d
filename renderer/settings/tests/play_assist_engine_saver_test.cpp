/*
 * Sends model notifications to the saver and checks which files are replaced, how often, in what
 * order and with what content. Notifications are given on the event thread, and the tests then
 * process events until the delayed store has run, or destroy the saver to force it. Changes within
 * the same second share one posted call and one store, in which the engine file comes before the
 * focus file.
 */
#include "settings/play_assist_engine_saver.hpp"

#include "models/testing/written.hpp"
#include "settings/play_assist_files.hpp"
#include "settings/tests/saver_fixture.hpp"
#include "settings/tests/settings_file_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace vq::odr::renderer::testing;
using models::fluxplay_engine_model_data;
using models::global_play_assist_data;
using models::play_assist_focus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view engine_file = "PlayAssistData.msgpack";
constexpr std::string_view focus_file = "GlobalPlayAssistModelData.msgpack";

// The expected bytes come from the same packers the settings files use, so these tests judge when
// and what is saved, not the format.
bytes file_of(const fluxplay_engine_model_data& data)
{
    return models::testing::written([&](auto& packer) { pack_play_assist_data(packer, data); });
}

bytes file_of(play_assist_focus preferred)
{
    return models::testing::written([&](auto& packer) { pack_global_play_assist_focus(packer, preferred); });
}

fluxplay_engine_model_data with_scale(bool enabled)
{
    fluxplay_engine_model_data data;
    data.scale_model.enabled = enabled;
    return data;
}

global_play_assist_data preferring(play_assist_focus preferred)
{
    global_play_assist_data data;
    data.preferred_focus = preferred;
    return data;
}

class PlayAssistEngineSaver : public saver_test {
protected:
    void SetUp() override
    {
        saver_test::SetUp();
        remove_registry_files();
        saver = std::make_shared<play_assist_engine_saver>();
        // Gives the saver default engine data as the state already on disk; nothing is said about
        // a focus.
        saver->remember_loaded(fluxplay_engine_model_data{});
    }
    void TearDown() override
    {
        // Destroying the saver may still write files, so it goes before the base fixture is taken
        // down. After a test that has already reset it, this does nothing.
        saver.reset();
        saver_test::TearDown();
    }

    // Both observer interfaces have a model_changed, so the tests call through a reference to one
    // base to say which they mean.
    models::fluxplay_engine_model::observer& engine() { return *saver; }
    models::global_play_assist_model::observer& global() { return *saver; }

    std::shared_ptr<play_assist_engine_saver> saver;
};

TEST_F(PlayAssistEngineSaver, AnEngineAndAFocusChangeInOneSecondWriteTheEngineFileFirst)
{
    on_event_thread([&] {
        engine().model_changed(with_scale(true));
        global().model_changed(preferring(play_assist_focus::onboard));
        // The later engine data replaces the earlier, so the file must hold the scale switched
        // off.
        engine().model_changed(with_scale(false));
    });
    QCoreApplication::processEvents();
    // Three notifications, one posted call: the later ones join the store that is already waiting.
    EXPECT_EQ(posted_calls(), 1);

    ASSERT_TRUE(process_events_until_replaced(focus_file));
    EXPECT_THAT(replaced_files(), ElementsAre(engine_file, focus_file));
    EXPECT_EQ(read_registry_file(engine_file), file_of(with_scale(false)));
    EXPECT_EQ(read_registry_file(focus_file), file_of(play_assist_focus::onboard));
    EXPECT_THAT(problems(), IsEmpty());
}

TEST_F(PlayAssistEngineSaver, ARepeatedPreferredFocusIsWrittenOnce)
{
    on_event_thread([&] { global().model_changed(preferring(play_assist_focus::external)); });
    ASSERT_TRUE(process_events_until_replaced(focus_file));
    on_event_thread([&] { global().model_changed(preferring(play_assist_focus::external)); });
    // Well over the one-second delay, leaving room for a coarse timer, so a second store would
    // have shown up by now.
    process_events_for(2500ms);
    EXPECT_EQ(replacements(focus_file), 1U);
    // The repeated focus is dropped at the notification and doesn't even start the timer again.
    EXPECT_EQ(posted_calls(), 1);
}

TEST_F(PlayAssistEngineSaver, PartNotificationsAreWrittenButATempoAloneIsNot)
{
    auto tempo = fluxplay_engine_model_data{};
    tempo.midi_configuration.tempo = 90.0F;
    on_event_thread([&] { engine().midi_configuration_changed(tempo); });
    process_events_for(2500ms);
    EXPECT_EQ(replacements(engine_file), 0U);

    // Each step copies the previous data and alters one more field, so each notification differs
    // from the last in that field alone.
    auto clock = tempo;
    clock.midi_configuration.send_midi_clock = true;
    on_event_thread([&] { engine().midi_configuration_changed(clock); });
    ASSERT_TRUE(process_events_until_replaced(engine_file));
    EXPECT_EQ(read_registry_file(engine_file), file_of(clock));

    auto arpeggiator = clock;
    arpeggiator.arpeggiator_model.hold = true;
    on_event_thread([&] { engine().arpeggiator_changed(arpeggiator); });
    // The count is 2 because the clock change has already replaced this file once.
    ASSERT_TRUE(process_events_until_replaced(engine_file, 2));
    EXPECT_EQ(read_registry_file(engine_file), file_of(arpeggiator));
}

TEST_F(PlayAssistEngineSaver, DestroyingTheSaverWritesWhatIsWaiting)
{
    on_event_thread([&] {
        engine().scale_changed(with_scale(true));
        global().model_changed(preferring(play_assist_focus::onboard));
    });
    // The test doesn't wait for the timer, so both files must be written by the destruction, in
    // the same order as in a timed store.
    saver.reset();
    EXPECT_THAT(replaced_files(), ElementsAre(engine_file, focus_file));
    EXPECT_EQ(read_registry_file(engine_file), file_of(with_scale(true)));
    EXPECT_EQ(read_registry_file(focus_file), file_of(play_assist_focus::onboard));
}

}  // namespace
}  // namespace vq::odr::renderer
