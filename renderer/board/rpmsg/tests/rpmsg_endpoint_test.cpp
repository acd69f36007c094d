/*
 * Covers the life of an rpmsg_endpoint and the open_with_retry helper. One fixture has the
 * simulated bus and a scripted peer, so creation, kickoff, messages and destruction can be
 * followed from both ends. The other has no bus and records sleeps instead of waiting, so that the
 * long retry loops finish at once. Much of the behaviour is checked through exact log lines and
 * the text left in the sysfs unbind file, so changing either breaks these tests.
 */
#include "board/rpmsg/rpmsg_endpoint.hpp"

#include "vqcore/board_root.hpp"
#include "board/rpmsg/testing/simulated_bus_test.hpp"

#include <boost/asio/read.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vq::stm32mp1 {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::simulated_bus_test;

constexpr std::string_view odr_channel = "virtio0.rpmsg-vq-odr.-1.1024";

// Reads in binary so that the terminating NUL of an unbind text is kept. A file that cannot be
// opened gives an empty string.
std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RpmsgEndpoint : public simulated_bus_test {
protected:
    boost::asio::io_context context;
};

TEST_F(RpmsgEndpoint, CreateSendsTheRecordFindsTheDeviceAndKicksOff)
{
    {
        // Created first to take device number 0, so the endpoint under test has to find
        // /dev/rpmsg1 and not merely the first device.
        rpmsg_endpoint control(context);
        control.create("virtio0.rpmsg-vq-ctrl.-1.1026", "vq_ctrl");
        rpmsg_endpoint endpoint(context);
        endpoint.create(odr_channel, "vq_odr");
        EXPECT_TRUE(endpoint.descriptor.is_open());
        EXPECT_EQ(endpoint.channel_name(), odr_channel);

        const auto requests = bus->endpoint_requests();
        ASSERT_EQ(requests.size(), 2U);
        const rpmsg_endpoint_info expected = make_rpmsg_endpoint_info("vq_odr", odr_channel);
        // Compares every byte of the record, so bytes behind the end of the name must match too.
        EXPECT_EQ(std::memcmp(&requests[1], &expected, sizeof expected), 0);
        // The destination address is the last number of the channel name.
        EXPECT_EQ(requests[1].dst, 1024U);
        EXPECT_TRUE(log.contains("get_rpmsg_endpoint_dev_name: inferred endpoint device for vq_odr: /dev/rpmsg1"));

        ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-odr", 1, 5s));
        EXPECT_THAT(peer.messages("rpmsg-vq-odr"), ElementsAre(ElementsAre(std::byte{0x72}, std::byte{0x00})));
        EXPECT_THAT(peer.created_endpoints(), ElementsAre("rpmsg-vq-ctrl", "rpmsg-vq-odr"));
    }
    // Destroyed by the destructors, the control endpoint last.
    EXPECT_TRUE(peer.wait_for_destroyed("rpmsg-vq-ctrl", 5s));
    // Locals are destroyed in reverse order, which is why the channel left in the unbind file
    // below is the control one.
    EXPECT_THAT(peer.destroyed_endpoints(), ElementsAre("rpmsg-vq-odr", "rpmsg-vq-ctrl"));
    EXPECT_EQ(file_text(os::board_path("/sys/bus/rpmsg/drivers/rpmsg_chrdev/unbind")),
              std::string("virtio0.rpmsg-vq-ctrl.-1.1026") + '\0');
    EXPECT_FALSE(log.contains("cannot destroy endpoint"));
    EXPECT_FALSE(log.contains("cannot unbind"));
}

TEST_F(RpmsgEndpoint, DestroyWritesTheUnbindTextAndClearsTheName)
{
    rpmsg_endpoint endpoint(context);
    endpoint.create(odr_channel, "vq_odr");
    endpoint.destroy();
    EXPECT_TRUE(endpoint.channel_name().empty());
    EXPECT_EQ(file_text(os::board_path("/sys/bus/rpmsg/drivers/rpmsg_chrdev/unbind")),
              std::string(odr_channel) + '\0');
    EXPECT_TRUE(peer.wait_for_destroyed("rpmsg-vq-odr", 5s));
}

