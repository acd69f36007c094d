/*
 * Feeds chain text to parse_plugin_chain and chunks to plugin_chain_reassembler, and checks the
 * entries that come out. The text is a run of items split by NUL bytes, each a JSON object or a
 * plain name, and an empty item ends it. Objects without a usable name or child list become an
 * "INVALID" entry. The limits on nesting depth, entry count and buffered bytes are overrun on
 * purpose, to show what is kept and what is dropped. A log_capture has to exist before the calls
 * whose lines it checks.
 */
#include "dawcontrol/generic_daw/plugin_chain_text.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace vq::generic_daw;
using vq::odr::models::daw_plugin_object;
using vq::odr::models::entry_name;

std::vector<std::uint8_t> bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::vector<std::string> top_names(const parsed_plugin_chain& chain)
{
    std::vector<std::string> names;
    for (const auto& entry : chain.entries) {
        names.push_back(entry_name(entry));
    }
    return names;
}

TEST(PluginChainText, ParsesObjectsPlainNamesAndFallbacksUpToTheEmptyItem)
{
    using namespace std::string_literals;
    // The object {"n":} is closed but malformed and turns into the fallback, while {"n": lacks its
    // closing brace and is kept as a plain name. Two NULs in a row make the empty item, so
    // "Ignored" adds no entry. The count of 8 is the six top-level entries plus the rack's two
    // children.
    const auto chain = parse_plugin_chain(
        bytes(R"({"n":"Rack","c":[{"n":"EQ"},"Gate"]})"s + '\0' + "Delay" + '\0' + R"({"x":1})" + '\0' +
              R"({"n":"Bad","c":5})" + '\0' + R"({"n":})" + '\0' + R"({"n":)" + '\0' + '\0' + "Ignored"));
    EXPECT_EQ(top_names(chain),
              (std::vector<std::string>{"Rack", "Delay", "INVALID", "INVALID", "INVALID", R"({"n":)"}));
    EXPECT_EQ(chain.count, 8u);
    const auto& rack = std::get<daw_plugin_object>(chain.entries[0]);
    EXPECT_FALSE(rack.is_leaf);
    ASSERT_EQ(rack.children.size(), 2u);
    EXPECT_TRUE(std::get<daw_plugin_object>(rack.children[0]).is_leaf);
    EXPECT_EQ(std::get<std::string>(rack.children[1]), "Gate");
    EXPECT_TRUE(std::holds_alternative<std::string>(chain.entries[1]));
}

TEST(PluginChainText, CapsTheNestingDepthWithTheFallbackEntry)
{
    std::string text;
    // Forty levels have to exceed max_plugin_chain_depth, or the loop below would reach "Deep",
    // which has no child, and at(0) would throw.
    for (int i = 0; i < 40; ++i) {
        text += R"({"n":"L","c":[)";
    }
    text += R"({"n":"Deep"})";
    for (int i = 0; i < 40; ++i) {
        text += "]}";
    }
    const auto chain = parse_plugin_chain(bytes(text));
    const auto* level = &std::get<daw_plugin_object>(chain.entries[0]);
    std::size_t depth = 1;
    while (std::holds_alternative<daw_plugin_object>(level->children.at(0))) {
        level = &std::get<daw_plugin_object>(level->children[0]);
        ++depth;
    }
    EXPECT_EQ(depth, max_plugin_chain_depth);
    EXPECT_EQ(std::get<std::string>(level->children[0]), "INVALID");
    // Each kept level counts once, and the fallback that stands in for the rest counts once more.
    EXPECT_EQ(chain.count, max_plugin_chain_depth + 1);
}

