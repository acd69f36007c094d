/*
 * Checks how browser filters are read from msgpack, changed in memory and written back. Small
 * helpers unpack a literal, pass it to one of the converters and return the record, which the
 * tests compare with expected values and captured log lines. Writer tests go the other way and
 * compare encoded bytes, so key order and integer form count as well as content. The tests
 * separate two outcomes on input: a missing key leaves a default and a warning, while a value of
 * the wrong kind throws.
 */
#include "models/browser/browser_filters.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::msgpack_support::symbol_registry;
using vq::odr::protocol::device_asset_id;
using lines = std::vector<std::string>;
using property = browser_filters_property;

// Start of the warning for an absent key; the tests append the key's name to it.
const std::string missing = "warning: match_dictionary_elements: expected key missing: ";

// With the default null registry, names are accepted as text only.
device_browser_filters filters(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    // Kept in a local because the converter works on an object inside it; it has to live until the
    // conversion returns.
    const auto unpacked = input.unpacked();
    return convert_browser_filters(unpacked.get(), registry);
}

property property_of(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return convert_browser_filters_property(unpacked.get(), registry);
}

// The value does not say which filter it belongs to, so the caller's property decides what shape
// is expected.
device_browser_filter_value value_of(property p, const msgpack_literal& input)
{
    const auto unpacked = input.unpacked();
    return convert_browser_filter_value(unpacked.get(), p, nullptr);
}

// As value_of, but for the selection alone, without the items.
browser_filter_selection selection_of(property p, const msgpack_literal& input)
{
    const auto unpacked = input.unpacked();
    return convert_browser_filter_selection(unpacked.get(), p, nullptr);
}

// Builds the array of one-key name maps that filters use as their items.
msgpack_literal names(std::initializer_list<const char*> texts)
{
    // A msgpack array header of one byte holds the count in its low four bits: two names give
    // 0x92. This works for at most 15 names, since 16 would spill into the marker bits.
    std::vector<std::uint8_t> encoded{static_cast<std::uint8_t>(0x90 | texts.size())};
    for (const char* text : texts) {
        // Each encoded map is a complete msgpack value, so appending them after the header gives a
        // valid array.
        const auto item = map({{"name", text}}).encoded();
        encoded.insert(encoded.end(), item.begin(), item.end());
    }
    return msgpack_literal::raw(encoded);
}

// GoogleTest builds a new fixture for each test, so the captured lines start empty every time.
class BrowserFilters : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(BrowserFilters, AnEmptyMapGivesTheDefaultsAndOneWarningPerKeyInPropertyOrder)
{
    EXPECT_EQ(filters(map({})), device_browser_filters{});
    EXPECT_EQ(log.lines(), (lines{missing + "brands", missing + "banks", missing + "subbanks", missing + "types",
                                  missing + "subtypes", missing + "characters", missing + "products",
                                  missing + "file_types", missing + "user_saved", missing + "favorites"}));
}

// The reader stores selections without checking them against the items; resolving an index to an
// item is left to selected_item.
TEST_F(BrowserFilters, KeepsSelectionsAsSent)
{
    const auto read = filters(map({
        {"brands", map({{"items", names({"A", "B"})}, {"selected_index", 3}})},
        {"banks", map({{"items", array({})}, {"selected_index", nullptr}})},
        {"types", map({{"items", array({map({{"name", "Pad"}, {"dimmed", true}})})}, {"selected_indexes", array({2, 0, 2})}})},
        {"file_types", map({{"items", names({"a", "b", "c", "d", "e"})}, {"selected_index", -1}})},
        {"products", map({{"items", array({map({{"name", "P"}, {"thumbnail_image", 18446744073709551615ull},
                                                {"accessible_name", nullptr}})})},
                          {"selected_index", 0}})},
        {"user_saved", true},
    }));

    // Index 3 is beyond the two items: it is kept as sent, and looking up the item gives null.
    EXPECT_EQ(read.brands.selected_index, 3);
    EXPECT_EQ(selected_item(read.brands), nullptr);
    EXPECT_EQ(read.banks.selected_index, std::nullopt);
    EXPECT_EQ(read.types.items, (std::vector<tag_item>{{"Pad", true}}));
    EXPECT_EQ(read.types.selected_indexes, (filter_indexes{2, 0, 2}));
    ASSERT_EQ(read.file_types.items.size(), 5u);
    EXPECT_EQ(read.file_types.items[4].name, "e");
    EXPECT_EQ(read.file_types.selected_index, -1);
    // The largest 64-bit value is read as an ordinary device id, not as an absent one.
    EXPECT_EQ(read.products.items.at(0).thumbnail_image, device_asset_id(18446744073709551615ull));
    ASSERT_NE(selected_item(read.products), nullptr);
    EXPECT_EQ(selected_item(read.products)->name, "P");
    EXPECT_TRUE(read.user_saved);
    // Only the four filters left out above are reported; the nil values count as present.
    EXPECT_EQ(log.lines(), (lines{missing + "subbanks", missing + "subtypes", missing + "characters",
                                  missing + "favorites"}));
}

