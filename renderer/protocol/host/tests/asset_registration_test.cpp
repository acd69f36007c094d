/*
 * Runs a real host endpoint against a recording device in one thread and checks how picture
 * checksums in the host's models turn into device ids. Messages from the host reach the device
 * within the sending call, while the device's answers wait in the manual executor until it is run.
 * Each test puts pictures in the host's store, names them in the models and then gives the
 * instance the focus, which sends the records. The recorded commands and the host's counts of used
 * and idle assets show the outcome.
 */
#include "base/testing/log_capture.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/device/device.hpp"
#include "protocol/host/asset_cache.hpp"
#include "protocol/host/host.hpp"
#include "protocol/host/testing/framed_pipe.hpp"
#include "protocol/host/testing/manual_host_executor.hpp"
#include "protocol/host/testing/recording_device_handler.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Pictures that the host's models name by checksum, mirrored onto a device
// endpoint: stored on the device before a record names them, named by the
// device's ids, and taken into use again under the device's numbering after
// a handshake reply.
namespace vq::odr::protocol::pmx {
namespace {

using host_models::asset_checksum;
using host_models::file_asset;
using models::testing::array;
using models::testing::bin;
using models::testing::map;
using ::testing::ElementsAre;

const client_odr_client_name synth{vq::symbol("Synth")};
// The id the device receives for a checksum that the host's store cannot resolve. An item without
// a picture arrives as nullopt instead.
constexpr std::uint64_t no_asset = 0xFFFFFFFFFFFFFFFF;

// The 24 bytes must agree with the size that reply_listing states for each asset.
std::vector<std::byte> picture(char fill)
{
    return std::vector<std::byte>(24, static_cast<std::byte>(fill));
}

models::sound_item<file_asset> sound(const char* name, std::optional<file_asset> image = std::nullopt)
{
    models::sound_item<file_asset> item;
    item.name = name;
    item.asset_image = std::move(image);
    return item;
}

class asset_registration : public ::testing::Test {
protected:
    asset_registration()
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The endpoint shares this store, so pictures that a test adds after construction are
        // found too.
        store = std::make_shared<asset_cache>(folder);
        endpoint = std::make_unique<host>(executor, nullptr,
                                          host_options{.agent_version = "agent 7",
                                                       .registry = nullptr,
                                                       .flags = {.disable_heartbeat_validation = true},
                                                       .asset_store = store});
        endpoint->set_message_sender(std::make_unique<testing::framed_pipe>(testing::framed_pipe::direct_to(device)));
        // Answers are queued instead of delivered at once, so the host handles them from the
        // executor and not inside its own sending call. The job owns the message, which therefore
        // outlives this callback.
        device.set_message_sender(std::make_unique<testing::framed_pipe>([this](testing::framed_pipe::message m) {
            executor.post([this, m = std::move(m)] { endpoint->on_message(m.data(), m.size()); });
        }));
        endpoint->send_handshake();
        // Runs the queued handshake reply, so every test body starts with the handshake done.
        executor.run_pending();
    }
    ~asset_registration() override { std::filesystem::remove_all(folder); }

