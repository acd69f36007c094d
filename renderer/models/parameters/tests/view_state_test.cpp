/*
 * Checks how host and device view states are read from msgpack values, with the log captured
 * beside the result. The helpers build a literal, unpack it and pass the raw object to the reader,
 * with or without a symbol registry. Together the tests separate three outcomes: a nil or missing
 * value that yields a default, an unknown or missing key that only warns, and a value of the wrong
 * kind or range that throws.
 */
#include "models/parameters/view_state.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::msgpack_support::symbol_registry;
using lines = std::vector<std::string>;

// The tests append the key's name or number and compare whole lines, so both the wording and the
// order of the warnings are fixed here.
const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

parameter_page_host_owned_viewstate host(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    // The unpacked object must live until the read has finished, since the reader gets a pointer
    // into it. It is gone once the helper returns, so the result must not refer to it.
    const auto unpacked = input.unpacked();
    return read_host_owned_viewstate(unpacked.get(), registry);
}

parameter_page_device_owned_viewstate device(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return read_device_owned_viewstate(unpacked.get(), registry);
}

// A vts1 layout of one page holding one section with these slots.
msgpack_literal one_section(const msgpack_literal& slots)
{
    // The outer array holds the pages and the inner one the sections of a page. The nil
    // vts2_layout keeps the log free of a missing key warning.
    return map({{"vts1_layout", array({array({map({{"section_name", "Osc"}, {"parameters", slots}})})})},
                {"vts2_layout", nullptr}});
}

msgpack_literal parameter(long long id, const char* name)
{
    return map({{"id", id}, {"name", name}});
}

class ViewState : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(ViewState, LayoutsAreAbsentWhenNilAndWhenMissingButOnlyMissingWarns)
{
    // Nil is a valid way to say that there is no layout, so it leaves the log empty. A missing key
    // gives the same result but warns.
    EXPECT_EQ(host(map({{"vts1_layout", nullptr}, {"vts2_layout", nullptr}})), parameter_page_host_owned_viewstate{});
    EXPECT_EQ(log.lines(), lines{});
    EXPECT_EQ(host(map({})), parameter_page_host_owned_viewstate{});
    EXPECT_EQ(log.lines(), (lines{missing + "vts1_layout", missing + "vts2_layout"}));

    // An empty array is a layout without pages and must not be read as an absent one.
    const auto no_pages = host(map({{"vts1_layout", array({})}, {"vts2_layout", nullptr}}));
    ASSERT_TRUE(no_pages.vts1_layout);
    EXPECT_TRUE(no_pages.vts1_layout->empty());
}