TEST(PluginChainText, JoinsChunksAndRestartsAtChunkZeroAfterOneOutOfOrder)
{
    plugin_chain_reassembler chunks;
    EXPECT_FALSE(chunks.add_chunk(3, 0, bytes("Co")));
    EXPECT_FALSE(chunks.add_chunk(3, 1, bytes("mp")));
    // The length 3 is passed because a string built from the literal alone would stop at its
    // leading NUL. That NUL ends the name "Comp", which itself spans chunks 0 and 1.
    const auto chain = chunks.add_chunk(3, 2, bytes(std::string{"\0Eq", 3}));
    ASSERT_TRUE(chain);
    EXPECT_EQ(top_names(*chain), (std::vector<std::string>{"Comp", "Eq"}));

    vq::testing::log_capture log;
    // "Lost" is accepted as chunk 0, so chunk 1 is expected next. Chunk 2 breaks the order, which
    // discards the buffered text and sets the expected index back to 0, as the second log line
    // shows.
    EXPECT_FALSE(chunks.add_chunk(2, 0, bytes("Lost")));
    EXPECT_FALSE(chunks.add_chunk(3, 2, bytes("x")));
    EXPECT_FALSE(chunks.add_chunk(2, 1, bytes("y")));  // still not chunk 0: dropped
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "error: Error: Received plugin chain chunk out of order. Expected chunk index: 1, but got: 2",
                  "error: Error: Received plugin chain chunk out of order. Expected chunk index: 0, but got: 1"}));

    // A chunk 0 is accepted straight after the errors, and the resulting "AB" holds no trace of
    // "Lost".
    EXPECT_FALSE(chunks.add_chunk(2, 0, bytes("A")));
    const auto restarted = chunks.add_chunk(2, 1, bytes("B"));
    ASSERT_TRUE(restarted);
    EXPECT_EQ(top_names(*restarted), (std::vector<std::string>{"AB"}));
}

TEST(PluginChainText, DropsAChainPastTheBufferBound)
{
    plugin_chain_reassembler chunks;
    // This chunk alone is as long as the bound, so a single further byte goes over it. If the
    // chain were kept, chunk 2 of 3 would complete it and return a value.
    const std::vector<std::uint8_t> big(plugin_chain_reassembler::max_plugin_chain_bytes, 'a');
    vq::testing::log_capture log;
    EXPECT_FALSE(chunks.add_chunk(3, 0, big));
    EXPECT_FALSE(chunks.add_chunk(3, 1, bytes("b")));
    EXPECT_FALSE(chunks.add_chunk(3, 2, bytes("c")));  // the chain was dropped, chunk 2 is out of order
}

// Nested arrays as deep as the item is long, in every place the chain text
// has room for one: walking or printing them recursed once per level.
TEST(PluginChainText, DropsJsonNestedPastTheBoundWithOneErrorLine)
{
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    struct item_case {
        std::string text;
        std::string name;
    };
    // The deep value sits in a child, in a member that gives no entry, and in the name itself.
    // Only the last costs the item its name. "Tail" shows that the next item is still parsed.
    for (const auto& [text, name] : std::vector<item_case>{
             {R"({"n":"Rack","c":[)" + deep + "]}", "Rack"},
             {R"({"n":"Rack","x":)" + deep + "}", "Rack"},
             {R"({"n":)" + deep + "}", "INVALID"},
         }) {
        vq::testing::log_capture log;
        const auto chain = parse_plugin_chain(bytes(text + '\0' + "Tail"));
        EXPECT_EQ(top_names(chain), (std::vector<std::string>{name, "Tail"}));
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"error: parse_plugin_chain: an item nests JSON deeper "
                                                         "than 64 levels; the deeper values are dropped"}));
    }
}

