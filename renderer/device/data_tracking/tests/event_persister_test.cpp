#include "device/data_tracking/event_persister.hpp"
#include "device/data_tracking/testing/test_dispatcher.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "vqcore/board_root.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer::detail {
namespace {

using protocol::data_tracking_event;
using protocol::property_map;
using protocol::property_value;
using testing::test_dispatcher;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using byte_list = std::vector<unsigned>;

class EventPersister : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        folder = os::board_path("/vq/datatracking");
    }

    std::filesystem::path path(const std::string& name) const { return folder / name; }

    void write_file(const std::string& name, const byte_list& bytes) const
    {
        std::filesystem::create_directories(folder);
        std::ofstream file(path(name), std::ios::binary);
        for (const unsigned byte : bytes) {
            file.put(static_cast<char>(byte));
        }
    }
    void write_file(const std::string& name, const std::vector<std::byte>& bytes) const
    {
        std::filesystem::create_directories(folder);
        std::ofstream file(path(name), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    byte_list file_bytes(const std::string& name) const
    {
        std::ifstream file(path(name), std::ios::binary);
        byte_list bytes;
        for (std::istreambuf_iterator<char> it(file), end; it != end; ++it) {
            bytes.push_back(static_cast<unsigned char>(*it));
        }
        return bytes;
    }
    std::vector<std::string> stored() const
    {
        std::vector<std::string> names;
        for (const auto& file : event_persister::list_tmp_files(folder)) {
            names.push_back(file.path.filename().string());
        }
        return names;
    }
    static data_tracking_event named(std::string name) { return {std::move(name), {}, {}}; }
    static std::vector<std::string> names(const std::vector<data_tracking_event>& events)
    {
        std::vector<std::string> result;
        for (const auto& event : events) {
            result.push_back(event.name);
        }
        return result;
    }
    // Every stored event, taken file by file (the files go).
    static std::vector<data_tracking_event> taken(event_persister& store)
    {
        std::vector<data_tracking_event> events;
        store.close_output_stream();
        while (store.hand_over_oldest_file([&](const std::vector<data_tracking_event>& file) {
            events.insert(events.end(), file.begin(), file.end());
            return true;
        })) {
        }
        return events;
    }
    static std::vector<std::byte> encoded(const data_tracking_event& event)
    {
        return event_persister::encode_event(event);
    }

    vq::testing::log_capture log;
    std::filesystem::path folder;
    std::shared_ptr<test_dispatcher> dispatcher = std::make_shared<test_dispatcher>();
};

TEST_F(EventPersister, NewFilesAreNumberedAfterTheStoredOnesAndForeignEntriesAreLeftAlone)
{
    for (const char* name : {"data_tracking_000.tmp", "data_tracking_001.tmp", "data_tracking_004.tmp"}) {
        write_file(name, encoded(named(name)));
    }
    write_file("notes.tmp", encoded(named("notes")));
    write_file("data_tracking_001.bak", encoded(named("bak")));
    write_file("data_tracking_x.tmp", encoded(named("x")));
    std::filesystem::create_directory(path("data_tracking_008.tmp"));
    write_file("elsewhere", encoded(named("elsewhere")));
    std::filesystem::create_symlink(path("elsewhere"), path("data_tracking_009.tmp"));

    event_persister store(folder, dispatcher);
    store.open_output_stream();
    store.enqueue_event(named("new"));
    EXPECT_THAT(stored(), ElementsAre("data_tracking_000.tmp", "data_tracking_001.tmp", "data_tracking_004.tmp",
                                      "data_tracking_005.tmp"));
    EXPECT_TRUE(log.contains("info: data_tracking_event_persister: Opened file stream for persistence \"" +
                             path("data_tracking_005.tmp").string() + "\""));
    // A file goes once its events were taken; a refused file stays.
    std::vector<std::string> offered;
    const auto take_first_only = [&](const std::vector<data_tracking_event>& file) {
        offered.push_back(file.at(0).name);
        return offered.size() == 1;
    };
    store.close_output_stream();
    EXPECT_TRUE(store.hand_over_oldest_file(take_first_only));
    EXPECT_FALSE(store.hand_over_oldest_file(take_first_only));
    EXPECT_THAT(offered, ElementsAre("data_tracking_000.tmp", "data_tracking_001.tmp"));
    EXPECT_THAT(stored(), ElementsAre("data_tracking_001.tmp", "data_tracking_004.tmp", "data_tracking_005.tmp"));
    EXPECT_THAT(names(taken(store)), ElementsAre("data_tracking_001.tmp", "data_tracking_004.tmp", "new"));
    EXPECT_THAT(stored(), IsEmpty());
    store.delete_tmp_files();
    for (const char* name : {"notes.tmp", "data_tracking_001.bak", "data_tracking_x.tmp", "data_tracking_008.tmp",
                             "data_tracking_009.tmp", "elsewhere"}) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path(name)))) << name;
    }
    // A link is never written through either.
    std::filesystem::rename(path("data_tracking_009.tmp"), path("data_tracking_000.tmp"));
    store.open_output_stream();
    EXPECT_TRUE(log.contains("error: data_tracking_event_persister: Could not open file \"" +
                             path("data_tracking_000.tmp").string() + "\""));
    EXPECT_EQ(file_bytes("elsewhere").size(), encoded(named("elsewhere")).size());
}

