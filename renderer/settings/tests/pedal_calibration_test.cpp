/*
 * Covers the pedal calibration file and the model that holds its entries. The file tests write
 * chosen bytes, load them for four pedals and compare both the entries and the log: entries that
 * are missing or faulty fall back to the full range, and good entries before a fault are kept. The
 * last test uses two threads and a blocking observer to show that storing an entry doesn't wait
 * for a notification in progress.
 */
#include "settings/pedal_calibration.hpp"
#include "settings/settings_files.hpp"
#include "settings/tests/settings_file_fixture.hpp"

#include "base/testing/log_capture.hpp"
#include "models/testing/written.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vq::odr::renderer;
using namespace vq::odr::renderer::testing;
using vq::odr::models::testing::array;
using vq::odr::models::testing::map;
using entries = std::vector<pedal_calibration_entry>;
using namespace std::chrono_literals;

constexpr std::string_view file_name = "PedalCalibration.msgpack";
const std::string cannot_load = "error: DeviceSettings: cannot load pedal calibrations";
// Value-initialised entries, each the full range from 0 to 65535.
const entries defaults(4);

class PedalCalibrationFile : public ::testing::Test {
protected:
    void SetUp() override { remove_registry_files(); }

    vq::testing::log_capture log;
};

TEST_F(PedalCalibrationFile, IsWrittenInItsShortestFormsAndReadBack)
{
    // The values cover each integer size the format offers up to 16 bits, including the borders
    // 127, 128, 255 and 256.
    const entries calibrations{{0, 1000}, {5, 127}, {128, 255}, {256, 65535}};
    const bytes written =
        vq::odr::models::testing::written([&](auto& packer) { pack_pedal_calibrations(packer, calibrations); });

    // Spelled out by hand so that the format is not checked by encoders alone. The value 1000 ends
    // the list as 0x03 0xE8, that is 3 * 256 + 232.
    const bytes first{0x94, 0x82, 0xA3, 'm', 'i', 'n', 0x00, 0xA3, 'm', 'a', 'x', 0xCD, 0x03, 0xE8};
    EXPECT_EQ(bytes(written.begin(), written.begin() + first.size()), first);
    EXPECT_EQ(written, array({map({{"min", 0}, {"max", 1000}}), map({{"min", 5}, {"max", 127}}),
                              map({{"min", 128}, {"max", 255}}), map({{"min", 256}, {"max", 65535}})})
                           .encoded());

    write_registry_file(file_name, written);
    EXPECT_EQ(load_pedal_calibrations(4), calibrations);
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(PedalCalibrationFile, AMissingFileGivesFourFullRangesAndCreatesNothing)
{
    EXPECT_EQ(load_pedal_calibrations(4), defaults);
    EXPECT_TRUE(log.contains("info: DeviceSettings: using default pedal calibration: "));
    // No value means no file: loading must not create one from the defaults.
    EXPECT_EQ(read_registry_file(file_name), std::nullopt);
}

TEST_F(PedalCalibrationFile, ReadsAtMost2048Bytes)
{
    // One entry whose unexpected key pads the file to the size wanted.
    const auto file_of_size = [](std::size_t size) {
        // Measures the file with an empty padding string, whose header is one byte. A string of
        // 256 to 65535 bytes has a three-byte header, hence the 2 subtracted below. For 2048
        // bytes: 15 of overhead, 2 more for the header and 2031 of padding.
        const std::size_t overhead = array({map({{"min", 7}, {"max", 9}, {"p", ""}})}).encoded().size();
        const std::string padding(size - overhead - 2, 'x');
        const bytes file = array({map({{"min", 7}, {"max", 9}, {"p", std::string_view(padding)}})}).encoded();
        EXPECT_EQ(file.size(), size);
        return file;
    };
    write_registry_file(file_name, file_of_size(max_pedal_calibration_file_size));
    EXPECT_EQ(load_pedal_calibrations(4), (entries{{7, 9}, {}, {}, {}}));

    // One byte over the limit and the file is refused as a whole, so even the good first entry is
    // not taken from it.
    write_registry_file(file_name, file_of_size(max_pedal_calibration_file_size + 1));
    EXPECT_EQ(load_pedal_calibrations(4), defaults);
    EXPECT_TRUE(log.contains("error: cannot read "));
}

TEST_F(PedalCalibrationFile, ReadsEachEntryByKeysAndFailsOnAnyFault)
{
    struct load_case {
        std::string name;
        bytes file;
        entries expected;
        // Part of a log line that must appear; when empty, the log is not checked for that case.
        std::string line;
    };
    // A fault ends the loading but keeps the entries completed before it: 70000 in the second
    // entry leaves {1, 2} in the first and defaults in the rest. A fault inside an entry gives
    // none of it, so the cut file doesn't keep its min of 5. The last case announces 4294967295
    // elements and has none, which must fail like any other cut file.
    const std::vector<load_case> cases{
        {"empty", {}, defaults, cannot_load},
        {"cut", {0x92, 0x82, 0xA3, 'm', 'i', 'n', 0x05}, defaults, cannot_load},
        {"keys in either order", array({map({{"max", 900}, {"min", 100}})}).encoded(), {{100, 900}, {}, {}, {}}, ""},
        {"a missing key keeps the full range", array({map({{"min", 100}})}).encoded(), {{100, 65535}, {}, {}, {}},
         "warning: match_dictionary_elements: expected key missing: max"},
        {"a third key", array({map({{"min", 1}, {"max", 2}, {"mid", 3}})}).encoded(), {{1, 2}, {}, {}, {}},
         "warning: match_dictionary_elements: unexpected key found: \"mid\""},
        {"past 16 bits after a good entry",
         array({map({{"min", 1}, {"max", 2}}), map({{"min", 70000}, {"max", 2}})}).encoded(), {{1, 2}, {}, {}, {}},
         cannot_load},
        {"negative", array({map({{"min", -1}, {"max", 2}})}).encoded(), defaults, cannot_load},
        {"not an array", map({{"min", 1}}).encoded(), defaults, cannot_load},
        {"an element not a map", array({1}).encoded(), defaults, cannot_load},
        {"six entries: four kept",
         array({map({{"min", 1}, {"max", 2}}), map({{"min", 3}, {"max", 4}}), map({{"min", 5}, {"max", 6}}),
                map({{"min", 7}, {"max", 8}}), map({{"min", 9}, {"max", 10}}), map({})})
             .encoded(),
         {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, ""},
        {"billions of elements announced", {0xDD, 0xFF, 0xFF, 0xFF, 0xFF}, defaults, cannot_load},
    };
    for (const load_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases, so a line left from an earlier one could otherwise
        // satisfy the check.
        log.clear();
        write_registry_file(file_name, c.file);
        EXPECT_EQ(load_pedal_calibrations(4), c.expected);
        if (!c.line.empty()) {
            EXPECT_TRUE(log.contains(c.line)) << ::testing::PrintToString(log.lines());
        }
    }
}

// The start-up tells the observer the stored ranges on one thread while a
// calibration from the coprocessor is stored on another. Here the store
// comes while the observer is being told: it must not wait for the
// observer, and the list the observer holds stays the list it was told.
class held_observer final : public pedal_calibration_model::observer {
public:
    void calibrations_changed(const entries& told) override
    {
        // A promise can be set only once, so this observer can be notified only once; a second
        // call would throw.
        being_told.set_value();
        release.get_future().wait();
        // The copy is made after the release, when the store has had its chance to run, so a
        // change to the list behind the reference would show.
        seen_after_the_store = told;
    }

    std::promise<void> being_told;
    std::promise<void> release;
    entries seen_after_the_store;
};

TEST(PedalCalibrationModel, AStoreWhileTheObserverIsToldNeitherWaitsNorChangesTheListItHolds)
{
    pedal_calibration_model model;
    const entries stored{{1, 2}, {3, 4}};
    model.set_entries(stored);
    const auto observer = std::make_shared<held_observer>();
    model.set_observer(observer);

    // The notification needs a thread of its own because it stays blocked in the observer until
    // the test releases it.
    std::thread start_up([&model] { model.notify_calibrations_changed(); });
    // The limit turns an observer that is never told into a failed check instead of a test that
    // hangs.
    const bool told = observer->being_told.get_future().wait_for(10s) == std::future_status::ready;
    // The async policy forces a start at once on another thread; a deferred call would not run
    // during wait_for, which would then never report ready.
    auto store = std::async(std::launch::async, [&model] { return model.set_entry(1, {10, 1019}); });
    const bool stored_at_once = store.wait_for(10s) == std::future_status::ready;
    // Release and join come before the first assertion that can leave the test. Destroying a
    // thread that is still joinable would end the program, and a store stuck behind the observer
    // could not finish.
    observer->release.set_value();
    start_up.join();

    ASSERT_TRUE(told) << "the observer was not told";
    EXPECT_TRUE(stored_at_once) << "the store waited for the observer";
    // set_entry returns the complete list after the change, not just the entry it replaced.
    EXPECT_EQ(store.get(), (entries{{1, 2}, {10, 1019}}));
    EXPECT_EQ(observer->seen_after_the_store, stored);
    EXPECT_EQ(model.entries(), (entries{{1, 2}, {10, 1019}}));
}

}  // namespace