// A wide chain keeps its first entries of all levels, each at its path, and
// says once that it dropped the rest.
TEST(PluginChainText, KeepsTheFirstEntriesOfAWideChainWithOneErrorLine)
{
    const auto items = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += std::to_string(i) + '\0';
        }
        return text;
    };
    // After "Head" and the rack, room for 511 plug-ins with one child each.
    std::string rack = R"({"n":"Rack","c":[)";
    for (int i = 0; i < 2000; ++i) {
        rack += (i == 0 ? "" : ",") + std::string(R"({"n":"P","c":["x"]})");
    }
    rack += "]}";
    const std::string dropped =
        "error: parse_plugin_chain: the chain holds more than 1024 entries; the entries after them are dropped";
    struct chain_case {
        std::string text;
        std::size_t top_level;
        std::vector<std::string> lines;
    };
    // In the third row 2 + 511 * 2 = 1024 entries fill the limit inside the rack, so "Tail" is
    // dropped and two top-level entries remain. The second row meets the limit exactly and logs
    // nothing.
    for (const auto& [text, top_level, lines] : std::vector<chain_case>{
             {items(124'001), max_plugin_chain_entries, {dropped}},
             {items(1024), 1024, {}},
             {"Head" + std::string(1, '\0') + rack + '\0' + "Tail", 2, {dropped}},
         }) {
        vq::testing::log_capture log;
        const auto chain = parse_plugin_chain(bytes(text));
        EXPECT_EQ(chain.count, max_plugin_chain_entries);
        ASSERT_EQ(chain.entries.size(), top_level);
        EXPECT_EQ(log.lines(), lines);
        if (top_level == 2) {
            const auto& kept = std::get<daw_plugin_object>(chain.entries[1]).children;
            ASSERT_EQ(kept.size(), 511u);
            // The last kept plug-in still has its child, so entries are counted depth first; level
            // by level, the limit would have been used up by plug-ins without children.
            EXPECT_EQ(entry_name(std::get<daw_plugin_object>(kept.back()).children.at(0)), "x");
        } else {
            EXPECT_EQ(entry_name(chain.entries.back()), std::to_string(top_level - 1));
        }
    }
}

// Long arrays of objects and objects of many members, as a DAW may send them
// within the reassembly's bytes: the parse is linear (one that looked over
// its parent after each object took seconds for these). An array keeps only
// what the walk reads of it, and what it drops still counts for the item's
// syntax.
TEST(PluginChainText, LongArraysAndManyMembersAreReadInOnePass)
{
    const auto repeated = [](int count, const std::string& each) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += (i == 0 ? "" : ",") + each;
        }
        return text;
    };
    std::string members;
    for (int i = 0; i < 23'000; ++i) {
        members += (i == 0 ? "\"" : ",\"") + std::to_string(i) + "\":{}";
    }
    struct item_case {
        std::string text;
        std::string name;
        std::size_t children;
    };
    // In the first row, children without a name turn the whole item into the fallback. In the
    // third, the name follows the array, and the rack plus 1023 children make 1024 entries. In the
    // fourth, the syntax error comes after more children than the chain can keep, yet it still
    // spoils the item.
    for (const auto& [text, name, children] : std::vector<item_case>{
             {R"({"n":"Rack","c":[)" + repeated(80'000, "{}") + "]}", "INVALID", 0},
             {R"({"n":"Rack",)" + members + "}", "Rack", 0},
             {R"({"c":[)" + repeated(80'000, R"("x")") + R"(],"n":"Rack"})", "Rack", 1023},
             {R"({"n":"Rack","c":[)" + repeated(5'000, R"("x")") + R"(,{"n":}]})", "INVALID", 0},
         }) {
        vq::testing::log_capture log;
        const auto started = std::chrono::steady_clock::now();
        const auto chain = parse_plugin_chain(bytes(text));
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, std::chrono::seconds(3)) << text.size() << " bytes";
        ASSERT_EQ(top_names(chain), std::vector<std::string>{name}) << text.size() << " bytes";
        if (const auto* rack = std::get_if<daw_plugin_object>(&chain.entries[0])) {
            EXPECT_EQ(rack->children.size(), children);
        }
    }
}

TEST(PluginChainText, NamesChildrenThatAreNotObjectsByTheirTextAndArraysByTheFallback)
{
    // Scalars are named by their JSON text. The array [1,[2]] becomes one entry and its elements
    // aren't counted, so the count is the rack plus five.
    const auto chain = parse_plugin_chain(bytes(R"({"n":"Rack","c":["Gate",5,true,null,[1,[2]]]})"));
    const auto& rack = std::get<daw_plugin_object>(chain.entries.at(0));
    std::vector<std::string> names;
    for (const auto& child : rack.children) {
        names.push_back(entry_name(child));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Gate", "5", "true", "null", "INVALID"}));
    EXPECT_EQ(chain.count, 6u);
}

}  // namespace
