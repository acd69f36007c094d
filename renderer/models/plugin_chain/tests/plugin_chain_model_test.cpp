/*
 * Checks the chain's yes-or-no questions against a table of list sizes and indexes, and the
 * delivery of notifications to the model's single observer. The table includes indexes outside the
 * list, since those are stored as they come. The model tests change the data first and then call a
 * notify method, because writing through data() tells nobody.
 */
#include "models/plugin_chain/plugin_chain_model.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace vq::odr::models;

// One value sets all four permissions, so differences between rows with the same value come from
// the index and the list size alone.
plugin_chain_model_data chain_of(std::size_t count, std::int32_t current, bool allowed)
{
    plugin_chain_model_data chain;
    for (std::size_t i = 0; i < count; ++i) {
        plugin_chain_entry entry;
        entry.can_bypass = entry.can_remove = entry.can_move_forward = entry.can_move_backward = allowed;
        chain.plugins.push_back(entry);
    }
    chain.current_plugin_index = current;
    return chain;
}

TEST(PluginChainPredicates, FollowTheIndexWithSignedComparisonsAndTheCurrentPluginsFlags)
{
    struct row {
        const char* what;
        std::size_t count;
        std::int32_t current;
        bool allowed;
        // has_plugins, has_previous, has_next, forward, backward, remove, bypass
        std::array<bool, 7> expected;
    };
    // Previous means index > 0 and next means index < count - 1, whether or not the index is in
    // the list. Index -1 of three thus has a next plug-in, and index 3 a previous one. For an
    // empty list the bound must be -1; an unsigned count - 1 would wrap and report a next plug-in.
    // Moving also needs a current plug-in, its flag and a neighbour on that side.
    for (const row& r : {
             row{"empty", 0, 0, true, {false, false, false, false, false, false, false}},
             row{"empty, index -1", 0, -1, true, {false, false, false, false, false, false, false}},
             row{"index -1", 3, -1, true, {true, false, true, false, false, false, false}},
             row{"first", 3, 0, true, {true, false, true, true, false, true, true}},
             row{"middle", 3, 1, true, {true, true, true, true, true, true, true}},
             row{"last", 3, 2, true, {true, true, false, false, true, true, true}},
             row{"middle, nothing allowed", 3, 1, false, {true, true, true, false, false, false, false}},
             row{"past the end", 3, 3, true, {true, true, false, false, false, false, false}},
             row{"the only plug-in", 1, 0, true, {true, false, false, false, false, true, true}},
         }) {
        const auto chain = chain_of(r.count, r.current, r.allowed);
        const std::array<bool, 7> actual{chain.has_plugins(),          chain.has_previous_plugin(),
                                         chain.has_next_plugin(),      chain.can_move_current_forward(),
                                         chain.can_move_current_backward(), chain.can_remove_current(),
                                         chain.can_bypass_current()};
        EXPECT_EQ(actual, r.expected) << r.what;
    }
}

class index_observer : public plugin_chain_model::observer {
public:
    void model_changed(const plugin_chain_model& model) override { models.push_back(&model); }
    void current_plugin_index_changed(std::int32_t index) override { indexes.push_back(index); }
    std::vector<const plugin_chain_model*> models;
    std::vector<std::int32_t> indexes;
};

TEST(PluginChainModel, TellsItsOneObserverAndReleasesTheOneItReplaces)
{
    plugin_chain_model model;
    // Notifying without an observer must do nothing.
    model.notify_model_changed();

    auto first = std::make_shared<index_observer>();
    model.set_observer(first);
    model.data().current_plugin_index = -1;
    model.notify_current_plugin_index_changed();
    model.notify_model_changed();
    EXPECT_EQ(first->indexes, std::vector<std::int32_t>{-1});
    EXPECT_EQ(first->models, std::vector<const plugin_chain_model*>{&model});

    auto second = std::make_shared<index_observer>();
    model.set_observer(second);
    // Only the test's own pointer is left, so the model kept no share in the observer it replaced.
    EXPECT_EQ(first.use_count(), 1);
    model.notify_model_changed();
    EXPECT_EQ(first->models.size(), 1U);
    EXPECT_EQ(second->models.size(), 1U);
}

}  // namespace