TEST_F(RpmsgEndpoint, MessagesFromTheCoprocessorAreReadOneAtATime)
{
    rpmsg_endpoint endpoint(context);
    endpoint.create("virtio0.rpmsg-vq-hid.-1.1027", "vq_hid");
    ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-hid", 1, 5s));
    ASSERT_TRUE(bus->send("rpmsg-vq-hid", testing::pattern(7)));
    ASSERT_TRUE(bus->send("rpmsg-vq-hid", testing::pattern(64)));
    // One byte over the 496-byte limit is refused; the next send fails because no endpoint was
    // created on the MIDI channel.
    EXPECT_FALSE(bus->send("rpmsg-vq-hid", testing::pattern(497)));
    EXPECT_FALSE(bus->send("rpmsg-vq-midi", testing::pattern(4)));

    // The buffer could hold the 7-byte message and the start of the next one. Sizes of 7 and 64
    // therefore show that message boundaries are kept; a byte stream could give 64 and 7.
    std::array<std::byte, 64> buffer{};
    std::vector<std::size_t> sizes;
    std::function<void()> read = [&] {
        endpoint.descriptor.async_read_some(boost::asio::buffer(buffer),
                                            [&](const boost::system::error_code& error, std::size_t size) {
                                                ASSERT_FALSE(error);
                                                sizes.push_back(size);
                                                // No third read is started, so the five seconds
                                                // below are only an upper limit.
                                                if (sizes.size() < 2) {
                                                    read();
                                                }
                                            });
    };
    read();
    context.run_for(5s);
    EXPECT_THAT(sizes, ElementsAre(7U, 64U));
}

TEST_F(RpmsgEndpoint, NamesThatAreTooLongThrow)
{
    rpmsg_endpoint endpoint(context);
    EXPECT_THROW(
        {
            try {
                endpoint.create(std::string(41, 'c'), "vq_odr");
            } catch (const std::length_error& error) {
                EXPECT_STREQ(error.what(), "count > max_size()");
                // Rethrown so that the surrounding EXPECT_THROW still sees it.
                throw;
            }
        },
        std::length_error);
    EXPECT_TRUE(endpoint.channel_name().empty());

    // Here the channel name fits and is stored before the 32-character endpoint name is rejected.
    // The name therefore stays set, although no creation request was sent.
    EXPECT_THROW(endpoint.create(odr_channel, std::string(32, 'e')), std::length_error);
    EXPECT_EQ(endpoint.channel_name(), odr_channel);
    EXPECT_TRUE(bus->endpoint_requests().empty());
}

TEST_F(RpmsgEndpoint, AFailedCreateStillDestroysAndUnbinds)
{
    {
        rpmsg_endpoint endpoint(context);
        // The stored channel name makes the destructor clean up even though no device was opened,
        // hence the bad descriptor error and the unbind text below.
        EXPECT_THROW(endpoint.create(odr_channel, std::string(32, 'e')), std::length_error);
    }
    EXPECT_TRUE(log.contains("error: cannot destroy endpoint Bad file descriptor"));
    EXPECT_EQ(file_text(os::board_path("/sys/bus/rpmsg/drivers/rpmsg_chrdev/unbind")),
              std::string(odr_channel) + '\0');

    // Drops the earlier error, so the last check sees only the endpoint that was never given a
    // name and must skip the cleanup.
    log.clear();
    { rpmsg_endpoint never_created(context); }
    EXPECT_FALSE(log.contains("cannot destroy endpoint"));
}

