/*
 * Drives a converter from both sides: received DAW messages must change its state, and calls on it
 * must produce commands or SysEx messages. The fixture records what the two sender callbacks get,
 * and reads the state through a reference, so each check sees the latest values. It starts out
 * connected with protocol version 4 on both ends, which the expected numbers for deltas rely on.
 * The last test runs a converter that has no senders.
 */
#include "dawcontrol/generic_daw/daw_state_converter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vq::generic_daw;
using namespace std::string_literals;

struct sent_command {
    std::uint8_t command;
    std::uint8_t value;
    bool operator==(const sent_command&) const = default;
};

daw_state_message state_message(std::uint8_t id, std::uint8_t value, std::uint8_t index, std::string payload = {})
{
    return {id, value, index, {payload.begin(), payload.end()}};
}

struct Converter : ::testing::Test {
    Converter()
    {
        // The device version comes first, then the hello that opens the connection; tests that
        // need another state send their own messages on top.
        converter.set_device_protocol_version(4);
        converter.handle_daw_message(daw_hello{4});
    }

    // The data bytes after the framing of the last message: id, value,
    // index, payload.
    std::vector<std::uint8_t> last_message() const
    {
        // The six bytes skipped are the framing: two leading bytes, 'D', 'C', 1 and 0.
        return messages.empty() ? std::vector<std::uint8_t>{}
                                : std::vector<std::uint8_t>(messages.back().data.begin() + 6, messages.back().data.end());
    }

    std::vector<sent_command> commands;
    std::vector<midi::sysex7> messages;
    // Declared after the two vectors because its callbacks append to them. The last argument is
    // the initial track orientation.
    DawStateConverter converter{
        [this](controller_command_id command, std::uint8_t value) {
            commands.push_back({static_cast<std::uint8_t>(command), value});
        },
        [this](midi::sysex7&& message) { messages.push_back(std::move(message)); }, 0};
    // Must follow the converter, since its initializer calls it. Being a reference, it needs no
    // refresh after a message.
    const daw_state& state = converter.state();
};

TEST_F(Converter, HelloResetsTheConnectionsStateAndKeepsTracksAndFlagsGoodbyeOnlyDisconnects)
{
    converter.handle_daw_message(state_message(0x48, 0, 2, "Bass"));
    converter.handle_daw_message(daw_flag_change{16, 1});
    // The value 3 sets both bits of flag 54, so the checks after the second hello can tell that
    // each was cleared.
    converter.handle_daw_message(daw_flag_change{54, 3});
    converter.handle_daw_message(daw_flag_change{6, 1});
    converter.handle_daw_message(state_message(7, 11, 2, "Logic Pro 11"));
    converter.handle_daw_message(state_message(0x76, 0, 0, "Warm Pad"));
    converter.handle_daw_message(state_message(0x72, 3, 1, "Cutoff"));
    converter.handle_daw_message(state_message(0x71, 0, 0, "EQ\0"s));
    converter.handle_daw_message(track_orientation_change{0, 1});
    EXPECT_EQ(converter.value_resolution(), 2);

    // A goodbye clears the connected mark but leaves the name and orientation readable; the reset
    // happens with the next hello.
    converter.handle_daw_message(daw_goodbye{});
    EXPECT_FALSE(state.connected);
    EXPECT_EQ(state.daw_name, "Logic Pro 11");
    EXPECT_EQ(state.track_orientation, 1u);

    // A hello value of 9 ends up as version 4, the highest one used here.
    converter.handle_daw_message(daw_hello{9});
    EXPECT_TRUE(state.connected);
    EXPECT_EQ(state.daw_protocol_version, 4);
    EXPECT_TRUE(converter.daw_protocol_at_least_4());
    EXPECT_EQ(converter.value_resolution(), 1);
    EXPECT_EQ(state.track_orientation, 0u);
    EXPECT_TRUE(state.daw_name.empty());
    EXPECT_EQ(state.daw_major_version, 0);
    EXPECT_TRUE(state.preset_name.empty());
    EXPECT_TRUE(state.parameters[1].name.empty());
    EXPECT_TRUE(state.plugin_chain.empty());
    EXPECT_EQ(state.plugin_chain_count, 0u);
    EXPECT_FALSE(state.flag_54_bit0());
    EXPECT_FALSE(state.flag_54_bit1());
    // Kept: the tracks and the other flags.
    EXPECT_EQ(state.tracks[2].name, "Bass");
    EXPECT_TRUE(state.flag_16());
}

