/*
 * Checks the chain record's path from MessagePack into plugin_chain_model_data and back. Literals
 * are unpacked and converted by read(), and the outcome is compared as a whole record, as an
 * exception or as captured log lines. Missing keys only warn, while values of the wrong kind
 * throw. Writing is compared byte by byte without a registry; with one, the start is compared and
 * the rest is read back. entry() and entry_record() describe the same plug-in on the wire and in
 * memory, so a change to one needs the same change in the other.
 */
#include "models/plugin_chain/plugin_chain_model_data.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::msgpack_support::symbol_registry;
using lines = std::vector<std::string>;

// The start of the warning line; tests append the name of the key.
const std::string missing = "warning: match_dictionary_elements: expected key missing: ";

// The length is given because the first byte is zero: a view built from the pointer alone would
// end there and be empty.
constexpr std::string_view identifier_bytes{"\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16};
constexpr boost::uuids::uuid identifier{
    {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}};

plugin_chain_model_data read(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    // The handle owns the memory the object points into, so it has to live until the conversion is
    // done. The returned record owns its strings and no longer needs it.
    const auto unpacked = input.unpacked();
    return convert_plugin_chain_model_data(unpacked.get(), registry);
}

// The flags alternate between true and false, so a mix-up of two neighbouring ones shows. The type
// is a literal so that a test can pass null as well as text.
msgpack_literal entry(std::string_view name, const msgpack_literal& type)
{
    return map({{"name", name},
                {"identifier", bin(identifier_bytes)},
                {"can_bypass", true},
                {"bypass_enabled", false},
                {"can_remove", true},
                {"can_move_forward", false},
                {"can_move_backward", true},
                {"type", type},
                {"supported_vts_version", "vts2"}});
}

plugin_chain_entry entry_record(std::string name, std::optional<plugin_type> type)
{
    // Filled by position, so the values must follow the member order of plugin_chain_entry. The
    // last one is local_tag, which reading leaves absent.
    return {std::move(name), identifier, true, false, true, false, true, type, vts_version::vts2, std::nullopt};
}

class PluginChain : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so the lines of one test do not reach the next.
    vq::testing::log_capture log;
};