TEST_F(EventPersister, AFolderFullOfFilesTakesNoMore)
{
    for (int i = 0; i < 1000; ++i) {
        write_file(fmt::format("data_tracking_{:03}.tmp", i), byte_list{});
    }
    event_persister store(folder, dispatcher);
    store.open_output_stream();
    store.enqueue_event(named("dropped"));
    EXPECT_TRUE(log.contains("warning: data_tracking_event_persister: Maximum file count 1000 exceeded"));
    EXPECT_TRUE(log.contains(
        "warning: data_tracking_event_persister: Output stream must be open before event can be written"));
    EXPECT_EQ(stored().size(), 1000U);
}

TEST_F(EventPersister, TheSizeBoundIsCheckedBeforeEachWrite)
{
    // Two events that end at byte 131071, one more that starts there.
    const data_tracking_event first = named(std::string(65500, 'a'));
    const std::size_t first_size = encoded(first).size();
    const data_tracking_event second = named(std::string(131071 - first_size - 30, 'b'));
    ASSERT_EQ(first_size + encoded(second).size(), 131071U);

    event_persister store(folder, dispatcher);
    store.open_output_stream();
    store.enqueue_event(data_tracking_event(first));
    store.enqueue_event(data_tracking_event(second));
    store.enqueue_event(named("last"));
    EXPECT_FALSE(log.contains("max file size"));
    store.enqueue_event(named("dropped"));
    EXPECT_TRUE(log.contains("warning: data_tracking_event_persister max file size 131072 exceeded"));
    EXPECT_EQ(names(taken(store)).back(), "last");
}