TEST_F(Converter, TrackMessagesAtOrPastTheirLimitsChangeNothing)
{
    // A copy, not a reference: it has to keep the old names while the state may change.
    const auto before = state.tracks;
    // Eight tracks have the indices 0 to 7, so 8 is the first one past the end and must be
    // ignored.
    converter.handle_daw_message(track_volume_value{8, 127});
    converter.handle_daw_message(state_message(0x43, 1, 8));
    converter.handle_daw_message(state_message(0x48, 0, 200, "X"));
    converter.handle_daw_message(state_message(0x72, 0, 8, "P"));
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(state.tracks[k].name, before[k].name);
        EXPECT_FALSE(state.tracks[k].mute);
    }
    EXPECT_EQ(state.tracks.size(), 8u);

    converter.handle_daw_message(track_volume_value{7, 127});
    EXPECT_FLOAT_EQ(state.tracks[7].volume, 1.0F);
    // The centre 64 is exactly 0 and both ends reach full scale, although there are 64 steps below
    // the centre and 63 above it.
    for (const auto& [value, pan] : {std::pair{64, 0.0F}, std::pair{0, -1.0F}, std::pair{127, 1.0F}}) {
        converter.handle_daw_message(track_pan_value{1, static_cast<std::uint8_t>(value)});
        EXPECT_FLOAT_EQ(state.tracks[1].pan, pan) << value;
    }
}

TEST_F(Converter, SelectionLabelsNamesAndMeters)
{
    converter.handle_daw_message(state_message(0x42, 1, 1));
    // Selecting track 3 clears the mark of track 1. Deselecting track 5, which is not selected,
    // must leave track 3 alone.
    converter.handle_daw_message(state_message(0x42, 1, 3));
    EXPECT_FALSE(state.tracks[1].selected);
    EXPECT_TRUE(state.tracks[3].selected);
    EXPECT_EQ(converter.selected_track_index(), 3u);
    converter.handle_daw_message(state_message(0x42, 0, 5));
    EXPECT_TRUE(state.tracks[3].selected);
    converter.handle_daw_message(state_message(0x42, 0, 3));
    EXPECT_FALSE(state.tracks[3].selected);
    // With nothing selected the index is 0, the same as for the first track; the selected marks
    // tell the two apart.
    EXPECT_EQ(converter.selected_track_index(), 0u);

    converter.handle_daw_message(state_message(0x46, 0, 2, "-6 dB"));
    converter.handle_daw_message(state_message(0x48, 0, 2, "Bass"));
    // An empty volume label is ignored and the old text stays, whereas an empty name replaces the
    // old one.
    converter.handle_daw_message(state_message(0x46, 0, 2));
    converter.handle_daw_message(state_message(0x48, 0, 2));
    EXPECT_EQ(state.tracks[2].volume_label, "-6 dB");
    EXPECT_TRUE(state.tracks[2].name.empty());

    // Meters only for value 2; bytes past the tracks are ignored.
    std::string meters(20, '\x7f');
    // Two bytes belong to each track, so byte 1 is the second meter of track 0 and byte 15 the
    // second of track 7. Bytes 16 to 19 have no track.
    meters[1] = 0;
    converter.handle_daw_message(state_message(0x49, 1, 0, meters));
    EXPECT_FLOAT_EQ(state.tracks[0].meter[0], 0.0F);
    converter.handle_daw_message(state_message(0x49, 2, 0, meters));
    EXPECT_FLOAT_EQ(state.tracks[0].meter[0], 1.0F);
    EXPECT_FLOAT_EQ(state.tracks[0].meter[1], 0.0F);
    EXPECT_FLOAT_EQ(state.tracks[7].meter[1], 1.0F);

    converter.handle_daw_message(state_message(0x40, 6, 4));
    // Type 6 is the master track, while 9 reads as empty.
    converter.handle_daw_message(daw_flag_change{104, 9});
    EXPECT_EQ(state.tracks[4].type, daw_track_type::master);
    EXPECT_EQ(state.selected_track_type, daw_track_type::empty);
}