TEST_F(RpmsgEndpoint, RefusedCreationLeavesNoEndpointDevice)
{
    rpmsg_endpoint endpoint(context);
    // Announced on the bus but with an address the coprocessor never created.
    board().write_board_file("/sys/bus/rpmsg/devices/virtio0.rpmsg-gone.-1.1100/rpmsg/rpmsg_ctrl0/dev", "");
    // The control device is found, so the creation request itself is what fails. That failure is
    // logged, not thrown, and leaves the descriptor closed.
    endpoint.create("virtio0.rpmsg-gone.-1.1100", "vq_gone");
    EXPECT_FALSE(endpoint.descriptor.is_open());
    EXPECT_TRUE(log.contains("error: cannot create endpoint No such device or address"));
}

class RpmsgEndpointWithoutBus : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        sleeps.emplace(board().calls());
    }
    vq::testing::log_capture log;
    // Optional because the recorder needs the board's calls and is built in SetUp, after the base
    // class has run.
    std::optional<testing::sleep_recorder> sleeps;
    boost::asio::io_context context;
};

TEST_F(RpmsgEndpointWithoutBus, OpenWithRetryGivesUpAfterAHundredAttempts)
{
    const std::string path = os::board_path("/dev/rpmsg9");
    EXPECT_EQ(open_with_retry(path.c_str(), O_RDWR), -1);
    EXPECT_EQ(board().calls().calls("open").size(), 100U);
    const auto slept = sleeps->sleeps();
    // Each attempt is followed by a sleep, the last one included: 10 of 3 ms and 90 of 10 ms, 930
    // ms in all if they were real.
    ASSERT_EQ(slept.size(), 100U);
    EXPECT_THAT(std::vector(slept.begin(), slept.begin() + 10), Each(3ms));
    EXPECT_THAT(std::vector(slept.begin() + 10, slept.end()), Each(10ms));
    EXPECT_TRUE(log.contains("critical: Cannot open device: " + path + " (No such file or directory)"));
}

TEST_F(RpmsgEndpointWithoutBus, OpenWithRetryRetriesOtherErrorsAtOnce)
{
    board().write_board_file("/dev/rpmsg2", "");
    // Three opens fail with EINTR and the fourth succeeds. Only the missing-file case above pauses
    // between attempts; this one must not sleep.
    board().calls().fail("open", EINTR, 3);
    const std::string path = os::board_path("/dev/rpmsg2");
    const int fd = open_with_retry(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(sleeps->sleeps().empty());
    EXPECT_TRUE(log.contains("trace: open " + path + " after 3 iterations"));
}

TEST_F(RpmsgEndpointWithoutBus, NoControlDeviceIsReportedOnce)
{
    rpmsg_endpoint endpoint(context);
    endpoint.create(odr_channel, "vq_odr");
    EXPECT_FALSE(endpoint.descriptor.is_open());
    EXPECT_THAT(log.lines(), Contains(HasSubstr("critical: Cannot infer device name for " + std::string(odr_channel))));
    // Each search of 100 attempts logs its first failure and one line with
    // the count (two searches where the kernel has the shared control device).
    const std::string folder = os::board_path(fmt::format("/sys/bus/rpmsg/devices/{}/rpmsg", odr_channel));
    std::vector<std::string> search_lines;
    for (const auto& line : log.lines()) {
        if (line.find("cannot open ") != std::string::npos) {
            search_lines.push_back(line);
        }
    }
    // Two lines per search, so 2 or 4. This must be an assertion that stops the test, as the
    // indexes below need at least two lines.
    ASSERT_THAT(search_lines.size(), ::testing::AnyOf(2U, 4U));
    EXPECT_EQ(search_lines[search_lines.size() - 2], "error: cannot open " + folder);
    EXPECT_EQ(search_lines.back(), "error: cannot open " + folder + " (failed 100 times)");
    // Index 1 is the count line of the first search; with a single search it is the same line as
    // back().
    EXPECT_THAT(search_lines[1], HasSubstr(" (failed 100 times)"));
    for (const auto slept : sleeps->sleeps()) {
        EXPECT_TRUE(slept == 3ms || slept == 10ms);
    }
}

}  // namespace
}  // namespace vq::stm32mp1
