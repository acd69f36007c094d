/*
 * Feeds tempo estimates from a table to the observer and reads back the tempo its clock ends up
 * with.
 */
#include "engines/embedded/midi_clock_observer.hpp"

#include "base/midi/tests/recording_midi_sender.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vq::odr::renderer {
namespace {

TEST(MidiClockObserver, AnOutsideTempoIsKeptWithinTheClocksRange)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float estimate, tempo;
    } rows[] = {
        {std::numeric_limits<float>::quiet_NaN(), 90.0F},
        {infinity, 90.0F},
        {-infinity, 90.0F},
        {0.0F, 90.0F},
        {-120.0F, 90.0F},
        {0.25F, 1.0F},
        {1500.0F, 999.0F},
        {999.0F, 999.0F},
        {121.5F, 121.5F},
    };
    boost::asio::io_context midi;
    for (const auto& row : rows) {
        auto clock = std::make_shared<midi_clock>(midi, std::make_shared<vq::midi_support::testing::recording_midi_sender>());
        // The clock starts at 90, a value no estimate has, so a refused estimate shows as 90
        // unchanged: NaN, infinities, zero and negatives. Positive ones are clamped, 0.25 to 1 and
        // 1500 to 999.
        clock->set_tempo(90.0F);
        midi_clock_observer observer(clock);
        observer.on_tempo(row.estimate);
        EXPECT_EQ(clock->tempo(), row.tempo) << row.estimate;
    }
}

}  // namespace
}  // namespace vq::odr::renderer
