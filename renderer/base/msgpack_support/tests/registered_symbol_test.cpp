/*
 * Checks names that travel either as a registry id or as text, in both directions. Reading turns
 * an id into its registered name and accepts text as it stands; the symbol conversion also logs a
 * warning for text once the registry has entries. Writing picks the id when the name is registered
 * and the text otherwise. The fixture offers a filled registry, an empty one and a log capture.
 */
#include "base/msgpack_support/registered_symbol.hpp"
#include "base/msgpack_support/testing/packed.hpp"
#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vq::symbol;
using namespace vq::msgpack_support;
using vq::msgpack_support::testing::packed;

// Unsigned bytes, so that values such as 0xCC compare equal to the expected literals even where
// char is signed.
std::vector<unsigned char> bytes_of(const msgpack::sbuffer& buffer)
{
    return {buffer.data(), buffer.data() + buffer.size()};
}

class RegisteredSymbol : public ::testing::Test {
protected:
    RegisteredSymbol()
    {
        // Added in this order, the names get the ids 0, 1 and 2.
        for (const char* name : {"zero", "one", "two"}) {
            registry.add(symbol(name));
        }
    }

    symbol_registry registry;
    symbol_registry empty_registry;
    vq::testing::log_capture log;
};

TEST_F(RegisteredSymbol, IdsAreReadThroughTheRegistry)
{
    EXPECT_EQ(convert_registered_symbol(packed(2).get(), &registry), symbol("two"));
    EXPECT_EQ(convert_registered_symbol_text(packed(1).get(), &registry), "one");
    EXPECT_EQ(convert_registered_string(packed(0).get(), &registry), "zero");

    // 3 is the first id not taken. -1 and 65536 do not fit into 16 bits: cut down, 65536 would
    // become 0 and wrongly name "zero".
    for (const auto& id : {packed(3), packed(-1), packed(65536)}) {
        EXPECT_THROW(convert_registered_symbol(id.get(), &registry), msgpack::type_error);
        EXPECT_THROW(convert_registered_symbol_text(id.get(), &registry), msgpack::type_error);
        EXPECT_THROW(convert_registered_string(id.get(), &registry), msgpack::type_error);
    }
}

TEST_F(RegisteredSymbol, WithoutARegistryOnlyTextIsAName)
{
    const auto id = packed(1);
    EXPECT_THROW(convert_registered_symbol(id.get(), nullptr), msgpack::type_error);
    EXPECT_THROW(convert_registered_symbol_text(id.get(), nullptr), msgpack::type_error);
    EXPECT_THROW(convert_registered_string(id.get(), nullptr), msgpack::type_error);

    const auto text = packed(std::string("name"));
    EXPECT_EQ(convert_registered_symbol(text.get(), nullptr), symbol("name"));
    EXPECT_EQ(convert_registered_symbol_text(text.get(), nullptr), "name");
    EXPECT_EQ(convert_registered_string(text.get(), nullptr), "name");
    // A floating-point number is neither an id nor text, even when its value is whole.
    EXPECT_THROW(convert_registered_symbol(packed(1.0).get(), nullptr), msgpack::type_error);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RegisteredSymbol, TextIsReportedOnlyOnceTheHandshakeFilledTheRegistry)
{
    const auto text = packed(std::string("by_name"));

    // With an empty registry no ids have been agreed on yet, so text is accepted without a
    // warning.
    EXPECT_EQ(convert_registered_symbol(text.get(), &empty_registry), symbol("by_name"));
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(convert_registered_symbol(text.get(), &registry), symbol("by_name"));
    EXPECT_EQ(convert_registered_symbol(text.get(), &registry), symbol("by_name"));
    const std::string warning =
        "warning: vq::symbol created from string \"by_name\". (for performance reasons please "
        "try to transfer it via integer encoding)";
    // Two conversions give two warnings: a repeated name is reported again.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{warning, warning}));

    log.clear();
    // The two conversions that yield text rather than a symbol stay silent for the same input.
    EXPECT_EQ(convert_registered_symbol_text(text.get(), &registry), "by_name");
    EXPECT_EQ(convert_registered_string(text.get(), &registry), "by_name");
    EXPECT_TRUE(log.lines().empty());
}

TEST(PackRegisteredSymbol, WritesTheIdWhenRegisteredElseTheText)
{
    symbol_registry registry;
    // 300 names give the ids 0 to 299, enough to need one, two and three bytes when packed.
    for (int i = 0; i < 300; ++i) {
        registry.add(symbol("name_" + std::to_string(i)));
    }
    struct row {
        const symbol_registry* registry;
        symbol name;
        std::vector<unsigned char> bytes;
    };
    const std::string long_name(40, 'x');
    // msgpack uses the shortest form: 5 is a single byte, 200 is CC C8, and 299 is CD followed by
    // 01 2B, high byte first. A3 starts a str of three bytes, used both without a registry and for
    // a name it does not hold.
    const row rows[] = {
        {&registry, symbol("name_5"), {0x05}},
        {&registry, symbol("name_200"), {0xCC, 0xC8}},
        {&registry, symbol("name_299"), {0xCD, 0x01, 0x2B}},
        {nullptr, symbol("abc"), {0xA3, 0x61, 0x62, 0x63}},
        {&registry, symbol("abc"), {0xA3, 0x61, 0x62, 0x63}},
    };
    for (const row& r : rows) {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> packer(buffer);
        pack_registered_symbol(packer, r.registry, r.name);
        EXPECT_EQ(bytes_of(buffer), r.bytes) << r.name.view();
    }

    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    pack_registered_symbol(packer, nullptr, symbol(long_name));
    // 40 characters exceed the 31 that fit a one-byte str header, so the header is D9 and the
    // length: 2 + 40 = 42 bytes.
    ASSERT_EQ(buffer.size(), 42u);
    EXPECT_EQ(bytes_of(buffer)[0], 0xD9);
    EXPECT_EQ(bytes_of(buffer)[1], 40);
}

}  // namespace
