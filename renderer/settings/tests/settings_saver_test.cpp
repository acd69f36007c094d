/*
 * Checks when a settings_saver writes the user data file, how often and with which record, using
 * real threads and timers. Changes are handed over on the Event thread, while the writing happens
 * as the GUI thread's loop runs or when the saver is destroyed, so a test has to run that loop
 * before it can expect a timed write. Recorded renames count the attempts, failed ones included,
 * and the file's bytes show which record was written.
 */
#include "settings/settings_saver.hpp"

#include "models/testing/written.hpp"
#include "settings/tests/saver_fixture.hpp"
#include "settings/tests/settings_file_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <thread>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace vq::odr::renderer::testing;
using odr::pmx::settings::make_default_settings_model_data;
using odr::pmx::settings::settings_model_data;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::string_view user_data = "UserData.msgpack";

// The bytes a save of `settings` must leave, made with the same codec, so that files can be
// compared byte for byte.
bytes file_of(const settings_model_data& settings)
{
    return models::testing::written(
        [&](auto& packer) { odr::pmx::settings::pack_settings_model_data(packer, settings); });
}

// The brightness serves as a mark that tells one record from another in the file.
settings_model_data with_brightness(float brightness)
{
    auto settings = make_default_settings_model_data();
    settings.led_brightness = brightness;
    return settings;
}

class SettingsSaver : public saver_test {
protected:
    void SetUp() override
    {
        // The base comes first: it sets up the board and the application and starts the Event
        // thread, which the lines below and the tests rely on.
        saver_test::SetUp();
        remove_registry_files();
        saver = std::make_shared<settings_saver>();
    }
    void TearDown() override
    {
        // Destroying the saver can still write a waiting change, so it goes while the application
        // and the Event thread are there.
        saver.reset();
        saver_test::TearDown();
    }

    void change(const settings_model_data& settings)
    {
        // on_event_thread() waits for the job, so `settings` stays valid and the change has been
        // handed over on return.
        on_event_thread([&] { saver->model_changed(settings); });
    }

    std::shared_ptr<settings_saver> saver;
};

TEST_F(SettingsSaver, ABurstIsWrittenOnceAboutASecondAfterItsFirstChangeWithTheLastRecord)
{
    const auto first = std::chrono::steady_clock::now();
    // The changes come about 100 ms apart, well within the second the saver waits, so they form
    // one burst.
    for (const float brightness : {0.2F, 0.4F, 0.6F}) {
        change(with_brightness(brightness));
        process_events_for(100ms);
    }
    EXPECT_EQ(posted_calls(), 1);  // one timer start for the whole burst
    EXPECT_EQ(replacements(user_data), 0U);

    ASSERT_TRUE(process_events_until_replaced(user_data));
    // The very coarse timer keeps whole seconds only: it may fire up to half
    // a second early.
    EXPECT_GE(std::chrono::steady_clock::now() - first, 500ms);
    EXPECT_EQ(read_registry_file(user_data), file_of(with_brightness(0.6F)));
    // Runs longer than the saver's delay, so a second write for the same burst would be seen.
    process_events_for(1500ms);
    EXPECT_EQ(replacements(user_data), 1U);

    change(with_brightness(0.8F));  // idle again: a new start
    // One pass delivers the queued timer start, and delivery is the moment at which it is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(posted_calls(), 2);
    // The count runs over the whole test, so the second write makes it 2.
    ASSERT_TRUE(process_events_until_replaced(user_data, 2));
    EXPECT_EQ(read_registry_file(user_data), file_of(with_brightness(0.8F)));
}

// The start-up announcement of what was loaded leaves the file alone.
TEST_F(SettingsSaver, TheLoadedRecordIsNotWrittenAgain)
{
    saver->remember_loaded(with_brightness(0.5F));
    change(with_brightness(0.5F));
    process_events_for(1500ms);
    // No timer was even started: the record equals the loaded one and is dropped before anything
    // is posted.
    EXPECT_EQ(posted_calls(), 0);
    EXPECT_EQ(replacements(user_data), 0U);

    change(with_brightness(0.7F));
    ASSERT_TRUE(process_events_until_replaced(user_data));
    EXPECT_EQ(read_registry_file(user_data), file_of(with_brightness(0.7F)));
}

