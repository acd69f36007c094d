/*
 * Checks the touch and release actions that the tracker gives for single updates, for a reset and
 * for a mask of touched encoders. The tracker remembers the touched parameters between calls, so
 * the steps build on each other and their order matters.
 */
#include "clients/instance/touched_erp_tracker.hpp"

#include "clients/instance/testing/describe_instance_action.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> described(const touched_erp_tracker::plugin_actions& actions)
{
    std::vector<std::string> texts;
    for (const auto& action : actions) {
        texts.push_back(testing::describe_plugin_action(action));
    }
    return texts;
}

TEST(TouchedErpTracker, AResetReleasesInAscendingIdOrderAndAResolveTouchesTheTouchedEncodersParameters)
{
    touched_erp_tracker tracker;
    EXPECT_EQ(testing::describe_plugin_action(tracker.update(parameter_id(30), true)),
              R"({"plugin_parameter_erp_touched":[30,true]})");
    tracker.update(parameter_id(10), true);
    tracker.update(parameter_id(20), true);
    tracker.update(parameter_id(20), false);
    // Of 30, 10 and 20 the last was already released, so it gets no second release.
    EXPECT_THAT(described(tracker.reset()), ElementsAre(R"({"plugin_parameter_erp_touched":[10,false]})",
                                                        R"({"plugin_parameter_erp_touched":[30,false]})"));
    EXPECT_THAT(tracker.reset(), IsEmpty());

    // Encoders 1, 3 and 8 touched; encoder 3 has no parameter.
    const auto resolved = tracker.resolve(0b1000'0101U, [](std::size_t erp) -> std::optional<parameter_id> {
        if (erp == 2) {
            return std::nullopt;
        }
        return parameter_id(static_cast<std::uint32_t>(100 - erp));
    });
    EXPECT_THAT(described(resolved), ElementsAre(R"({"plugin_parameter_erp_touched":[100,true]})",
                                                 R"({"plugin_parameter_erp_touched":[93,true]})"));
    // The actions came in encoder order, 100 - 0 and then 100 - 7, but the remembered parameters
    // are sorted by id.
    EXPECT_THAT(tracker.touched(), ElementsAre(parameter_id(93), parameter_id(100)));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
