#include "models/codec/record_codec.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using vq::odr::codec::read_record;
using vq::odr::codec::write_record;
using lines = std::vector<std::string>;

enum class mode : std::uint8_t { off, soft, loud };

struct sample {
    std::uint8_t volume = 100;
    ::mode mode = ::mode::soft;
    std::optional<std::string> label;
    friend bool operator==(const sample&, const sample&) = default;
};

// The same fields, with text keys only.
struct text_sample : sample {};

}  // namespace

namespace vq::odr::codec {

template <>
struct enum_names<mode> {
    static constexpr name_list<3> names{"off", "soft", "loud"};
};

template <>
struct record_layout<sample> {
    static constexpr std::tuple fields{
        field{"volume", &sample::volume},
        field{"mode", &sample::mode},
        field{"label", &sample::label},
    };
};

template <>
struct record_layout<text_sample> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"volume", &text_sample::volume},
        field{"mode", &text_sample::mode},
        field{"label", &text_sample::label},
    };
};

}  // namespace vq::odr::codec

namespace {

const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

template <typename Record = sample>
Record read(const msgpack_literal& input, const vq::msgpack_support::symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return read_record<Record>(unpacked.get(), registry);
}

class RecordReader : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(RecordReader, ReadsTheFieldsInAnyOrder)
{
    const sample expected{7, mode::loud, "seven"};

    EXPECT_EQ(read(map({{"volume", 7}, {"mode", "loud"}, {"label", "seven"}})), expected);
    EXPECT_EQ(read(map({{"label", "seven"}, {"volume", 7}, {"mode", "loud"}})), expected);
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(RecordReader, AnEmptyMapGivesTheStartValuesAndOneWarningPerFieldInFieldOrder)
{
    EXPECT_EQ(read(map({})), sample{});
    EXPECT_EQ(log.lines(), (lines{missing + "volume", missing + "mode", missing + "label"}));
}

TEST_F(RecordReader, ARepeatedKeyKeepsTheFirstValueAndWarnsOnce)
{
    const sample read_back = read(map({{"volume", 1}, {"mode", "off"}, {"volume", 2}, {"label", nullptr}}));

    EXPECT_EQ(read_back.volume, 1);
    EXPECT_EQ(log.lines(), lines{unexpected + "\"volume\""});
}

TEST_F(RecordReader, NilLeavesAnOptionalAbsentWithoutAWarningWhileAMissingKeyWarns)
{
    EXPECT_EQ(read(map({{"volume", 1}, {"mode", "off"}, {"label", nullptr}})).label, std::nullopt);
    EXPECT_EQ(log.lines(), lines{});

    EXPECT_EQ(read(map({{"volume", 1}, {"mode", "off"}})).label, std::nullopt);
    EXPECT_EQ(log.lines(), lines{missing + "label"});
}

TEST_F(RecordReader, WithARegistryIntegerKeysNameTheRegisteredSymbols)
{
    const auto registry = registry_of({"label", "mode", "volume"});

    EXPECT_EQ(read(map({{2, 9}, {1, "off"}, {"label", "x"}}), registry.get()), (sample{9, mode::off, "x"}));
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(RecordReader, KeysThatNameNoRegisteredFieldAreUnexpected)
{
    const auto registry = registry_of({"label", "mode", "volume", "other"});

    EXPECT_EQ(read(map({{0xFFFF, 1}, {-1, 2}, {4, 3}, {3, 4}, {bin("volume"), 5}}), registry.get()), sample{});
    EXPECT_EQ(log.lines(), (lines{unexpected + "65535", unexpected + "-1", unexpected + "4", unexpected + "3",
                                  unexpected + "\"dm9sdW1l\"", missing + "volume", missing + "mode",
                                  missing + "label"}));
}

TEST_F(RecordReader, WithoutARegistryAnIntegerKeyIsUnexpected)
{
    EXPECT_EQ(read(map({{2, 9}, {"mode", "off"}, {"label", nullptr}})).volume, 100);
    EXPECT_EQ(log.lines(), (lines{unexpected + "2", missing + "volume"}));
}

TEST_F(RecordReader, TextOnlyRecordsIgnoreTheRegistry)
{
    const auto registry = registry_of({"label", "mode", "volume", "loud"});

    EXPECT_EQ(read<text_sample>(map({{2, 9}, {"mode", "loud"}, {"label", nullptr}}), registry.get()).volume, 100);
    EXPECT_EQ(log.lines(), (lines{unexpected + "2", missing + "volume"}));
    EXPECT_THROW(read<text_sample>(map({{"mode", 3}}), registry.get()), msgpack::type_error);
}

TEST_F(RecordReader, ANonMapOrAValueOfTheWrongKindThrows)
{
    EXPECT_THROW(read(array({})), msgpack::type_error);
    EXPECT_THROW(read(nullptr), msgpack::type_error);
    EXPECT_THROW(read(map({{"volume", "loud"}})), msgpack::type_error);
    EXPECT_THROW(read(map({{"mode", "Loud"}})), msgpack::type_error);
}

TEST(RecordWriter, WritesEveryFieldInFieldOrderWithTextKeysWithoutARegistry)
{
    const sample record{200, mode::loud, std::nullopt};

    EXPECT_EQ(written([&](auto& packer) { write_record(packer, nullptr, record); }),
              map({{"volume", 200u}, {"mode", "loud"}, {"label", nullptr}}).encoded());
    EXPECT_EQ(written([&](auto& packer) { write_record(packer, nullptr, record); }),
              (bytes{0x83, 0xA6, 'v', 'o', 'l', 'u', 'm', 'e', 0xCC, 200, 0xA4, 'm', 'o', 'd', 'e', 0xA4, 'l', 'o', 'u',
                     'd', 0xA5, 'l', 'a', 'b', 'e', 'l', 0xC0}));
}

TEST(RecordWriter, WritesRegisteredKeysAndNamesAsIdsAndTheOthersAsText)
{
    const auto registry = registry_of({"loud", "volume"});
    const sample record{5, mode::loud, "x"};

    EXPECT_EQ(written([&](auto& packer) { write_record(packer, registry.get(), record); }),
              map({{1, 5}, {"mode", 0}, {"label", "x"}}).encoded());
    EXPECT_EQ(written([&](auto& packer) { write_record(packer, registry.get(), text_sample{record}); }),
              map({{"volume", 5}, {"mode", "loud"}, {"label", "x"}}).encoded());
}

TEST(RecordWriter, RefusesAnEnumerationValueWithoutAName)
{
    const sample record{5, static_cast<mode>(3), std::nullopt};

    EXPECT_THROW(written([&](auto& packer) { write_record(packer, nullptr, record); }), std::out_of_range);
}

}  // namespace
