/*
 * Tests DeviceSettings against files in the registry folder: what its models hold after
 * construction, and how changes get back to disk. One fixture covers loading and the calibration
 * store, which needs no waiting; the other builds on saver_test, makes its changes on the event
 * thread and then waits for file replacements or destroys the holder. Both start from an empty set
 * of registry files, and a second holder built later shows that a change was really stored.
 */
#include "settings/device_settings.hpp"
#include "settings/play_assist_files.hpp"
#include "settings/tests/saver_fixture.hpp"
#include "settings/tests/settings_file_fixture.hpp"

#include "models/testing/written.hpp"
#include "vqcore/board_root.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace vq::odr::renderer;
using namespace vq::odr::renderer::testing;
using vq::odr::pmx::settings::make_default_settings_model_data;
using entries = std::vector<pedal_calibration_entry>;

// For tests that need no event processing: files are read while the holder is built, and a pedal
// calibration is on disk when setPedalCalibration returns.
class DeviceSettingsFiles : public ::testing::Test {
protected:
    void SetUp() override { remove_registry_files(); }

    static std::unique_ptr<DeviceSettings> make()
    {
        return std::make_unique<DeviceSettings>(std::make_unique<factory_device_settings>());
    }
};

TEST_F(DeviceSettingsFiles, WithoutFilesTheModelsHoldTheDefaultsAndNoFileIsCreated)
{
    const auto settings = make();

    EXPECT_EQ(settings->settings_model()->get_data(), make_default_settings_model_data());
    // Four value-initialised entries, one for each pedal input the holder knows, even though no
    // file named them.
    EXPECT_EQ(settings->pedal_calibration_model()->entries(), entries(4));
    EXPECT_EQ(settings->fluxplay_engine_model()->data().midi_configuration.input_note_group, 4);
    EXPECT_EQ(settings->global_play_assist_model()->data().preferred_focus, vq::odr::models::play_assist_focus::external);
    // Repeated calls must hand out the same model, or a change made through one pointer would be
    // missing from the other.
    EXPECT_EQ(settings->settings_model(), settings->settings_model());
    // The folder may exist as long as it is empty. The existence test comes first because is_empty
    // throws on a missing path.
    EXPECT_FALSE(std::filesystem::exists(vq::os::board_path("/vq/registry")) &&
                 !std::filesystem::is_empty(vq::os::board_path("/vq/registry")));
}

