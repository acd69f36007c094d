#include "device/data_tracking/data_tracking_hub.hpp"
#include "device/data_tracking/property_value_text.hpp"
#include "device/data_tracking/testing/recording_event_sender.hpp"
#include "device/data_tracking/testing/test_dispatcher.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "vqcore/board_root.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>

namespace vq::odr::renderer {
namespace {

using protocol::data_tracking_event;
using protocol::property_value;
using testing::recording_event_sender;
using testing::test_dispatcher;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int64_t second = 1'000'000'000;

class DataTrackingHub : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        folder = os::board_path("/vq/datatracking/");
        hub = std::make_shared<data_tracking_hub>(folder, dispatcher, poster(), sources());
    }

    // "A" and "B" in two files; the agent connects with Event-thread jobs
    // queued.
    void connectWithTwoStoredFiles()
    {
        hub->set_active(true);
        record("A");
        hub->set_event_sender(nullptr);
        record("B");
        queue_jobs = true;
        hub->set_event_sender(sender);
    }

    // Event-thread jobs run at once, or when the test runs them.
    data_tracking_hub::job_poster poster()
    {
        return [this](std::function<void()> job) {
            if (queue_jobs) {
                event_jobs.push_back(std::move(job));
            } else {
                job();
            }
        };
    }
    // Runs one queued Event-thread job; false when none was queued.
    bool run_event_job()
    {
        if (event_jobs.empty()) {
            return false;
        }
        auto job = std::move(event_jobs.front());
        event_jobs.erase(event_jobs.begin());
        job();
        return true;
    }

    data_tracking_hub::system_sources sources()
    {
        return {.now = [this] { return clock; },
                .random = [] { return 0x01020304U; },
                .machine_id = [](std::array<std::uint8_t, 16>& id) {
                    id.fill(0xAB);
                    return 0;
                }};
    }

    void record(const char* name)
    {
        data_tracking_event event{name, {}, {}};
        hub->record_event(event);
    }

    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& file : detail::event_persister::list_tmp_files(folder)) {
            names.push_back(file.path.filename().string());
        }
        return names;
    }
    std::vector<data_tracking_event> stored(const char* name) const
    {
        return detail::event_persister::read_events_from_file(folder + name);
    }
    static std::vector<std::string> names(const std::vector<data_tracking_event>& events)
    {
        std::vector<std::string> result;
        for (const auto& event : events) {
            result.push_back(event.name);
        }
        return result;
    }

    bool queue_jobs = false;
    std::vector<std::function<void()>> event_jobs;
    std::int64_t clock = 100 * second;
    std::string folder;
    std::shared_ptr<test_dispatcher> dispatcher = std::make_shared<test_dispatcher>();
    std::shared_ptr<data_tracking_hub> hub;
    std::shared_ptr<recording_event_sender> sender = std::make_shared<recording_event_sender>();
};

TEST_F(DataTrackingHub, WhileInactiveARecordChangesNothingAndReachesNobody)
{
    dispatcher->set_mode(test_dispatcher::mode::queued);
    data_tracking_event event{"Focus Changed", property_value{std::int64_t{3}}, {}};
    const data_tracking_event before = event;
    hub->record_event(event);
    EXPECT_EQ(event, before);
    EXPECT_EQ(dispatcher->queued(), 0U);

    hub->set_event_sender(sender);
    sender->calls.clear();
    hub->record_event(event);
    EXPECT_EQ(event, before);
    EXPECT_THAT(sender->calls, IsEmpty());
}

TEST_F(DataTrackingHub, EventsAreStampedAndAProducersOwnKeysAreKept)
{
    hub->set_event_sender(sender);
    hub->set_active(true);
    sender->calls.clear();
    clock += 19 * second / 10;
    data_tracking_event event{"Accessibility Mode", property_value{std::int64_t{1}}, {}};
    event.extra_values.emplace("Was cached on device", property_value{std::int64_t{7}});
    event.extra_values.emplace("Device session id", property_value{"mine"});
    hub->record_event(event);

    ASSERT_THAT(sender->summary(), ElementsAre("Accessibility Mode"));
    const auto& sent = std::get<data_tracking_event>(sender->calls[0]);
    EXPECT_EQ(sent.extra_values, (protocol::property_map{
                                     {"Device obra machine id", property_value{"abababababababababababababababab"}},
                                     {"Device session id", property_value{"mine"}},
                                     {"Time since app start (seconds)", property_value{std::int64_t{1}}},
                                     {"Was cached on device", property_value{std::int64_t{7}}},
                                 }));
}

