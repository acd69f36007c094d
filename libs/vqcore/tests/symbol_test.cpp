/*
 * Exercises interning through the public symbol type: equality and stored hashes, copied against
 * borrowed text, shared chains, growth, concurrent insertion and printing. The table is shared by
 * the whole process, so entries made by one test remain for the next, and tests that depend on the
 * first insertion use texts of their own. A counting memory resource, installed before the tests
 * run, lets the growth test see the table ask for more memory.
 */
#include "vqcore/symbol.hpp"

#include "vqcore/cityhash32.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <memory>
#include <memory_resource>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::string_view_literals;

// Counts the blocks the symbol table takes from the default resource. It is
// installed during static initialisation, before the table is first used.
class counting_resource : public std::pmr::memory_resource {
public:
    std::atomic<int> allocations{0};

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        ++allocations;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const memory_resource& other) const noexcept override { return &other == this; }
};

counting_resource& default_counter()
{
    // Built before the table and therefore destroyed after it, so the table can still return its
    // blocks through this resource at exit.
    static counting_resource counter;
    return counter;
}

// The comma expression runs set_default_resource for its effect and yields true. The table reads
// the default resource once, in its constructor, so blocks would go uncounted if this were
// installed later.
[[maybe_unused]] const bool counter_installed =
    (std::pmr::set_default_resource(&default_counter()), true);

TEST(symbol, empty_text_has_one_symbol)
{
    const vq::symbol made_first;
    EXPECT_EQ(vq::symbol(""), made_first);
    EXPECT_EQ(vq::symbol(std::string_view{}), made_first);
    EXPECT_EQ(vq::symbol::from_static_string("", 0), made_first);
    EXPECT_EQ(made_first.view(), "");
    EXPECT_EQ(made_first.hash(), vq::cityhash32("", 0));
}

TEST(symbol, equal_texts_give_equal_symbols_and_different_texts_differ)
{
    EXPECT_EQ(vq::symbol("assets"), vq::symbol(std::string("assets")));
    // Prefixes and bytes after an embedded zero count: comparison uses the length.
    EXPECT_NE(vq::symbol("abc"), vq::symbol("abcd"));
    EXPECT_NE(vq::symbol("ab\0c"sv), vq::symbol("ab\0d"sv));
    EXPECT_NE(vq::symbol("ab\0c"sv), vq::symbol("ab"));
    EXPECT_EQ(vq::symbol("ab\0c"sv).view(), "ab\0c"sv);
    EXPECT_EQ(vq::symbol("abcd").hash(), vq::cityhash32("abcd"));
}

TEST(symbol, copied_text_outlives_the_callers_buffer)
{
    const std::string long_text(100, 'x');
    auto buffer = std::make_unique<std::string>("copied and then freed: " + long_text);
    const vq::symbol copied(*buffer);
    // Six bytes fit inside the entry, while the 123 bytes above need a block of their own, so both
    // ways of storing a copy are tested.
    const vq::symbol short_copy(std::string_view(*buffer).substr(0, 6));
    buffer.reset();
    EXPECT_EQ(copied.view(), "copied and then freed: " + long_text);
    EXPECT_EQ(short_copy.view(), "copied");
}

TEST(symbol, static_text_is_borrowed_and_first_insert_decides_the_form)
{
    static constexpr char literal[] = "borrowed literal text";
    const auto borrowed = vq::symbol::from_static_string(literal, sizeof literal - 1);
    // Equal addresses, not just equal text, show that no copy was made.
    EXPECT_EQ(borrowed.view().data(), literal);
    // A copy asked for later gets the borrowed entry.
    EXPECT_EQ(vq::symbol(std::string(literal)).view().data(), literal);

    // A literal interned after an equal copied text gets the copy's entry.
    const vq::symbol copied(std::string("copied before literal"));
    static constexpr char later[] = "copied before literal";
    const auto same = vq::symbol::from_static_string(later, sizeof later - 1);
    EXPECT_EQ(same, copied);
    EXPECT_NE(same.view().data(), later);
}

