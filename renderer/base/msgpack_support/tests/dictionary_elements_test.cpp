/*
 * Checks how msgpack maps are read into the fields of a record and how single keys are compared.
 * The fixture tests build a map by hand with the packer, pass it through read() and then look at
 * the record, the captured log lines or the exception. The last two tests call the key comparison
 * directly, once with a symbol registry and once on raw strings.
 */
#include "base/msgpack_support/dictionary_elements.hpp"
#include "base/msgpack_support/testing/packed.hpp"
#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vq::symbol;
using namespace vq::msgpack_support;

using packer = vq::msgpack_support::testing::test_packer;
using vq::msgpack_support::testing::packed_with;

struct record {
    bool enabled = false;
    // No map in these tests carries this value, so a field that was left alone can be told from
    // one that was filled.
    std::string name = "unchanged";
};

void read(const msgpack::object& object, record& r)
{
    match_dictionary_elements(object, dictionary_element<bool>("enabled", r.enabled),
                              dictionary_element<std::string>("name", r.name));
}

class DictionaryElements : public ::testing::Test {
protected:
    vq::testing::log_capture log;
    record r;
};

TEST_F(DictionaryElements, FillsEveryFieldWhateverTheOrderOfTheKeys)
{
    const auto map = packed_with([](packer& p) {
        p.pack_map(2);
        p.pack(std::string("name"));
        p.pack(std::string("keys"));
        p.pack(std::string("enabled"));
        p.pack(true);
    });

    read(map.get(), r);

    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.name, "keys");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DictionaryElements, RepeatedExtraAndBinKeysAreUnexpectedAndMissingKeysKeepTheirField)
{
    // The first "enabled" wins: the repeat with false is reported and the field stays true. The
    // bin key does not match although its bytes spell the field's name, so it is reported too and
    // "name" counts as missing.
    const auto map = packed_with([](packer& p) {
        p.pack_map(4);
        p.pack(std::string("enabled"));
        p.pack(true);
        p.pack(std::string("enabled"));
        p.pack(false);
        p.pack(std::string("extra"));
        p.pack(1);
        p.pack_bin(4);
        p.pack_bin_body("name", 4);
        p.pack(std::string("from a bin key"));
    });

    read(map.get(), r);

    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.name, "unchanged");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "warning: match_dictionary_elements: unexpected key found: \"enabled\"",
                               "warning: match_dictionary_elements: unexpected key found: \"extra\"",
                               "warning: match_dictionary_elements: unexpected key found: \"bmFtZQ==\"",
                               "warning: match_dictionary_elements: expected key missing: name",
                           }));
}

TEST_F(DictionaryElements, WrongValueTypesAndNonMapsEndTheRead)
{
    const auto integer_for_bool = packed_with([](packer& p) {
        p.pack_map(1);
        p.pack(std::string("enabled"));
        p.pack(1);
    });
    // The integer 1 is not taken for true.
    EXPECT_THROW(read(integer_for_bool.get(), r), msgpack::type_error);

    // Even an array without elements throws; it does not pass for a map whose keys are all
    // missing.
    const auto array = packed_with([](packer& p) { p.pack_array(0); });
    EXPECT_THROW(read(array.get(), r), msgpack::type_error);
}

TEST(DictionaryKey, SymbolKeysAlsoMatchTheirRegistryId)
{
    symbol_registry registry;
    registry.add(symbol("other"));
    registry.add(symbol("volume"));
    // "volume" has id 1 because "other" took 0. Only the key built with the registry can match a
    // number.
    const dictionary_key by_symbol(symbol("volume"), &registry);
    const dictionary_key by_text("volume");

    const auto id = packed_with([](packer& p) { p.pack(1); });
    const auto wrong_id = packed_with([](packer& p) { p.pack(0); });
    // The low 16 bits of 70000 are 4464, well past the two registered ids.
    const auto unknown_id = packed_with([](packer& p) { p.pack(70000); });
    const auto text = packed_with([](packer& p) { p.pack(std::string("volume")); });

    EXPECT_TRUE(by_symbol.matches(id.get()));
    EXPECT_TRUE(by_symbol.matches(text.get()));
    EXPECT_FALSE(by_symbol.matches(wrong_id.get()));
    EXPECT_FALSE(by_symbol.matches(unknown_id.get()));
    EXPECT_FALSE(by_text.matches(id.get()));
    for (const std::uint64_t wide : {65537ULL, 0x7FFFFFFF0001ULL}) {  // low 16 bits: 1
        EXPECT_TRUE(by_symbol.matches(packed_with([wide](packer& p) { p.pack(wide); }).get())) << wide;
    }
    // 65536 has the low 16 bits 0, which is the id of "other"; the two other values have 0xffff,
    // which is no_id.
    for (const std::uint64_t wide : {65536ULL, 0xFFFFULL, 0x1FFFFULL}) {
        EXPECT_FALSE(by_symbol.matches(packed_with([wide](packer& p) { p.pack(wide); }).get())) << wide;
    }
    EXPECT_TRUE(by_text.matches(text.get()));
}

TEST(MsgpackKeyEquals, ComparesLengthAndBytesOfStrOnly)
{
    const auto empty = packed_with([](packer& p) { p.pack(std::string()); });
    // The explicit length 3 keeps the zero byte and the "b". A comparison that stopped at the zero
    // byte would wrongly find this key equal to "a" below.
    const auto with_zero = packed_with([](packer& p) { p.pack(std::string("a\0b", 3)); });

    EXPECT_TRUE(msgpack_key_equals(empty.get(), ""));
    EXPECT_FALSE(msgpack_key_equals(empty.get(), "a"));
    EXPECT_TRUE(msgpack_key_equals(with_zero.get(), std::string_view("a\0b", 3)));
    EXPECT_FALSE(msgpack_key_equals(with_zero.get(), "a"));
}

}  // namespace
