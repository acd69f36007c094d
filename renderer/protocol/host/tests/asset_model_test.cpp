/*
 * Tests the host's bookkeeping of the device's asset space, and the folder of files from which the
 * host reads assets. The model tests register byte blocks against a space of 100 bytes and compare
 * the exact calls an observer receives, so the sizes are chosen to force or avoid evictions. An
 * asset is in use while a handle to it lives and becomes idle when the last one goes; idle assets
 * stay stored until room is needed. The cache tests each work in a temporary directory of their
 * own.
 */
#include "base/testing/log_capture.hpp"
#include "board/files/file_helpers.hpp"
#include "protocol/host/asset_cache.hpp"
#include "protocol/host/asset_device_model.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vq::odr::protocol::host_models {
namespace {

// Equal size and fill give equal bytes and so the same checksum; tests vary the fill to get
// distinct assets.
std::vector<std::byte> bytes_of(std::size_t size, char fill)
{
    return std::vector<std::byte>(size, static_cast<std::byte>(fill));
}

asset_checksum checksum_of(const std::vector<std::byte>& data)
{
    // The copy below takes as many bytes as the checksum holds, so the digest must be at least
    // that long.
    const auto digest = stm32mp1::sha256(data.data(), data.size());
    asset_checksum checksum{};
    std::memcpy(checksum.data(), digest.data(), checksum.size());
    return checksum;
}

// The observer's calls as "add <id> <size>", "remove <id>", "reset".
class recording_observer final : public asset_device_model_observer {
public:
    std::vector<std::string> calls;

    void asset_added(const asset_entry& entry, std::span<const std::byte> data) override
    {
        calls.push_back("add " + std::to_string(entry.id) + " " + std::to_string(data.size()));
    }
    void asset_removed(const asset_entry& entry) override { calls.push_back("remove " + std::to_string(entry.id)); }
    void assets_reset() override { calls.emplace_back("reset"); }
};

struct asset_model : ::testing::Test {
    asset_model()
    {
        model.set_observer(observer);
        // Every test starts with 100 free bytes; passing false keeps the reset from being reported
        // to the observer.
        model.reset(100, false);
    }

    asset_handle add(const std::vector<std::byte>& data) { return model.register_asset(data, checksum_of(data)); }

    // Declared before the model, so it exists when the constructor body hands it over and is
    // destroyed after the model.
    std::shared_ptr<recording_observer> observer = std::make_shared<recording_observer>();
    asset_device_model model;
};

TEST_F(asset_model, same_bytes_twice_are_stored_once_and_kept_while_idle)
{
    const auto data = bytes_of(10, 'a');
    auto first = add(data);
    auto second = add(data);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"add 0 10"}));
    EXPECT_EQ(model.free_space(), 90u);

    // Both handles must go before the asset counts as idle. It is not removed, so the same bytes
    // get id 0 again without a second "add".
    first.reset();
    second.reset();
    EXPECT_EQ(model.idle_assets(), 1u);
    const auto again = add(data);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id(), 0u);
    EXPECT_EQ(observer->calls.size(), 1u);
}

TEST_F(asset_model, the_oldest_idle_asset_is_evicted_first)
{
    add(bytes_of(30, 'a'));  // idle at once
    add(bytes_of(30, 'b'));
    // This handle is held, which protects id 2 from the eviction below.
    const auto kept = add(bytes_of(30, 'c'));
    // 90 bytes are taken and 10 free. Evicting id 0 frees 40, still short of 50; evicting id 1 as
    // well frees 70, and 20 remain after the add.
    const auto added = add(bytes_of(50, 'd'));
    ASSERT_TRUE(added);
    EXPECT_EQ(observer->calls,
              (std::vector<std::string>{"add 0 30", "add 1 30", "add 2 30", "remove 0", "remove 1", "add 3 50"}));
    EXPECT_EQ(model.free_space(), 20u);
}

TEST_F(asset_model, a_wrong_checksum_gives_an_empty_handle_and_sends_nothing)
{
    const auto data = bytes_of(10, 'a');
    EXPECT_FALSE(model.register_asset(data, checksum_of(bytes_of(10, 'b'))));
    EXPECT_TRUE(observer->calls.empty());
    EXPECT_EQ(model.free_space(), 100u);
}

TEST_F(asset_model, an_asset_larger_than_the_whole_space_evicts_nothing)
{
    add(bytes_of(60, 'a'));
    testing::log_capture log;
    // 101 bytes would not fit even in an empty space of 100, so the idle asset is spared.
    EXPECT_FALSE(add(bytes_of(101, 'b')));
    EXPECT_TRUE(log.contains("asset_device_model: cannot register asset - no space on device ("));
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"add 0 60"}));
    EXPECT_EQ(model.idle_assets(), 1u);
}

TEST_F(asset_model, no_room_beside_assets_in_use_fails_after_evicting_the_idle_ones)
{
    const auto held = add(bytes_of(60, 'a'));
    add(bytes_of(20, 'b'));
    testing::log_capture log;
    // With 60 held, 20 idle and 20 free, eviction can free only 40 bytes. The request for 50 still
    // fails, but the idle asset is already gone by then.
    EXPECT_FALSE(add(bytes_of(50, 'c')));
    EXPECT_TRUE(log.contains("no space on device"));
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"add 0 60", "add 1 20", "remove 1"}));
}