TEST_F(PluginChain, AChainLongerThanItsInlineCapacityIsReadCompletely)
{
    // Five plug-ins are one more than the inline capacity of four, and the current one is the
    // fifth, which needs the move to heap memory.
    const auto chain = read(map({{"plugins", array({entry("Keys", "instrument"), entry("Delay", "fx"),
                                                    entry("Reverb", nullptr), entry("EQ", "fx"), entry("Comp", "fx")})},
                                 {"current_plugin_index", 4}}));

    ASSERT_EQ(chain.plugins.size(), 5U);
    EXPECT_EQ(chain.plugins[0], entry_record("Keys", plugin_type::instrument));
    EXPECT_EQ(chain.plugins[2], entry_record("Reverb", std::nullopt));
    EXPECT_EQ(chain.plugins[4], entry_record("Comp", plugin_type::fx));
    EXPECT_EQ(chain.current_plugin_index, 4);
    // Compares addresses: the result points into the list rather than at a copy, so it is good
    // only until the list is changed or destroyed.
    EXPECT_EQ(chain.current_plugin(), &chain.plugins[4]);
    // A null type counts as a key that is present, so nothing is logged.
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(PluginChain, IdentifiersAreSixteenBytesOrTheirText)
{
    const auto text = map({{"identifier", "00112233-4455-6677-8899-aabbccddeeff"}});
    const auto as_text = read(map({{"plugins", array({text})}}));
    EXPECT_EQ(as_text.plugins.at(0).identifier, identifier);
    const auto as_bytes = read(map({{"plugins", array({map({{"identifier", bin(identifier_bytes)}})})}}));
    EXPECT_EQ(as_bytes.plugins.at(0).identifier, identifier);

    // One byte too few, one too many, a text of 37 characters instead of 36, and a number.
    for (const auto& refused : {bin(identifier_bytes.substr(0, 15)), bin(std::string(17, 'x')),
                                msgpack_literal("00112233-4455-6677-8899-aabbccddeeff0"), msgpack_literal(1)}) {
        EXPECT_THROW(read(map({{"plugins", array({map({{"identifier", refused}})})}})), msgpack::type_error);
    }
}

TEST_F(PluginChain, RefusesWrongKindsAndUnknownNames)
{
    // Null is accepted for a type but not for the list or an entry. Names are compared with their
    // case, and a number is no version without a registry, even 2, the value of vts2. The index
    // must be an integer from -2147483648 to 2147483647; the two large values lie one outside each
    // end, and 1.0 is refused although it is whole.
    const std::vector<msgpack_literal> refused{
        map({{"plugins", nullptr}}),
        map({{"plugins", array({nullptr})}}),
        map({{"plugins", array({map({{"type", "effect"}})})}}),
        map({{"plugins", array({map({{"type", "Fx"}})})}}),
        map({{"plugins", array({map({{"supported_vts_version", 2}})})}}),
        map({{"plugins", array({map({{"can_bypass", 1}})})}}),
        map({{"current_plugin_index", 2147483648LL}}),
        map({{"current_plugin_index", -2147483649LL}}),
        map({{"current_plugin_index", 1.0}}),
        array({}),
    };
    for (const auto& input : refused) {
        EXPECT_THROW(read(input), msgpack::type_error);
    }
}

TEST_F(PluginChain, MissingKeysWarnAndKeepTheDefaults)
{
    const auto chain = read(map({{"plugins", array({map({{"name", "Keys"},
                                                         {"identifier", bin(identifier_bytes)},
                                                         {"can_bypass", true},
                                                         {"can_remove", true},
                                                         {"can_move_forward", true},
                                                         {"can_move_backward", true},
                                                         {"type", nullptr},
                                                         {"supported_vts_version", nullptr}})})}}));

    EXPECT_FALSE(chain.plugins.at(0).bypass_enabled);
    EXPECT_EQ(chain.current_plugin_index, 0);
    // The warning from inside the entry comes before the one for the outer record. The two null
    // values are present and cause none.
    EXPECT_EQ(log.lines(), (lines{missing + "bypass_enabled", missing + "current_plugin_index"}));
}

TEST_F(PluginChain, WithARegistryKeysNamesAndVersionsMayBeIds)
{
    // Ids follow the order of this list from 0, so "name" is 2, "vts1" is 4 and "Keys" is 5.
    // "type" is left out, which makes the entry below mix id keys with a text key.
    const auto registry = registry_of({"plugins", "current_plugin_index", "name", "supported_vts_version", "vts1",
                                       "Keys", "instrument"});
    // In the last pair 1 is the id of the key, but 0 is the plain index and is not looked up.
    const auto chain = read(map({{0, array({map({{2, 5}, {"type", 6}, {3, 4}})})}, {1, 0}}), registry.get());

    ASSERT_EQ(chain.plugins.size(), 1U);
    EXPECT_EQ(chain.plugins[0].name, "Keys");
    EXPECT_EQ(chain.plugins[0].type, plugin_type::instrument);
    EXPECT_EQ(chain.plugins[0].supported_vts_version, vts_version::vts1);
    // An id whose name is no version.
    EXPECT_THROW(read(map({{0, array({map({{3, 5}})})}}), registry.get()), msgpack::type_error);
}

TEST_F(PluginChain, AnIndexOutsideTheListIsStoredButNoCurrentPluginPredicateHolds)
{
    auto chain = read(map({{"plugins", array({entry("A", "fx"), entry("B", "fx")})}, {"current_plugin_index", -1}}));
    EXPECT_EQ(chain.current_plugin_index, -1);

    // With two plug-ins, 2 is the first position past the end. entry() permits bypassing and
    // removing, so for those two it is the index that makes the answer false.
    for (const int index : {-1, 2, 100}) {
        chain.current_plugin_index = index;
        EXPECT_EQ(chain.current_plugin(), nullptr) << index;
        EXPECT_FALSE(chain.can_move_current_forward()) << index;
        EXPECT_FALSE(chain.can_move_current_backward()) << index;
        EXPECT_FALSE(chain.can_remove_current()) << index;
        EXPECT_FALSE(chain.can_bypass_current()) << index;
    }

    // Index 0, the default, is also outside the list when the list is empty.
    const auto empty = read(map({{"plugins", array({})}, {"current_plugin_index", 0}}));
    EXPECT_FALSE(empty.has_plugins());
    EXPECT_FALSE(empty.has_previous_plugin());
    EXPECT_FALSE(empty.has_next_plugin());
    EXPECT_FALSE(empty.can_move_current_forward());
    EXPECT_FALSE(empty.can_move_current_backward());
    EXPECT_FALSE(empty.can_remove_current());
    EXPECT_FALSE(empty.can_bypass_current());
}

TEST_F(PluginChain, EntriesDifferingOnlyInTheUnencodedMemberAreNotEqual)
{
    plugin_chain_model_data a;
    a.plugins.push_back(entry_record("A", plugin_type::fx));
    plugin_chain_model_data b = a;
    EXPECT_EQ(a, b);
    // A tag of 0 differs from an absent tag. Two chains can therefore compare unequal although
    // they are written as the same bytes.
    b.plugins[0].local_tag = 0;
    EXPECT_NE(a, b);
}

TEST_F(PluginChain, WritesTheParametersWithTheIdentifierAsSixteenBinBytes)
{
    plugin_chain_model_data chain;
    // The tag of 7 must not appear in the bytes expected below.
    chain.plugins.push_back({"Keys", identifier, true, false, false, true, false, plugin_type::instrument,
                             std::nullopt, std::uint8_t{7}});
    chain.current_plugin_index = 200;

    // Spelled out as raw bytes where the encoding matters: C4 10 opens a BIN of 16 bytes, and 200
    // is CC C8 because it exceeds 127, the largest value that fits in one byte. The absent version
    // is written as null and its key is kept.
    const bytes expected =
        array({"synth",
               map({{"plugins", array({map({{"name", "Keys"},
                                            {"identifier", msgpack_literal::raw({0xC4, 0x10, 0x00, 0x11, 0x22, 0x33,
                                                                                 0x44, 0x55, 0x66, 0x77, 0x88, 0x99,
                                                                                 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff})},
                                            {"can_bypass", true},
                                            {"bypass_enabled", false},
                                            {"can_remove", false},
                                            {"can_move_forward", true},
                                            {"can_move_backward", false},
                                            {"type", "instrument"},
                                            {"supported_vts_version", nullptr}})})},
                    {"current_plugin_index", msgpack_literal::raw({0xCC, 0xC8})}})})
            .encoded();
    EXPECT_EQ(written([&](auto& packer) { pack_plugin_chain_model_data(packer, nullptr, vq::symbol("synth"), chain); }),
              expected);

    const auto registry = registry_of({"synth", "plugins", "current_plugin_index", "instrument"});
    const bytes with_ids = written(
        [&](auto& packer) { pack_plugin_chain_model_data(packer, registry.get(), vq::symbol("synth"), chain); });
    // An array of 2, id 0 for the client, a map of 2, id 1 for "plugins", an array of 1 and a map
    // of 9. The entry has ten members; local_tag is the one not written.
    const bytes head{0x92, 0x00, 0x82, 0x01, 0x91, 0x89};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), with_ids.begin()));
    plugin_chain_model_data read_back = chain;
    // The tag was never written, so it has to go before the comparison.
    read_back.plugins[0].local_tag.reset();
    // Skips the array header and the client's id, one byte each, to leave the record alone. A
    // client name sent as text would take more than one byte.
    EXPECT_EQ(read(msgpack_literal::raw(bytes(with_ids.begin() + 2, with_ids.end())), registry.get()), read_back);
}

}  // namespace