TEST_F(SettingsSaver, AUsbMidi2ChangeWritesAtOnceWithTheWaitingChangeAndTheTimerThenWritesNothing)
{
    change(with_brightness(0.3F));
    // Keeps the brightness of the waiting change, so a single write can hold both changes.
    auto switched = with_brightness(0.3F);
    switched.usb_midi_2_enabled = true;
    on_event_thread([&] { saver->usb_midi_2_changed(switched); });

    // The immediate store runs with the first pass of the GUI loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(replacements(user_data), 1U);
    EXPECT_EQ(read_registry_file(user_data), file_of(switched));

    // The timer of the first change is still due in this time. It finds nothing left to write.
    process_events_for(2500ms);
    EXPECT_EQ(replacements(user_data), 1U);
    EXPECT_THAT(problems(), IsEmpty());
}

TEST_F(SettingsSaver, AnInvalidRecordLeavesTheFileAndEmptiesTheSlot)
{
    change(with_brightness(0.3F));
    ASSERT_TRUE(process_events_until_replaced(user_data));
    const auto before = read_registry_file(user_data);

    auto invalid = with_brightness(0.9F);
    // An active template that is not in the list makes the record invalid. The brightness of 0.9
    // would show in the file if it were written all the same.
    invalid.active_midi_template = "no such template";
    change(invalid);
    process_events_for(2500ms);
    EXPECT_EQ(read_registry_file(user_data), before);
    EXPECT_EQ(replacements(user_data), 1U);
    // Exactly one problem line is allowed, so the invalid record is reported once and not tried
    // again in the 2.5 seconds.
    EXPECT_THAT(problems(), ElementsAre(HasSubstr("warning: settings_saver: the settings are not written")));

    change(with_brightness(0.5F));  // the slot was emptied: a new start
    ASSERT_TRUE(process_events_until_replaced(user_data, 2));
    EXPECT_EQ(read_registry_file(user_data), file_of(with_brightness(0.5F)));
}

TEST_F(SettingsSaver, DestroyingTheSaverWritesWhatIsWaiting)
{
    change(with_brightness(0.7F));
    // The GUI loop has not run since the change, so no timer can have fired and the write comes
    // from the destruction. That needs this pointer to be the last owner.
    saver.reset();
    EXPECT_EQ(read_registry_file(user_data), file_of(with_brightness(0.7F)));
}

TEST_F(SettingsSaver, AFailedWriteIsTriedAgainASecondLater)
{
    // The call that fails is recorded like one that succeeds, so replacements() reaches 2 with the
    // retry.
    board().calls().fail("rename", EIO);
    change(with_brightness(0.4F));
    ASSERT_TRUE(process_events_until_replaced(user_data, 2));  // the failed rename, then the retry
    EXPECT_EQ(read_registry_file(user_data), file_of(with_brightness(0.4F)));
    EXPECT_THAT(problems(), ElementsAre(HasSubstr("error: safe_write_file failed to rename"),
                                         "warning: UserData.msgpack was not written; trying again in a second"));
}

TEST_F(SettingsSaver, RetriesEndAfterThreeFailuresUntilTheNextChange)
{
    board().calls().fail("rename", EIO, 3);
    change(with_brightness(0.4F));
    ASSERT_TRUE(process_events_until_replaced(user_data, 3));
    // Longer than the pause between attempts, so a fourth attempt would be counted below.
    process_events_for(2500ms);
    EXPECT_EQ(replacements(user_data), 3U);
    // SetUp() removed the old files and no rename succeeded, so there is no file at all.
    EXPECT_FALSE(read_registry_file(user_data).has_value());
    EXPECT_TRUE(log.contains("error: UserData.msgpack was not written after 3 attempts; the change waits for the "
                             "next one"));

    // A new change gets a fresh start after the attempts ran out, and its record takes the place
    // of the one that was not written.
    change(with_brightness(0.5F));
    ASSERT_TRUE(process_events_until_replaced(user_data, 4));
    EXPECT_EQ(read_registry_file(user_data), file_of(with_brightness(0.5F)));
}

}  // namespace
}  // namespace vq::odr::renderer
