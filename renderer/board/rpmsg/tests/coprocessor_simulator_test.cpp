/*
 * Runs coprocessor_simulator as the peer of a simulated_rpmsg_bus and talks to it through ordinary
 * rpmsg_endpoint objects. Tests write frames on the control, HID and MIDI endpoints, then either
 * read the replies from the endpoint descriptors or look at what the simulator recorded. The bus
 * calls its peer on a delivery thread, so recorded data is awaited before it is compared.
 */
#include "board/rpmsg/sim/coprocessor_simulator.hpp"

#include "base/os/testing/board_test.hpp"
#include "board/rpmsg/rpmsg_endpoint.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace vq::stm32mp1::sim {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using bytes = std::vector<std::byte>;

// Packs the words in host byte order. The first word of a complete frame is its length in bytes:
// frame({12, 1, 7}) is three words, 12 bytes.
bytes frame(std::initializer_list<std::uint32_t> words)
{
    bytes out(words.size() * 4);
    std::memcpy(out.data(), std::data(words), out.size());
    return out;
}

// The renderer's side: plain endpoints on the control and HID channels.
class CoprocessorSimulator : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        bus = std::make_unique<simulated_rpmsg_bus>(simulator);
        simulator.connect(*bus);
        control.create("virtio0.rpmsg-vq-ctrl.-1.1026", "vq_ctrl");
        hid.create("virtio0.rpmsg-vq-hid.-1.1027", "vq_hid");
        midi.create("virtio0.rpmsg-vq-midi.-1.1028", "vq_midi");
    }
    void write(rpmsg_endpoint& endpoint, const bytes& message)
    {
        // A failed assertion here leaves only this helper; the calling test carries on.
        boost::system::error_code error;
        endpoint.write(message.data(), message.size(), error);
        ASSERT_FALSE(error);
    }
    // The next message the coprocessor sent to `endpoint`.
    std::optional<bytes> read(rpmsg_endpoint& endpoint)
    {
        pollfd waiting{endpoint.descriptor.native_handle(), POLLIN, 0};
        if (::poll(&waiting, 1, 5000) != 1) {
            return std::nullopt;
        }
        // 496 bytes is the largest rpmsg message, and one read returns one message, so nothing is
        // cut off and the size read is the message's own.
        bytes message(496);
        const ssize_t size = ::read(waiting.fd, message.data(), message.size());
        if (size < 0) {
            return std::nullopt;
        }
        message.resize(static_cast<std::size_t>(size));
        return message;
    }

    // Members are destroyed in reverse order: the endpoints go before their io_context and the
    // bus, and the bus with its delivery thread before the simulator it calls.
    coprocessor_simulator simulator;
    std::unique_ptr<simulated_rpmsg_bus> bus;
    boost::asio::io_context context;
    rpmsg_endpoint control{context};
    rpmsg_endpoint hid{context};
    rpmsg_endpoint midi{context};
};

TEST_F(CoprocessorSimulator, AnswersSelfTestRequestsAsScripted)
{
    write(control, frame({12, 1, 7}));
    const auto own = read(control);
    ASSERT_TRUE(own);
    ASSERT_EQ(own->size(), 20U);
    EXPECT_EQ(bytes(own->begin(), own->begin() + 12), frame({20, 2, 7}));

    simulator.set_self_test_answer([](const coprocessor_simulator::self_test_reply& reply) {
        return reply.stage == 8 ? std::nullopt
                                : std::optional(coprocessor_simulator::self_test_reply{reply.stage + 100, 1, 500});
    });
    write(control, frame({12, 1, 8}));
    // Stage 8 gets no reply, so the first message read after both requests is the one for stage 9,
    // with 9 + 100 = 109. The unanswered request still counts among the three.
    write(control, frame({12, 1, 9}));
    EXPECT_EQ(read(control), frame({20, 2, 109, 1, 500}));
    EXPECT_EQ(simulator.self_test_requests(), 3U);
}

TEST_F(CoprocessorSimulator, JoinsSplitFramesAndAnswersTheInputReportRequest)
{
    simulator.set_input_reports({{0x01, 0xFF}, {0x03, 0x01, 0x02}});
    bytes persistent_data = frame({520, 0});
    // The two words give 8 bytes; the resize adds 512 filler bytes to reach the announced length
    // of 520.
    persistent_data.resize(520, std::byte{0x5A});
    write(control, persistent_data);  // leaves as 496 + 24
    write(control, frame({8, 5}));

    ASSERT_TRUE(simulator.wait_for_control_frames(2, 5s));
    EXPECT_THAT(simulator.control_frames(), ElementsAre(persistent_data, frame({8, 5})));
    EXPECT_EQ(read(hid), (bytes{std::byte{0x01}, std::byte{0xFF}}));
    EXPECT_EQ(read(hid), (bytes{std::byte{0x03}, std::byte{0x01}, std::byte{0x02}}));
}

TEST_F(CoprocessorSimulator, RecordsHidOutputReportsAndTheMidiStream)
{
    write(hid, {std::byte{0xF3}, std::byte{0x40}});
    write(midi, {std::byte{0x40}, std::byte{0x3C}, std::byte{0x90}});
    write(midi, {std::byte{0x20}, std::byte{0x00}, std::byte{0x00}, std::byte{0x00}, std::byte{0x10}});

    ASSERT_TRUE(simulator.wait_for_midi_packets(2, 5s));
    ASSERT_TRUE(simulator.wait_for_hid_output_reports(1, 5s));
    EXPECT_THAT(simulator.hid_output_reports(), ElementsAre(ElementsAre(0xF3, 0x40)));
    // Packets are joined across messages as little-endian words: 40 3C 90 from the first write and
    // 20 from the second make 0x20903C40, and the remaining 00 00 00 10 make 0x10000000.
    EXPECT_THAT(simulator.midi_packets(), ElementsAre(midi::universal_packet{{0x20903C40, 0, 0, 0}},
                                                      midi::universal_packet{{0x10000000, 0, 0, 0}}));
    // The kickoff messages are recorded, not read as protocol.
    EXPECT_EQ(simulator.raw().messages(coprocessor_simulator::midi_channel).size(), 3U);
}

}  // namespace
}  // namespace vq::stm32mp1::sim