TEST(symbol, texts_sharing_a_bucket_stay_distinct)
{
    // Collect texts whose hashes share the low 12 bits (one chain).
    std::map<std::uint32_t, std::vector<std::string>> by_bucket;
    std::vector<std::string>* chain = nullptr;
    // With 4096 buckets, 20480 texts could fill each with five, so text 20481 at the latest gives
    // some bucket its sixth and ends the loop.
    for (int i = 0; chain == nullptr; ++i) {
        auto text = "collide-" + std::to_string(i);
        // 4095 repeats the table's bucket_count - 1; if that changed, these texts might no longer
        // share a chain.
        auto& texts = by_bucket[vq::cityhash32(text) & 4095];
        texts.push_back(std::move(text));
        if (texts.size() == 6) {
            chain = &texts;
        }
    }
    std::vector<vq::symbol> symbols;
    for (const auto& text : *chain) {
        symbols.emplace_back(text);
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        EXPECT_EQ(symbols[i].view(), (*chain)[i]);
        EXPECT_EQ(vq::symbol((*chain)[i]), symbols[i]);
        for (std::size_t j = i + 1; j < symbols.size(); ++j) {
            EXPECT_NE(symbols[i], symbols[j]);
        }
    }
}

TEST(symbol, ten_thousand_texts_grow_the_table_and_keep_their_entries)
{
    const vq::symbol first("growth-first");
    // The 12 bytes lie inside the entry, so an unchanged address later shows that the entry itself
    // has not moved.
    const auto* first_text = first.view().data();
    const int blocks_before = default_counter().allocations.load();

    std::vector<vq::symbol> symbols;
    for (int i = 0; i < 10000; ++i) {
        // Even numbers give text over 15 bytes, which needs a block outside the entry; odd ones
        // have at most 11 bytes and stay within it.
        symbols.emplace_back("growth-" + std::to_string(i) + (i % 2 == 0 ? "-with-a-longer-tail" : ""));
    }

    // 10,000 entries of 64 bytes cannot fit the static first block.
    EXPECT_GT(default_counter().allocations.load(), blocks_before);
    EXPECT_EQ(vq::symbol("growth-first"), first);
    EXPECT_EQ(first.view().data(), first_text);
    // The odd step of 997 alternates between the long and short forms, sampling 11 texts from 0 to
    // 9970.
    for (int i = 0; i < 10000; i += 997) {
        const auto text = "growth-" + std::to_string(i) + (i % 2 == 0 ? "-with-a-longer-tail" : "");
        EXPECT_EQ(symbols[i].view(), text);
        EXPECT_EQ(vq::symbol(text), symbols[i]);
    }
}

TEST(symbol, threads_interning_the_same_new_text_get_one_entry)
{
    constexpr int thread_count = 16;
    for (int round = 0; round < 20; ++round) {
        const auto text = "race-" + std::to_string(round);
        // The latch holds each thread until all 16 have arrived, so the insertions compete for the
        // same new text.
        std::latch start(thread_count);
        std::vector<vq::symbol> results(thread_count);
        std::vector<std::jthread> threads;
        for (int t = 0; t < thread_count; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                results[t] = vq::symbol(text);
            });
        }
        // Destroying a jthread joins it, so all results are written before they are read.
        threads.clear();
        for (const auto& result : results) {
            EXPECT_EQ(result, results.front());
        }
        EXPECT_EQ(results.front().view(), text);
    }
}

TEST(symbol, prints_as_its_text)
{
    const vq::symbol s("control_id");
    std::ostringstream stream;
    stream << s;
    EXPECT_EQ(stream.str(), "control_id");
    EXPECT_EQ(fmt::format("[{}] [{:>12}]", s, s), "[control_id] [  control_id]");
}

}  // namespace