TEST_F(EventPersister, AnEventIsWrittenAsAMapOfThreeInTheShortestForms)
{
    data_tracking_event opt_out = named("Opt out");
    opt_out.extra_values = property_map{{"Was cached on device", property_value{std::int64_t{1}}},
                                        {"Time since app start (seconds)", property_value{std::int64_t{200}}},
                                        {"Device session id", property_value{"s"}},
                                        {"Device obra machine id", property_value{std::int64_t{-200}}}};
    event_persister store(folder, dispatcher);
    store.open_output_stream();
    store.enqueue_event(data_tracking_event(opt_out));
    store.close_output_stream();

    const auto key = [](const std::string& text) {
        byte_list bytes{0xA0U + static_cast<unsigned>(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    byte_list expected{0x83};
    for (const byte_list& part :
         {key("name"), key("Opt out"), key("value"), byte_list{0xC0}, key("extra_values"), byte_list{0x84},
          key("Device obra machine id"), byte_list{0xD1, 0xFF, 0x38}, key("Device session id"), key("s"),
          key("Time since app start (seconds)"), byte_list{0xCC, 0xC8}, key("Was cached on device"),
          byte_list{0x01}}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(file_bytes("data_tracking_000.tmp"), expected);
    EXPECT_THAT(taken(store), ElementsAre(opt_out));
}

TEST_F(EventPersister, ReadingKeepsWhatPrecedesDamageAndWarnsOfOddKeys)
{
    const auto two = [&] {
        auto bytes = encoded(named("one"));
        const auto second = encoded(named("two"));
        bytes.insert(bytes.end(), second.begin(), second.end());
        return bytes;
    }();
    auto truncated = two;
    truncated.resize(truncated.size() - 3);
    write_file("data_tracking_000.tmp", truncated);
    EXPECT_THAT(names(event_persister::read_events_from_file(path("data_tracking_000.tmp"))), ElementsAre("one"));
    EXPECT_THAT(log.lines(), IsEmpty());

    auto stray = two;
    stray.push_back(std::byte{0xC1});
    stray.insert(stray.end(), two.begin(), two.end());
    write_file("data_tracking_000.tmp", stray);
    EXPECT_THAT(names(event_persister::read_events_from_file(path("data_tracking_000.tmp"))),
                ElementsAre("one", "two"));
    EXPECT_TRUE(log.contains("error: data_tracking_event_persister: Could not unpack data from file \"" +
                             path("data_tracking_000.tmp").string() + "\", "));

    // {"name": "n", "value": 5u, "colour": 1}: no extra values.
    write_file("data_tracking_000.tmp", byte_list{0x83, 0xA4, 'n', 'a', 'm', 'e', 0xA1, 'n', 0xA5, 'v', 'a', 'l', 'u',
                                                  'e', 0xCF, 0, 0, 0, 0, 0, 0, 0, 5, 0xA6, 'c', 'o', 'l', 'o', 'u',
                                                  'r', 0x01});
    const auto events = event_persister::read_events_from_file(path("data_tracking_000.tmp"));
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0], (data_tracking_event{"n", property_value{std::int64_t{5}}, {}}));
    EXPECT_TRUE(log.contains("warning: match_dictionary_elements: unexpected key found: colour"));
    EXPECT_TRUE(log.contains("warning: match_dictionary_elements: expected key missing: extra_values"));

    // An array where a map belongs, and a count the file cannot hold.
    log.clear();
    write_file("data_tracking_000.tmp", byte_list{0x91, 0xC0});
    EXPECT_THAT(event_persister::read_events_from_file(path("data_tracking_000.tmp")), IsEmpty());
    write_file("data_tracking_000.tmp", byte_list{0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0xC0});
    EXPECT_THAT(event_persister::read_events_from_file(path("data_tracking_000.tmp")), IsEmpty());
    EXPECT_EQ(log.lines().size(), 2U);
    EXPECT_THAT(event_persister::read_events_from_file(path("missing.tmp")), IsEmpty());
}

TEST_F(EventPersister, ACloseThatTheMainThreadDoesNotRunIsForcedAfterTheWait)
{
    auto stalled = std::make_shared<test_dispatcher>(test_dispatcher::mode::queued);
    {
        event_persister store(folder, stalled);
        store.open_output_stream();
        stalled->run_queued();
        const auto start = std::chrono::steady_clock::now();
        store.close_output_stream();
        EXPECT_GE(std::chrono::steady_clock::now() - start, event_persister::close_wait);
        EXPECT_TRUE(log.contains("error: data_tracking_event_persister: Force closing the output file stream as "
                                 "dispatcher timed out"));
        store.close_output_stream();
        EXPECT_TRUE(log.contains("debug: data_tracking_event_persister: Ignoring request to close output stream as "
                                 "already closed"));
    }

    // On the main thread itself the store closes at once.
    log.clear();
    stalled->set_mode(test_dispatcher::mode::queued);
    stalled->set_runs_jobs_here(true);
    const auto start = std::chrono::steady_clock::now();
    {
        event_persister store(folder, stalled);
        store.open_output_stream();
        stalled->run_queued();
        store.enqueue_event(named("queued"));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, event_persister::close_wait);
    EXPECT_FALSE(log.contains("Force closing"));
    // A job queued before the close finds the file closed.
    stalled->run_queued();
    EXPECT_TRUE(log.contains("Output stream must be open"));
    EXPECT_THAT(stored(), ElementsAre("data_tracking_000.tmp", "data_tracking_001.tmp"));
}

}  // namespace
}  // namespace vq::odr::renderer::detail