TEST_F(Converter, TempoInAndOut)
{
    // The groups are 7 bits wide, lowest first: 0x61 * 128 + 0x6B * 16384 + 0x17 * 2097152 = 50
    // 000 000, and 6 000 000 000 / 50 000 000 = 120 bpm. The s suffix keeps the leading NUL, which
    // would end a plain C string.
    converter.handle_daw_message(state_message(25, 0, 0, "\x00\x61\x6b\x17"s));
    EXPECT_FLOAT_EQ(state.tempo, 120.0F);
    // No bytes mean a beat length of 0, which gives the upper limit instead of a division by zero.
    converter.handle_daw_message(state_message(25, 0, 0));
    EXPECT_FLOAT_EQ(state.tempo, 999.0F);

    converter.send_tempo(120.0F);
    EXPECT_EQ(last_message(), (std::vector<std::uint8_t>{25, 0, 0, 0x00, 0x61, 0x6B, 0x17, 0x00}));
    // 0.5 is raised to 1 bpm, or 6 000 000 000 units. That is more than 32 bits hold and needs the
    // fifth group.
    converter.send_tempo(0.5F);
    EXPECT_EQ(last_message(), (std::vector<std::uint8_t>{25, 0, 0, 0x00, 0x78, 0x02, 0x2D, 0x16}));
}

TEST_F(Converter, CommandsStepsAndDeltas)
{
    converter.send_device_hello();
    converter.send_button(daw_command::play);
    // Backward is -1 as 7-bit two's complement, hence 127; forward is 1.
    converter.send_step(daw_command::track_navigation, false);
    converter.send_step(daw_command::clip_navigation, true);
    // Steps are limited to 63 either way: -100 becomes -63, sent as 128 - 63 = 65, and 100 becomes
    // 63.
    converter.send_encoder_steps(-100);
    converter.send_loop_encoder_steps(100);
    converter.send_encoder_delta(0.5F);
    converter.send_track_command(daw_command::track_solo, 2);
    // Track 8 does not exist, so no second solo command appears in the list.
    converter.send_track_command(daw_command::track_solo, 8);
    // Controller 8 is answered with the same number and value, the last entry expected.
    converter.handle_daw_message(daw_flag_change{8, 42});
    EXPECT_EQ(commands, (std::vector<sent_command>{{1, 4}, {16, 1}, {48, 127}, {50, 1}, {52, 65}, {53, 63}, {100, 32},
                                                   {68, 2}, {8, 42}}));
    commands.clear();
    for (const auto& [version, value] : {std::pair{1, 0}, std::pair{2, 31}, std::pair{3, 31}, std::pair{4, 32}}) {
        converter.set_device_protocol_version(static_cast<std::uint8_t>(version));
        converter.send_encoder_delta(0.5F);
        EXPECT_EQ(commands.back().value, value) << version;
    }
}