TEST_F(DataTrackingHub, ANewSenderGetsDeviceConnectedTheFlagAndTheStoredEventsInFileOrder)
{
    hub->set_active(true);
    record("A");
    record("B");
    hub->set_event_sender(nullptr);  // the host went away: a new file
    record("C");
    ASSERT_THAT(files(), ElementsAre("data_tracking_000.tmp", "data_tracking_001.tmp"));
    EXPECT_THAT(names(stored("data_tracking_000.tmp")), ElementsAre("A", "B"));
    EXPECT_EQ(stored("data_tracking_001.tmp").at(0).extra_values.at("Was cached on device"),
              property_value{std::int64_t{1}});

    auto later = std::make_shared<recording_event_sender>();
    hub->set_event_sender(later);
    EXPECT_THAT(later->summary(), ElementsAre("Device connected", "on", "[2]", "[1]"));
    EXPECT_THAT(names(std::get<recording_event_sender::batch>(later->calls[2])), ElementsAre("A", "B"));
    EXPECT_THAT(names(std::get<recording_event_sender::batch>(later->calls[3])), ElementsAre("C"));
    EXPECT_EQ(std::get<data_tracking_event>(later->calls[0]).extra_values.at("Was cached on device"),
              property_value{std::int64_t{0}});
    EXPECT_THAT(files(), IsEmpty());

    // Nothing stored: no batch.
    hub->set_event_sender(nullptr);
    auto third = std::make_shared<recording_event_sender>();
    hub->set_event_sender(third);
    EXPECT_THAT(third->summary(), ElementsAre("Device connected", "on"));
}

TEST_F(DataTrackingHub, StoredFilesStayWhenTheLinkDoesNotTakeTheBatch)
{
    hub->set_active(true);
    record("A");
    sender->takes_batches = false;
    hub->set_event_sender(sender);
    EXPECT_THAT(sender->summary(), ElementsAre("Device connected", "on", "[1]"));
    EXPECT_THAT(files(), ElementsAre("data_tracking_000.tmp"));
}