TEST_F(ViewState, SectionsKeepEverySlotInOrderWithEmptyOnes)
{
    // Nil slots must stay in place, because a parameter's index in the section is its slot:
    // "Cutoff" has to remain slot 1.
    const auto sparse = host(one_section(array({nullptr, parameter(7, "Cutoff"), nullptr})));
    EXPECT_EQ(sparse.vts1_layout->at(0).at(0).parameters,
              (layout_slots{std::nullopt, layout_parameter{7, "Cutoff"}, std::nullopt}));

    // Twelve slots are more than one page of eight; the reader must neither cut the section nor
    // split it.
    const auto twelve = host(one_section(array({parameter(0, "a"), parameter(1, "b"), parameter(2, "c"),
                                                parameter(3, "d"), parameter(4, "e"), parameter(5, "f"),
                                                parameter(6, "g"), parameter(7, "h"), parameter(8, "i"),
                                                parameter(9, "j"), parameter(10, "k"), parameter(11, "l")})));
    const auto& slots = twelve.vts1_layout->at(0).at(0).parameters;
    ASSERT_EQ(slots.size(), 12u);
    EXPECT_EQ(slots[11], (layout_parameter{11, "l"}));
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(ViewState, ReadsTheVts2LayoutWithItsGroups)
{
    // 4294967295 is the largest id that fits 32 bits, so it must be read unchanged.
    const auto section = map({{"section_name", "Env"}, {"parameters", array({parameter(4294967295u, "Max")})}});
    // The group name is given as binary data, not as a string, and must still be read as text.
    const auto read = host(map({{"vts1_layout", nullptr},
                                {"vts2_layout", map({{"performance_mode", array({section})},
                                                     {"groups", array({map({{"group_name", bin("Amp")},
                                                                            {"sections", array({section})}})})}})}}));
    const layout_section expected{"Env", {layout_parameter{4294967295u, "Max"}}};
    EXPECT_EQ(read.vts2_layout, (vts2_layout{{expected}, {layout_group{"Amp", {expected}}}}));
}

TEST_F(ViewState, RefusesWrongKindsAndNumbersOutOfRange)
{
    // One bad slot refuses the whole input, even after a good one, as the first row shows. Nil is
    // accepted for vts1_layout and vts2_layout as a whole but not for performance_mode inside it.
    // The layout keys left out would only warn, so they do not cause the throw.
    const std::vector<std::pair<std::string, msgpack_literal>> refused{
        {"id 2^32", one_section(array({parameter(0, "x"), map({{"id", 4294967296ull}})}))},
        {"id -1", one_section(array({map({{"id", -1}})}))},
        {"slot not a map", one_section(array({1}))},
        {"performance_mode nil", map({{"vts2_layout", map({{"performance_mode", nullptr}, {"groups", array({})}})}})},
        {"page not an array", map({{"vts1_layout", array({map({})})}})},
    };
    for (const auto& [what, input] : refused) {
        EXPECT_THROW(host(input), msgpack::type_error) << what;
    }
}

TEST_F(ViewState, ReadsBothViewAddressForms)
{
    // 255 is the highest page an address can hold; the refusals below begin at 256.
    EXPECT_EQ(device(map({{"view_address", map({{"vts1_view_address", 255}})}, {"force_host_viewstate", true}})),
              (parameter_page_device_owned_viewstate{vts1_view_address{255}, true}));
    // A nil group_index means no group, which selects performance_mode, and it does not warn.
    EXPECT_EQ(device(map({{"view_address",
                           map({{"vts2_view_address",
                                 map({{"group_index", nullptr}, {"section_index", 2}, {"parameter_index", 8}})}})},
                          {"force_host_viewstate", false}})),
              (parameter_page_device_owned_viewstate{vts2_view_address{std::nullopt, 2, 8}, false}));
    EXPECT_EQ(log.lines(), lines{});

    // Without force_host_viewstate the flag is false, and the address that was given is still
    // read.
    EXPECT_EQ(device(map({{"view_address", map({{"vts1_view_address", 3}})}})),
              (parameter_page_device_owned_viewstate{vts1_view_address{3}, false}));
    EXPECT_EQ(log.lines(), lines{missing + "force_host_viewstate"});
}

TEST_F(ViewState, RefusesViewAddressesThatAreNotOneKnownForm)
{
    // force_host_viewstate is left out of these inputs. That only warns, so a throw must come from
    // the address.
    const auto address = [](const msgpack_literal& value) { return map({{"view_address", value}}); };
    // The map must hold exactly one entry with a known name: two are refused although the first is
    // valid by itself. Numbers are not converted either, so 1.0 is no section index and 1 is no
    // flag.
    const std::vector<std::pair<std::string, msgpack_literal>> refused{
        {"no entry", address(map({}))},
        {"two entries", address(map({{"vts1_view_address", 0}, {"vts2_view_address", map({})}}))},
        {"other name", address(map({{"vts3_view_address", 0}}))},
        {"page 256", address(map({{"vts1_view_address", 256}}))},
        {"page -1", address(map({{"vts1_view_address", -1}}))},
        {"group 256", address(map({{"vts2_view_address", map({{"group_index", 256}})}}))},
        {"section as float", address(map({{"vts2_view_address", map({{"section_index", 1.0}})}}))},
        {"force as integer", map({{"force_host_viewstate", 1}})},
    };
    for (const auto& [what, input] : refused) {
        EXPECT_THROW(device(input), msgpack::type_error) << what;
    }
}

TEST_F(ViewState, IdsMatchKeysNamesAndTextsOnlyWithARegistry)
{
    // An id is the name's place in this list, counted from 0: view_address is 0, section_index is
    // 3 and "Filter" is 8. Reordering the names would change the meaning of the numbers below.
    const auto registry = registry_of({"view_address", "force_host_viewstate", "vts2_view_address", "section_index",
                                       "vts1_layout", "vts2_layout", "section_name", "parameters", "Filter"});
    // Reads as view_address holding vts2_view_address with section_index 1, and
    // force_host_viewstate true.
    const auto by_id = map({{0, map({{2, map({{3, 1}})}})}, {1, true}});

    EXPECT_EQ(device(by_id, registry.get()), (parameter_page_device_owned_viewstate{vts2_view_address{
                                                                                        std::nullopt, 1, 0},
                                                                                    true}));
    // Warnings give the name of the missing key, even though the input was keyed by ids.
    EXPECT_EQ(log.lines(), (lines{missing + "group_index", missing + "parameter_index"}));
    // The next comparison covers the whole log, so the two lines above must go first.
    log.clear();

    // Without a registry the numbers match no key. Each is reported as unexpected, both names are
    // reported as missing, and the defaults come back.
    EXPECT_EQ(device(map({{0, 1}, {1, true}})), parameter_page_device_owned_viewstate{});
    EXPECT_EQ(log.lines(), (lines{unexpected + "0", unexpected + "1", missing + "view_address",
                                  missing + "force_host_viewstate"}));

    // The registry resolves values as well as keys: the section's name is given as id 8 and read
    // as "Filter".
    const auto section_by_id = map({{4, array({array({map({{6, 8}, {7, array({})}})})})}, {5, nullptr}});
    EXPECT_EQ(host(section_by_id, registry.get()).vts1_layout->at(0).at(0).section_name, "Filter");
}

}  // namespace