TEST_F(Converter, ChangesUseCommandsOrTheHighResolutionMessage)
{
    // A zero delta sends no 7-bit command, unlike the high-resolution form further down.
    converter.change_parameter(3, 0.0F);
    converter.change_track_volume(3, 0.0F);
    EXPECT_TRUE(commands.empty());
    converter.change_track_volume(3, 0.25F);
    converter.change_track_pan(8, 0.25F);
    converter.change_parameter(2, -0.25F);
    // 83 is 80 plus track 3, and 114 is 112 plus parameter 2. The delta 0.25 * 63 = 15.75 rounds
    // to 16; -16 is sent as 128 - 16 = 0x70. Track 8 yields nothing.
    EXPECT_EQ(commands, (std::vector<sent_command>{{83, 16}, {114, 0x70}}));
    EXPECT_TRUE(messages.empty());

    // Flag 6 switches to the high-resolution message, which goes out even for a zero delta.
    converter.handle_daw_message(daw_flag_change{6, 1});
    converter.change_track_volume(3, 0.0F);
    EXPECT_EQ(last_message(), (std::vector<std::uint8_t>{0x7F, 0, 3, 0, 0}));
    converter.change_parameter(1, -1.0F);
    // -8191 in 14-bit two's complement, low 7 bits first.
    EXPECT_EQ(last_message(), (std::vector<std::uint8_t>{0x7F, 2, 1, 0x01, 0x40}));
    // Still the two earlier commands: the message replaces the command and does not accompany it.
    EXPECT_EQ(commands.size(), 2u);
}

TEST_F(Converter, ChainsWholeOrInChunksAndSelectionPaths)
{
    // The two NUL bytes in a row form an empty item that ends the chain, so Delay is not counted.
    converter.handle_daw_message(state_message(0x71, 0, 0, "{\"n\":\"EQ\"}\0Reverb\0\0Delay"s));
    EXPECT_EQ(state.plugin_chain_count, 2u);
    EXPECT_EQ(state.plugin_chains_received, 1u);

    // Here the value 2 announces two chunks. The chain counts as received once index 1 arrives,
    // and the joined bytes hold A and B.
    converter.handle_daw_message(state_message(0x71, 2, 0, "A\0"s));
    EXPECT_EQ(state.plugin_chains_received, 1u);
    converter.handle_daw_message(state_message(0x71, 2, 1, "B"));
    EXPECT_EQ(state.plugin_chains_received, 2u);
    EXPECT_EQ(state.plugin_chain_count, 2u);

    // The index byte is the first element of the path and the payload supplies the others.
    converter.handle_daw_message(state_message(0x70, 0, 1, "\x02\x03"s));
    EXPECT_EQ(state.plugin_selection_path, (std::vector<std::uint8_t>{1, 2, 3}));
    converter.send_plugin_selection({1, 1});
    EXPECT_EQ(last_message(), (std::vector<std::uint8_t>{0x70, 0, 1, 1}));
    const auto sent = messages.size();
    // 200 does not fit into 7 bits, so the whole selection is refused: nothing is sent and the
    // path stays at the last one sent.
    converter.send_plugin_selection({1, 200});
    EXPECT_EQ(messages.size(), sent);
    EXPECT_EQ(state.plugin_selection_path, (std::vector<std::uint8_t>{1, 1}));
}

TEST(ConverterWithoutSenders, UpdatesItsStateAndSendsNothing)
{
    // Both senders are null, so every sending call below must return without calling them while
    // received messages still update the state.
    DawStateConverter converter{nullptr, nullptr, 1};
    EXPECT_EQ(converter.state().track_orientation, 1u);
    EXPECT_TRUE(converter.tempo_flag());
    converter.send_button(daw_command::play);
    converter.send_tempo(100.0F);
    converter.handle_daw_message(daw_flag_change{6, 1});
    converter.change_track_volume(0, 0.5F);
    converter.handle_daw_message(daw_flag_change{16, 1});
    EXPECT_TRUE(converter.state().flag_16());
    converter.set_device_protocol_version(4);
    EXPECT_FALSE(converter.tempo_flag());
}

}  // namespace