// The inputs leave out most keys, which would only cause warnings, so the throw comes from the one
// bad value in each row.
TEST_F(BrowserFilters, RefusesValuesOfTheWrongKind)
{
    // 2147483648 is one more than a signed 32-bit index can hold, so it is refused rather than
    // wrapped to a negative index.
    const std::vector<std::pair<std::string, msgpack_literal>> refused{
        {"file type index nil", map({{"file_types", map({{"selected_index", nullptr}})}})},
        {"index beyond 32 bits", map({{"brands", map({{"selected_index", 2147483648ll}})}})},
        {"negative thumbnail", map({{"products", map({{"items", array({map({{"thumbnail_image", -1}})})}})}})},
        {"dimmed as integer", map({{"types", map({{"items", array({map({{"dimmed", 1}})})}})}})},
        {"switch as integer", map({{"user_saved", 1}})},
        {"item not a map", map({{"banks", map({{"items", array({"x"})}})}})},
        {"name as id without a registry", map({{"brands", map({{"items", array({map({{"name", 0}})})}})}})},
    };
    for (const auto& [what, input] : refused) {
        EXPECT_THROW(filters(input), msgpack::type_error) << what;
    }
}

TEST_F(BrowserFilters, NamesMayBeRegistryIdsAfterTheHandshake)
{
    // Ids are positions in this list, from 0. The input below therefore reads as products, items,
    // then one map whose name and accessible_name are both id 4, "Grand Piano".
    const auto registry = registry_of({"products", "items", "name", "accessible_name", "Grand Piano", "types"});
    const auto read = filters(map({{0, map({{1, array({map({{2, 4}, {3, 4}})})}})}}), registry.get());

    EXPECT_EQ(read.products.items.at(0).name, "Grand Piano");
    EXPECT_EQ(read.products.items.at(0).accessible_name, "Grand Piano");
    EXPECT_EQ(property_of(5, registry.get()), property::types);
    // Id 4 is known to the registry, but its text names no property. Id 5 fails without a
    // registry, and "Types" fails because case matters.
    EXPECT_THROW(property_of(4, registry.get()), msgpack::type_error);
    EXPECT_THROW(property_of(5), msgpack::type_error);
    EXPECT_THROW(property_of("Types"), msgpack::type_error);
    EXPECT_EQ(property_of("file_types"), property::file_types);
}

TEST_F(BrowserFilters, TheWriterUsesPropertyOrder)
{
    device_browser_filters record;
    record.file_types.items.push_back({"Preset"});
    record.favorites = true;
    // What an untouched filter looks like on the wire: its keys are still written, with nil for no
    // single selection and an empty array for no multiple selection.
    const auto empty_single = map({{"items", array({})}, {"selected_index", nullptr}});
    const auto empty_multi = map({{"items", array({})}, {"selected_indexes", array({})}});

    // The comparison is on bytes, so a changed key order fails even if the map's content is equal.
    EXPECT_EQ(written([&](auto& p) { pack_browser_filters(p, nullptr, record); }),
              map({{"brands", empty_single},
                   {"banks", empty_single},
                   {"subbanks", empty_single},
                   {"types", empty_multi},
                   {"subtypes", empty_multi},
                   {"characters", empty_multi},
                   {"products", empty_single},
                   {"file_types", map({{"items", names({"Preset"})}, {"selected_index", 0}})},
                   {"user_saved", false},
                   {"favorites", true}})
                  .encoded());
}