TEST_F(DeviceSettingsFiles, StoredFilesAreLoadedAndLeftAsTheyWere)
{
    auto stored = make_default_settings_model_data();
    // Each stored file differs from the defaults in some value, so a holder that skipped a file
    // would fail the comparisons below.
    stored.usb_midi_2_enabled = true;
    const bytes user = map_of(settings_entries(stored)).encoded();
    const bytes pedals = vq::odr::models::testing::written(
        [](auto& packer) { pack_pedal_calibrations(packer, entries{{1, 2}, {3, 4}, {5, 6}, {7, 8}}); });
    vq::odr::models::fluxplay_engine_model_data engines;
    engines.scale_model.enabled = true;
    const bytes playAssist = vq::odr::models::testing::written([&](auto& packer) { pack_play_assist_data(packer, engines); });
    const bytes focus = vq::odr::models::testing::written(
        [](auto& packer) { pack_global_play_assist_focus(packer, vq::odr::models::play_assist_focus::onboard); });
    write_registry_file("UserData.msgpack", user);
    write_registry_file("PedalCalibration.msgpack", pedals);
    write_registry_file("PlayAssistData.msgpack", playAssist);
    write_registry_file("GlobalPlayAssistModelData.msgpack", focus);

    const auto settings = make();

    EXPECT_EQ(settings->settings_model()->get_data(), stored);
    EXPECT_EQ(settings->pedal_calibration_model()->entries(), (entries{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    // Set only after the data was packed: the loaded model must show group 4, whatever group the
    // packed data held.
    engines.midi_configuration.input_note_group = 4;
    EXPECT_EQ(settings->fluxplay_engine_model()->data(), engines);
    EXPECT_EQ(settings->global_play_assist_model()->data().preferred_focus, vq::odr::models::play_assist_focus::onboard);
    // The global model refers to the very engine model that the holder hands out, not to a second
    // one with equal data.
    EXPECT_EQ(settings->global_play_assist_model()->fluxplay_engine_model(), settings->fluxplay_engine_model());
    // The bytes are compared while the holder is still alive: loading a file must not by itself
    // cause it to be rewritten.
    EXPECT_EQ(read_registry_file("UserData.msgpack"), user);
    EXPECT_EQ(read_registry_file("PedalCalibration.msgpack"), pedals);
    EXPECT_EQ(read_registry_file("PlayAssistData.msgpack"), playAssist);
    EXPECT_EQ(read_registry_file("GlobalPlayAssistModelData.msgpack"), focus);
}

TEST_F(DeviceSettingsFiles, APedalCalibrationRewritesAllEntriesAtOnceAndAnUnknownSymbolNothing)
{
    const auto settings = make();

    // This symbol belongs to the fourth entry, index 3. The three others keep their defaults but
    // are still written, as the file holds the full list.
    settings->setPedalCalibration(vq::symbol("PedalAssign2"), 12, 4000);
    const entries expected{{}, {}, {}, {12, 4000}};
    EXPECT_EQ(settings->pedal_calibration_model()->entries(), expected);
    EXPECT_EQ(read_registry_file("PedalCalibration.msgpack"),
              vq::odr::models::testing::written([&](auto& packer) { pack_pedal_calibrations(packer, expected); }));

    settings->setPedalCalibration(vq::symbol("PedalUnknown"), 1, 2);
    EXPECT_EQ(settings->pedal_calibration_model()->entries(), expected);
    // A fresh holder reads the file again, which shows that the unknown symbol left the disk
    // unchanged as well as the model.
    EXPECT_EQ(make()->pedal_calibration_model()->entries(), expected);
}

class DeviceSettingsSaving : public saver_test {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the files are cleared, so that each test counts
        // replacements from an empty registry.
        saver_test::SetUp();
        remove_registry_files();
    }

    static std::unique_ptr<DeviceSettings> make()
    {
        return std::make_unique<DeviceSettings>(std::make_unique<factory_device_settings>());
    }
};

TEST_F(DeviceSettingsSaving, ChangesReachTheFilesAndTheNextHolderLoadsThem)
{
    auto settings = make();
    on_event_thread([&] {
        // 0.25 has an exact binary form, so the value read back can be compared with == and no
        // tolerance.
        settings->settings_model()->data().led_brightness = 0.25F;
        settings->settings_model()->notify_brightness_changed();
        settings->fluxplay_engine_model()->data().scale_model.enabled = true;
        settings->fluxplay_engine_model()->notify_scale_changed();
    });
    // Both waits are assertions that end the test, since loading before the files are replaced
    // would only show the defaults.
    ASSERT_TRUE(process_events_until_replaced("UserData.msgpack"));
    ASSERT_TRUE(process_events_until_replaced("PlayAssistData.msgpack"));

    // The new holder is built before the assignment destroys the old one. It therefore loads what
    // the timed store wrote, not something written during destruction.
    settings = make();
    EXPECT_EQ(settings->settings_model()->get_data().led_brightness, 0.25F);
    EXPECT_TRUE(settings->fluxplay_engine_model()->data().scale_model.enabled);
}

TEST_F(DeviceSettingsSaving, DestroyingTheHolderWritesTheLastChange)
{
    auto settings = make();
    on_event_thread([&] {
        settings->global_play_assist_model()->data().preferred_focus = vq::odr::models::play_assist_focus::onboard;
        settings->global_play_assist_model()->notify_model_changed();
        settings->settings_model()->data().usage_data_tracking_enabled = false;
        settings->settings_model()->notify_usage_data_tracking_changed();
    });
    // Nothing here waits for the timer, so the writes must come from the destruction. An explicit
    // reset is needed because a plain assignment from make() would load the files before the old
    // holder had written them.
    settings.reset();
    // One replacement per file: the waiting change is written once, not once by a timed store and
    // again at the end.
    EXPECT_EQ(replacements("UserData.msgpack"), 1U);
    EXPECT_EQ(replacements("GlobalPlayAssistModelData.msgpack"), 1U);

    settings = make();
    EXPECT_FALSE(settings->settings_model()->get_data().usage_data_tracking_enabled);
    EXPECT_EQ(settings->global_play_assist_model()->data().preferred_focus, vq::odr::models::play_assist_focus::onboard);
}

}  // namespace