    // Fills the host's store only. The device gets the picture once a record that names it is due
    // to be sent.
    asset_checksum stored(char fill) { return *store->add_asset(picture(fill)); }
    // The records go out on focus, so a test fills the models before this call or notifies the
    // observers afterwards.
    void focus_synth()
    {
        endpoint->add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, models);
        endpoint->focus(synth);
    }
    // A reply as the device sends it after a reconnection, listing these two.
    void reply_listing(const asset_checksum& first, const asset_checksum& second)
    {
        // The checksum travels as 32 raw bytes, not as hex text.
        const auto listed = [](const asset_checksum& checksum) {
            return map({{"size", 24}, {"checksum", bin(std::string(reinterpret_cast<const char*>(checksum.data()), 32))}});
        };
        const auto message = array({2, "handshake_reply",
                                    array({map({{"device_protocol_version", "2.4.0"},
                                                {"total_asset_space", 1000},
                                                {"assets", array({listed(first), listed(second)})},
                                                {"os_version", "os"},
                                                {"firmware_version", "fw"},
                                                {"renderer_version", "tarn"},
                                                {"hw_model", "K61"}})})})
                                 .encoded();
        // Goes straight to the host, past the device object, whose own state does not change.
        endpoint->on_message(reinterpret_cast<const std::byte*>(message.data()), message.size());
        executor.run_pending();
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("asset_registration_" + std::to_string(::getpid()) + "_" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<asset_cache> store;
    // The endpoint and the device's sender both use the executor, so it is declared before them
    // and destroyed after them.
    testing::manual_host_executor executor;
    testing::recording_device_handler<pmx::device> device;
    std::unique_ptr<host> endpoint;
    host_model_observers::instance_models models;
};

TEST_F(asset_registration, pictures_are_stored_on_the_device_before_the_records_that_name_them)
{
    const asset_checksum thumbnail = stored('t');
    const asset_checksum cover = stored('c');
    const asset_checksum banner = stored('b');
    asset_checksum unknown{};
    // Stands for a picture that was never put in the store.
    unknown.fill(std::byte{0x5a});
    auto& browser = models.browser->data();
    // The first product names its picture by checksum and needs a lookup and a transfer; the
    // second carries a device id, which passes through unchanged.
    browser.filters.products.items = {{"Keys", file_asset{.checksum = thumbnail}, std::nullopt},
                                      {"Old", file_asset{.id = 7}, std::nullopt}};
    browser.sounds.items = {sound("Warm", file_asset{.checksum = cover}), sound("Lost", file_asset{.checksum = unknown}),
                            sound("Plain")};
    models.parameter_page->data().plugin_data.background = file_asset{.checksum = banner};
    // Written in full because plain testing means the pmx::testing namespace here.
    vq::testing::log_capture log;
    focus_synth();

    // The thumbnail and the cover get ids 0 and 1 just before the browser record, and the banner
    // gets id 2 just before the plug-in data. The records sent ahead of them name no pictures.
    EXPECT_THAT(device.commands, ElementsAre("client_instance_add Synth", "client_focus_acquire Synth",
                                             "client_instance_fluxplay_set_data",
                                             "client_instance_plugin_chain_model_set",
                                             "client_instance_mixer_set_track_data", "assets_add 0", "assets_add 1",
                                             "client_instance_browser_set_data_model",
                                             "client_instance_browser_set_settings", "assets_add 2",
                                             "client_instance_parameter_page_model_set_plugin_data",
                                             "client_instance_parameter_page_model_set_host_owned_viewstate"));
    ASSERT_TRUE(device.browser && device.plugin_data);
    const auto& products = device.browser->filters.products.items;
    EXPECT_EQ(products[0].thumbnail_image, device_asset_id(0));
    EXPECT_EQ(products[1].thumbnail_image, device_asset_id(7));  // named by the device's id already
    const auto& sounds = device.browser->sounds.items;
    EXPECT_EQ(sounds[0].asset_image, device_asset_id(1));
    EXPECT_EQ(sounds[1].asset_image, device_asset_id(no_asset));  // not in the host's store
    EXPECT_TRUE(log.contains("asset_cache::read_asset: cannot make asset for "));
    EXPECT_EQ(sounds[2].asset_image, std::nullopt);
    EXPECT_EQ(device.plugin_data->background, device_asset_id(2));
    // Thumbnail, cover and banner. Neither the ready-made id 7 nor the unknown checksum takes up
    // an asset.
    EXPECT_EQ(endpoint->assets().assets_in_use(), 3u);

    // A new preset list keeps only its own pictures on the device.
    device.commands.clear();
    // The cover is in the old list and the new one, so it is not sent again and the count stays at
    // three.
    browser.sounds.items = {sound("Warm", file_asset{.checksum = cover})};
    models.browser->notify_sounds_changed();
    EXPECT_THAT(device.commands, ElementsAre("client_instance_browser_set_sounds"));
    EXPECT_EQ(endpoint->assets().assets_in_use(), 3u);
    browser.sounds.items.clear();
    models.browser->notify_sounds_changed();
    // With the cover no longer named, thumbnail and banner remain in use. The cover turns idle and
    // is not removed from the device.
    EXPECT_EQ(endpoint->assets().assets_in_use(), 2u);
    EXPECT_EQ(endpoint->assets().idle_assets(), 1u);
}

TEST_F(asset_registration, a_reply_takes_the_focused_pictures_into_use_under_the_devices_numbering)
{
    const asset_checksum banner = stored('b');
    // Never named by a model, so the host knows it on the device only through the reply below.
    const asset_checksum other = stored('o');
    models.parameter_page->data().plugin_data.background = file_asset{.checksum = banner};
    focus_synth();
    ASSERT_EQ(device.plugin_data->background, device_asset_id(0));

    // The device lists the banner second now.
    reply_listing(other, banner);
    // The banner is in use again without any notification from the models, because the focused
    // instance names it; the other listed picture is idle.
    EXPECT_EQ(endpoint->assets().assets_in_use(), 1u);
    EXPECT_EQ(endpoint->assets().idle_assets(), 1u);

    device.commands.clear();
    // A change that has nothing to do with the picture makes the whole record go out again. The
    // banner is now named by its place in the reply, 1 instead of 0, and no "assets_add" comes
    // first because the device listed it.
    models.parameter_page->data().plugin_data.name = "Renamed";
    models.parameter_page->notify_plugin_data_changed();
    EXPECT_THAT(device.commands, ElementsAre("client_instance_parameter_page_model_set_plugin_data"));
    EXPECT_EQ(device.plugin_data->background, device_asset_id(1));
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