TEST_F(DataTrackingHub, StoredFilesGoOneAJobAndEventsRecordedMeanwhileFollowThem)
{
    connectWithTwoStoredFiles();
    record("live");
    EXPECT_THAT(sender->summary(), ElementsAre("Device connected", "on"));
    ASSERT_TRUE(run_event_job());
    record("later");
    EXPECT_THAT(sender->summary(), ElementsAre("Device connected", "on", "[1]"));
    while (run_event_job()) {
    }
    EXPECT_THAT(sender->summary(), ElementsAre("Device connected", "on", "[1]", "[1]", "live", "later"));
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(DataTrackingHub, ALinkLostDuringTheHandOverKeepsTheRestAndTheHeldEventsInFiles)
{
    connectWithTwoStoredFiles();
    ASSERT_TRUE(run_event_job());
    record("live");
    hub->set_event_sender(nullptr);
    while (run_event_job()) {
    }
    EXPECT_THAT(sender->summary(), ElementsAre("Device connected", "on", "[1]"));
    ASSERT_THAT(files(), ElementsAre("data_tracking_001.tmp", "data_tracking_002.tmp"));
    EXPECT_THAT(names(stored("data_tracking_001.tmp")), ElementsAre("B"));
    const auto held = stored("data_tracking_002.tmp");
    ASSERT_THAT(names(held), ElementsAre("live"));
    EXPECT_EQ(held[0].extra_values.at("Was cached on device"), property_value{std::int64_t{1}});
}

TEST_F(DataTrackingHub, SwitchingOffDuringTheHandOverSendsTheHeldEventsThenTheOptOut)
{
    hub->set_active(true);
    record("A");
    queue_jobs = true;
    hub->set_event_sender(sender);
    record("live");
    hub->set_active(false);
    while (run_event_job()) {
    }
    EXPECT_THAT(sender->summary(), ElementsAre("Device connected", "on", "live", "Opt out", "off"));
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(DataTrackingHub, SwitchingOffWithoutAnAgentLeavesOneFileWithTheOptOutForTheNextAgent)
{
    hub->set_active(true);
    record("A");
    hub->set_active(false);
    ASSERT_THAT(files(), ElementsAre("data_tracking_000.tmp"));
    const auto events = stored("data_tracking_000.tmp");
    ASSERT_THAT(names(events), ElementsAre("Opt out"));
    EXPECT_EQ(events[0].value, property_value{});
    EXPECT_EQ(events[0].extra_values.at("Was cached on device"), property_value{std::int64_t{1}});
    EXPECT_EQ(events[0].extra_values.size(), 4U);
    record("dropped");

    hub->set_event_sender(sender);
    EXPECT_THAT(sender->summary(), ElementsAre("off", "[1]"));
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(DataTrackingHub, SwitchingOffWithAnAgentSendsTheOptOutThenTheFlag)
{
    hub->set_event_sender(sender);
    hub->set_active(true);
    hub->set_active(true);
    hub->set_active(false);
    EXPECT_THAT(sender->summary(), ElementsAre("off", "on", "Opt out", "off"));
    EXPECT_EQ(std::get<data_tracking_event>(sender->calls[2]).extra_values.at("Was cached on device"),
              property_value{std::int64_t{0}});
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(DataTrackingHub, RemovingTheSenderTwiceWhileActiveOpensANewFileEachTime)
{
    hub->set_event_sender(sender);
    hub->set_active(true);
    hub->set_event_sender(nullptr);  // the agent goes
    record("between");
    hub->set_event_sender(nullptr);  // then the host
    record("after");
    EXPECT_THAT(files(), ElementsAre("data_tracking_000.tmp", "data_tracking_001.tmp"));
    EXPECT_THAT(names(stored("data_tracking_000.tmp")), ElementsAre("between"));
}

TEST_F(DataTrackingHub, ASettingReportedOffAtStartKeepsTheStoredFiles)
{
    hub->set_active(true);
    record("A");
    hub.reset();
    hub = std::make_shared<data_tracking_hub>(folder, dispatcher, poster(), sources());
    hub->set_active(false);
    EXPECT_THAT(files(), ElementsAre("data_tracking_000.tmp"));
    EXPECT_THAT(names(stored("data_tracking_000.tmp")), ElementsAre("A"));
}

TEST_F(DataTrackingHub, TrackersKeepTheHubAliveAndNeedASharedOwner)
{
    auto tracker = hub->make_data_tracker();
    std::weak_ptr<data_tracking_hub> watched = hub;
    hub->set_event_sender(sender);
    hub->set_active(true);
    hub.reset();
    tracker->record_event("Device Booted", property_value{});
    EXPECT_FALSE(watched.expired());
    EXPECT_THAT(sender->summary(), ElementsAre("off", "on", "Device Booted"));

    data_tracking_hub unowned(folder, dispatcher, poster(), sources());
    EXPECT_THROW(unowned.make_data_tracker(), std::bad_weak_ptr);
}

TEST(DataTrackingIdentity, TheSessionIdIsAVersion4UuidDrawnLittleEndian)
{
    std::uint32_t next = 0x03020100;
    const auto id = draw_session_id([&] {
        const auto value = next;
        next += 0x04040404;
        return value;
    });
    EXPECT_EQ(session_id_text(id), "00010203-0405-4607-8809-0a0b0c0d0e0f");

    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        const auto text = session_id_text(draw_session_id(data_tracking_hub::system().random));
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        drawn.insert(text);
    }
    EXPECT_EQ(drawn.size(), 200U);
}

TEST(DataTrackingIdentity, TheMachineIdIsItsHexTextOrUnknownWithAnError)
{
    vq::testing::log_capture log;
    EXPECT_EQ(machine_id_text([](std::array<std::uint8_t, 16>& id) {
                  for (std::size_t i = 0; i < id.size(); ++i) {
                      id[i] = static_cast<std::uint8_t>(i * 17);
                  }
                  return 0;
              }),
              "00112233445566778899aabbccddeeff");
    EXPECT_EQ(machine_id_text([](std::array<std::uint8_t, 16>&) { return -ENOENT; }), "unknown");
    EXPECT_TRUE(log.contains("error: data_tracking: sd_id128_get_machine_app_specific error: No such file or directory"));
}

TEST(DataTrackingText, ValuesReadAsTheTraceShowsThem)
{
    using protocol::property_array;
    using protocol::property_map;
    const property_value nested{property_map{
        {"a", property_value{std::int64_t{-1}}},
        {"b", property_value{property_array{property_value{std::uint64_t{2}}, property_value{0.5},
                                            property_value{"x y"}, property_value{}}}},
    }};
    EXPECT_EQ(property_value_text(nested),
              "map{\"a\":int64_t(-1)\"b\":vector{uint64_t(2) double(0.5) std::string(x y) null }}");
    EXPECT_EQ(property_value_text(property_value{property_array{property_value{std::int64_t{1}},
                                                                property_value{std::int64_t{1}}}}),
              "vector{int64_t(1) int64_t(1) }");
}

}  // namespace
}  // namespace vq::odr::renderer
