/*
 * Checks what the main and the DAW function answer: fixed resource and channel texts, and a device
 * info text built from a provider that a test can change between calls. Built answers are views
 * into a buffer that the next answer reuses, so an older one has to be copied to be kept. The last
 * test covers make_muid and channel_title.
 */
#include "engines/midi_ci/midi_function.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace vq::odr::renderer {
namespace {

class fixed_provider final : public abstract_midi_function_data_provider {
public:
    std::string_view manufacturer() const override { return "Varquist"; }
    std::string_view family() const override { return "Tamsor K MK3"; }
    std::string_view model() const override { return "Tamsor K61"; }
    std::string_view version() const override { return "6.6.6 dev"; }
    std::string_view serial_number() const override { return serial; }
    midi_device_identity device_identity() const override { return identity; }

    // A quote, a backslash and a newline, which take short escapes in the expected JSON.
    std::string serial = "AB\"12\\3\n";
    midi_device_identity identity{0x00201A, 0x2110, 61, 0x0060606};
};

class MidiFunction : public ::testing::Test {
protected:
    std::shared_ptr<fixed_provider> provider = std::make_shared<fixed_provider>();
    main_midi_function main{nullptr, provider};
    daw_midi_function daw{nullptr, provider};
};

TEST_F(MidiFunction, FixedTextsAndGroups)
{
    constexpr std::string_view resources = R"([{"resource":"DeviceInfo"},{"resource":"ChannelList"}])";
    EXPECT_EQ(main.resource_list(), resources);
    EXPECT_EQ(daw.resource_list(), resources);
    EXPECT_EQ(main.channel_list(), R"([{"title":"Channel 1","channel":1}])");
    EXPECT_EQ(daw.channel_list(), R"([{"title":"MCU","channel":1}])");
    EXPECT_EQ(main.group(), 0);
    EXPECT_EQ(daw.group(), 1);
}

TEST_F(MidiFunction, DeviceInfoInMemberOrderWithEscapedStringsAndTruncatedNumbers)
{
    // The family, model and version are split into 7-bit parts, low part first: 0x2110 is 66 * 128
    // + 16 and gives [16,66]. The manufacturer id goes out as whole bytes, high byte first.
    EXPECT_EQ(main.device_info(),
              R"({"manufacturer":"Varquist","family":"Tamsor K MK3","model":"Tamsor K61","version":"6.6.6 dev",)"
              R"("serialNumber":"AB\"12\\3\n","manufacturerId":[0,32,26],"familyId":[16,66],"modelId":[61,0],)"
              R"("versionId":[6,12,24,0]})");

    // 14 bits of family and model, 28 of the version, the id's top byte unmasked.
    provider->identity = {0x7F0000, 0x4001, 0xFFFF, 0x1FFFFFFF};
    // A control character without a short escape must come out in the four-digit form.
    provider->serial = "\x01";
    const std::string text(daw.device_info());
    EXPECT_NE(text.find(R"("serialNumber":"\u0001")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("manufacturerId":[127,0,0],"familyId":[1,0],"modelId":[127,127],)"
                        R"("versionId":[127,127,127,127]})"),
              std::string::npos)
        << text;
}

TEST_F(MidiFunction, BuiltAnswersReuseTheResponseBuffer)
{
    const std::string_view first = main.device_info();
    // Comparing the two views alone would compare the buffer with itself, so the first text is
    // copied before the second call.
    const std::string copy(first);
    const std::string_view second = main.device_info();
    EXPECT_EQ(second, copy);
    EXPECT_EQ(second.data(), first.data());
    EXPECT_EQ(main.channel_list().data(), first.data());
}

TEST(MidiCiIdentifiers, MuidsLieInTheDeviceRangeAndTitlesAreBounded)
{
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t muid = make_muid();
        // The 28-bit values from 0xFFFFF00 up are reserved in MIDI-CI.
        EXPECT_LE(muid, 0xFFFFEFFu);
        seen.insert(muid);
    }
    EXPECT_GT(seen.size(), 990U);

    main_midi_function function(nullptr, nullptr);
    const std::uint32_t muid = function.muid();
    (void)function.resource_list();
    EXPECT_EQ(function.muid(), muid);

    EXPECT_EQ(channel_title(16), "Channel 16");
    // Caught by hand because the message is checked as well as the type. The title would need 18
    // characters.
    try {
        channel_title(1'000'000'000);
        FAIL() << "no exception";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "curr_size >= max_size()");
    }
}

}  // namespace
}  // namespace vq::odr::renderer
