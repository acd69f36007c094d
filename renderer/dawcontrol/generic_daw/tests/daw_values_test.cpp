/*
 * Checks the plain conversions behind the DAW messages: names to DAW kinds, tempos to and from
 * 7-bit groups, and encoder deltas to their two wire forms. The functions keep no state, so each
 * expectation stands alone and most probe a limit or a rounding step.
 */
#include "dawcontrol/generic_daw/daw_values.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace vq::generic_daw;

TEST(DawValues, KnowsTheDawKindsCaseSensitively)
{
    EXPECT_EQ(daw_kind_from_name("Live"), daw_kind::live);
    EXPECT_EQ(daw_kind_from_name("live"), daw_kind::unknown);
    // The whole name has to match, so a version number appended to it makes it unknown.
    EXPECT_EQ(daw_kind_from_name("Live 12"), daw_kind::unknown);
    EXPECT_EQ(daw_kind_from_name("Bitwig"), daw_kind::bitwig);
    EXPECT_EQ(daw_kind_from_name("Cubase"), daw_kind::cubase);
    EXPECT_EQ(daw_kind_from_name("Digital Performer"), daw_kind::digital_performer);
    EXPECT_EQ(daw_kind_from_name("Performer Lite"), daw_kind::performer_lite);
    EXPECT_EQ(daw_kind_from_name("Logic Pro"), daw_kind::logic_pro);
    EXPECT_EQ(daw_kind_from_name("Logic Pro X"), daw_kind::logic_pro);
    EXPECT_EQ(daw_kind_from_name("Logic"), daw_kind::unknown);
    EXPECT_EQ(daw_kind_from_name(""), daw_kind::unknown);
}

TEST(DawValues, ReceivedTempoIsClampedAndNeverShiftsPastSixtyFourBits)
{
    // 50 000 000 = 120 bpm.
    EXPECT_FLOAT_EQ(tempo_from_payload(std::vector<std::uint8_t>{0x00, 0x61, 0x6B, 0x17}), 120.0F);
    EXPECT_FLOAT_EQ(tempo_from_payload({}), 999.0F);
    // A length of 1 unit would be 6 000 000 000 bpm and is limited to 999.
    EXPECT_FLOAT_EQ(tempo_from_payload(std::vector<std::uint8_t>{0x01}), 999.0F);
    // Twelve groups carry 84 bits; the excess must count as a very long beat, not vanish.
    std::vector<std::uint8_t> huge(12, 0x7F);
    EXPECT_FLOAT_EQ(tempo_from_payload(huge), 1.0F);
    std::vector<std::uint8_t> tenth_group(10, 0x00);
    // Group ten starts at bit 63, so its second bit is 64. If it were lost, the length would be 0
    // and the result 999 instead of 1.
    tenth_group[9] = 0x02;  // bit 64
    EXPECT_FLOAT_EQ(tempo_from_payload(tenth_group), 1.0F);
}

TEST(DawValues, SentTempoIsFiveSevenBitGroups)
{
    EXPECT_EQ(tempo_payload(120.0F), (std::array<std::uint8_t, 5>{0x00, 0x61, 0x6B, 0x17, 0x00}));
    EXPECT_EQ(tempo_payload(0.5F), tempo_payload(1.0F));
    EXPECT_EQ(tempo_payload(5000.0F), tempo_payload(999.0F));
    // At 1 bpm the fifth group is not zero, so the round trip covers all five.
    EXPECT_FLOAT_EQ(tempo_from_payload(tempo_payload(1.0F)), 1.0F);
}

TEST(DawValues, RelativeDeltasFollowTheDeviceProtocolVersion)
{
    struct row {
        std::uint32_t version;
        double delta;
        std::uint8_t value;
    };
    // Version 1 sends just a direction once a whole step is reached. Versions 2 and 3 cut 0.5 * 63
    // = 31.5 to 31, while version 4 rounds it to 32. Negative results are taken from 128: -31 is
    // 97.
    for (const row& r : {row{1, 0.9, 0}, row{1, 1.5, 1}, row{1, 3.0, 1}, row{1, -1.5, 127}, row{1, -3.0, 127},
                         row{2, 0.5, 31}, row{3, -0.5, 97}, row{4, 0.5, 32}, row{4, -0.5, 96}, row{4, 1.0, 63},
                         row{4, 2.0, 63}, row{4, -1.0, 65}, row{4, -2.0, 65}, row{0, 0.1, 6}}) {
        EXPECT_EQ(relative_delta_value(r.version, r.delta), r.value) << r.version << " " << r.delta;
    }
}

TEST(DawValues, HighResolutionDeltasAreFourteenBitTwosComplement)
{
    // 1.0 is 8191, split into the low 7 bits 0x7F and the high 7 bits 0x3F; 5.0 is limited to the
    // same.
    EXPECT_EQ(high_resolution_delta(1.0), (std::array<std::uint8_t, 2>{0x7F, 0x3F}));
    EXPECT_EQ(high_resolution_delta(5.0), (std::array<std::uint8_t, 2>{0x7F, 0x3F}));
    EXPECT_EQ(high_resolution_delta(-1.0), (std::array<std::uint8_t, 2>{0x01, 0x40}));
    EXPECT_EQ(high_resolution_delta(0.0), (std::array<std::uint8_t, 2>{0x00, 0x00}));
}

}  // namespace