TEST_F(BrowserFilters, AProductWithoutAnIdYetIsWrittenWithAllBitsSet)
{
    using vq::odr::protocol::host_models::file_asset;
    browser_filters<file_asset> record;
    // One asset has id 7 and the other has none yet. The second must still be written as an
    // unsigned integer, 18446744073709551615, and not as nil.
    record.products.items = {{"Known", file_asset{7}, "Known one"}, {"New", file_asset{}, std::nullopt}};
    const bytes out = written([&](auto& p) { pack_browser_filters(p, nullptr, record); });

    const bytes products = map({{"items", array({map({{"name", "Known"}, {"thumbnail_image", 7},
                                                      {"accessible_name", "Known one"}}),
                                                 map({{"name", "New"}, {"thumbnail_image", 18446744073709551615ull},
                                                      {"accessible_name", nullptr}})})},
                                {"selected_index", nullptr}})
                                .encoded();
    // Looks for the products map inside the whole output, so the other filters do not matter here.
    EXPECT_NE(std::search(out.begin(), out.end(), products.begin(), products.end()), out.end());
}

TEST_F(BrowserFilters, OneFilterIsReadAsThePropertysFilter)
{
    EXPECT_EQ(value_of(property::file_types, map({{"items", array({})}})),
              device_browser_filter_value(carousel_filter<filetype_item>{}));
    // Has to come before the later reads, because one of them leaves out selected_index too and
    // would add a second line.
    EXPECT_EQ(log.lines(), lines{missing + "selected_index"});
    EXPECT_EQ(value_of(property::subbanks, map({{"items", names({"S"})}, {"selected_index", 0}})),
              device_browser_filter_value(single_selection_filter<bank_item>{{{"S"}}, 0}));
    EXPECT_EQ(value_of(property::favorites, true), device_browser_filter_value(true));
    EXPECT_THROW(value_of(property::favorites, map({})), msgpack::type_error);
    EXPECT_THROW(value_of(property::brands, true), msgpack::type_error);

    auto record = device_browser_filters{};
    EXPECT_TRUE(apply_filter(record, property::subbanks, value_of(property::subbanks, map({{"items", names({"S"})}}))));
    EXPECT_EQ(record.subbanks.items, (std::vector<bank_item>{{"S"}}));
    const auto before = record;
    // A boolean is not a brands filter: the call reports false, logs a warning and leaves the
    // record as it was.
    EXPECT_FALSE(apply_filter(record, property::brands, device_browser_filter_value(true)));
    EXPECT_EQ(record, before);
    EXPECT_TRUE(log.contains("warning: apply_filter: value does not fit filter brands; filters unchanged"));
}

TEST_F(BrowserFilters, SelectionsByPropertyAreOneTable)
{
    // sent must be read as selection for this filter, and wrong is a value of a kind that the
    // filter refuses.
    struct row {
        property filter;
        msgpack_literal sent;
        browser_filter_selection selection;
        msgpack_literal wrong;
    };
    // Covers the four selection kinds: an optional index (set and nil), a list of indexes, a plain
    // index and a switch. Nil is valid for products but wrong for file_types.
    const std::vector<row> rows{
        {property::brands, 1, std::optional<std::int32_t>(1), array({1})},
        {property::products, nullptr, std::optional<std::int32_t>(), 1.5},
        {property::characters, array({3, 1}), filter_indexes{3, 1}, 2},
        {property::file_types, 4, std::int32_t{4}, nullptr},
        {property::favorites, true, true, 1},
    };
    for (const auto& [filter, sent, selection, wrong] : rows) {
        const auto name = static_cast<int>(filter);
        EXPECT_EQ(selection_of(filter, sent), selection) << name;
        EXPECT_THROW(selection_of(filter, wrong), msgpack::type_error) << name;

        device_browser_filters record;
        // Makes the products row a real change. Its selection is empty, which is also the default,
        // so without this the first apply below would have nothing to change.
        record.products.selected_index = 5;
        const auto before = record;
        // Picks an alternative that cannot fit the row. Index 3 is the boolean one, so the
        // favorites row gets an integer and the others get a boolean; this number must follow the
        // variant's order.
        const browser_filter_selection other =
            selection.index() == 3 ? browser_filter_selection(std::int32_t{1}) : browser_filter_selection(false);
        // Unlike apply_filter, a selection of the wrong kind throws here, and it must do so before
        // anything is changed.
        EXPECT_THROW(apply_filter_selection(record, filter, other), std::bad_variant_access) << name;
        EXPECT_EQ(record, before) << name;

        // The result tells whether the record changed: true the first time, false when the same
        // selection is applied again.
        EXPECT_TRUE(apply_filter_selection(record, filter, selection)) << name;
        EXPECT_FALSE(apply_filter_selection(record, filter, selection)) << name;
        EXPECT_EQ(filter_selection_of(record, filter), selection) << name;
    }
}

}  // namespace