TEST_F(asset_model, device_assets_are_idle_in_the_order_reported_and_reused)
{
    const auto known = bytes_of(20, 'k');
    const std::vector<pmx::handshake_asset> reported{{.size = 30, .checksum = checksum_of(bytes_of(30, 'x'))},
                                                     {.size = 20, .checksum = checksum_of(known)}};
    // The listed assets take 30 + 20 bytes and get the ids 0 and 1 by place. The device has them
    // already, so the observer hears nothing.
    model.record_device_assets(reported);
    EXPECT_EQ(model.free_space(), 50u);
    const auto reused = add(known);
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->id(), 1u);
    EXPECT_TRUE(observer->calls.empty());

    // 60 bytes do not fit in the 50 free. Id 0 is idle and goes; id 1 is in use through the handle
    // above and stays.
    add(bytes_of(60, 'n'));
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"remove 0", "add 2 60"}));
}

TEST_F(asset_model, reset_forgets_everything_and_notifies_on_request)
{
    auto held = add(bytes_of(10, 'a'));
    model.reset(200, true);
    EXPECT_EQ(model.free_space(), 200u);
    EXPECT_EQ(model.assets_in_use(), 0u);
    held.reset();  // a handle from before the reset changes nothing
    EXPECT_EQ(model.idle_assets(), 0u);
    EXPECT_EQ(observer->calls.back(), "reset");
    // The bytes were stored before the reset, yet they are registered anew and take the next id
    // instead of 0.
    const auto again = add(bytes_of(10, 'a'));
    EXPECT_EQ(again->id(), 1u);  // ids are never given twice
}

// The device numbers what it holds by its place in the handshake's list:
// after a removal in the middle the host must agree.
TEST_F(asset_model, a_new_handshake_numbers_the_listed_assets_by_place_and_old_handles_leave_them_alone)
{
    const auto a = bytes_of(10, 'a');
    const auto c = bytes_of(10, 'c');
    auto held = add(a);
    add(bytes_of(10, 'b'));
    add(c);
    // Ids 0 to 2 are now used up. Clearing the calls leaves only what follows the new handshake to
    // be checked.
    observer->calls.clear();

    model.reset(100, false);
    model.record_device_assets(std::vector<pmx::handshake_asset>{{.size = 10, .checksum = checksum_of(a)},
                                                                 {.size = 10, .checksum = checksum_of(c)}});
    // Taken in the reverse of the listed order, to show that ids follow the place in the list: c
    // had id 2 before the reset and has 1 now.
    const auto c_again = add(c);
    const auto a_again = add(a);
    ASSERT_TRUE(a_again && c_again);
    EXPECT_EQ(a_again->id(), 0u);
    EXPECT_EQ(c_again->id(), 1u);
    EXPECT_EQ(add(bytes_of(10, 'd'))->id(), 3u);  // past both numberings
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"add 3 10"}));

    // The handle from before the reset had the id 0 too.
    held.reset();
    // The two new handles still count. Had the old one been matched by its id, a would have turned
    // idle here.
    EXPECT_EQ(model.assets_in_use(), 2u);
    EXPECT_EQ(add(a), a_again);
}

struct asset_cache_test : ::testing::Test {
    asset_cache_test()
    {
        // A folder left under the same name by an earlier process would add files the test does
        // not expect.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    ~asset_cache_test() override { std::filesystem::remove_all(directory); }

    // Process id and test name keep tests that run at the same time out of each other's folders.
    std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                      ("asset_cache_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(asset_cache_test, reads_files_named_by_their_checksum)
{
    const auto data = bytes_of(5, 'p');
    {
        asset_cache writer(directory);
        ASSERT_TRUE(writer.add_asset(data));
    }
    // This instance shares nothing with the writer but the directory, so a successful read proves
    // that the file name alone identifies the asset.
    asset_cache cache(directory);  // found again by its name
    std::vector<std::byte> read;
    int calls = 0;
    cache.read_asset(checksum_of(data), [&](std::span<const std::byte> bytes) {
        read.assign(bytes.begin(), bytes.end());
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(read, data);
    EXPECT_TRUE(std::filesystem::exists(directory / stm32mp1::to_hex_string(stm32mp1::sha256(data.data(), 5)).c_str()));
}

TEST_F(asset_cache_test, unknown_and_unreadable_assets_are_logged_and_never_read)
{
    const auto data = bytes_of(5, 'p');
    asset_cache cache(directory);
    const auto checksum = cache.add_asset(data);
    ASSERT_TRUE(checksum);
    testing::log_capture log;
    int calls = 0;
    const auto count = [&](std::span<const std::byte>) { ++calls; };
    cache.read_asset(checksum_of(bytes_of(5, 'q')), count);
    EXPECT_TRUE(log.contains("asset_cache::read_asset: cannot make asset for "));
    // The cache still knows the checksum once its file is gone, so the second read fails at a
    // later point than the first and logs a different message.
    std::filesystem::remove_all(directory);
    cache.read_asset(*checksum, count);
    EXPECT_TRUE(log.contains("asset_cache::read_asset: cannot read file from cache: "));
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vq::odr::protocol::host_models
