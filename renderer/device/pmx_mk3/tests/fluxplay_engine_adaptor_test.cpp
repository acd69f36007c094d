/*
 * Exercises fluxplay_engine_adaptor as the link between a shared engine model and a device-side
 * observer. The fixture registers saver on the model itself, while the tests put screen behind an
 * adaptor, so comparing the two logs shows where a notification came from and how far it went. A
 * change told by the model reaches both logs; one told by the adaptor reaches screen alone.
 */
#include "device/pmx_mk3/fluxplay_engine_adaptor.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

// Logs each notification it hears, by part.
class logging_observer final : public models::fluxplay_engine_model::observer {
public:
    void model_changed(const models::fluxplay_engine_model_data& /*data*/) override { heard.emplace_back("model"); }
    void scale_changed(const models::fluxplay_engine_model_data& /*data*/) override { heard.emplace_back("scale"); }
    void midi_configuration_changed(const models::fluxplay_engine_model_data& /*data*/) override
    {
        heard.emplace_back("midi");
    }
    std::vector<std::string> heard;
};

class FluxplayEngineAdaptor : public ::testing::Test {
protected:
    void SetUp() override { model->add_observer(saver); }

    std::shared_ptr<models::fluxplay_engine_model> model = std::make_shared<models::fluxplay_engine_model>();
    // Stands for the model's other observers: the saver, the engines.
    std::shared_ptr<logging_observer> saver = std::make_shared<logging_observer>();
    std::shared_ptr<logging_observer> screen = std::make_shared<logging_observer>();
};

TEST_F(FluxplayEngineAdaptor, TheModelsPartsReachTheDeviceAndItsOwnNotificationsNoOtherObserver)
{
    fluxplay_engine_adaptor adaptor(model);
    adaptor.add_observer(screen);
    // Adding the same observer again must not double its notifications: the three calls below give
    // three entries in its log, not six.
    adaptor.add_observer(screen);
    model->notify_scale_changed();
    adaptor.notify_model_changed();
    adaptor.notify_midi_configuration_changed();
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"scale", "model", "midi"}));
    EXPECT_EQ(saver->heard, (std::vector<std::string>{"scale"}));
    // Comparing addresses shows that the adaptor hands out the model's own data and not a copy
    // that could go stale.
    EXPECT_EQ(&adaptor.data(), &model->data());

    adaptor.remove_observer(screen);
    // After the removal neither source may reach screen, so its log stays at the three entries
    // from above.
    model->notify_model_changed();
    adaptor.notify_model_changed();
    EXPECT_EQ(screen->heard.size(), 3U);
}

TEST_F(FluxplayEngineAdaptor, TheEngineModeIsKeptBesideTheEnginesSettings)
{
    fluxplay_engine_adaptor adaptor(model);
    // A copy taken by value, so the comparison at the end would show any setting that set_mode
    // changed in the model.
    const models::fluxplay_engine_model_data before = model->data();
    EXPECT_EQ(adaptor.mode(), abstract_fluxplay_engine_model::engine_mode::standalone);
    adaptor.set_mode(abstract_fluxplay_engine_model::engine_mode::host);
    EXPECT_EQ(adaptor.mode(), abstract_fluxplay_engine_model::engine_mode::host);
    EXPECT_EQ(model->data(), before);
}

TEST_F(FluxplayEngineAdaptor, AFullModelRefusesTheObserverAndAGoneAdaptorLeavesNothing)
{
    std::vector<std::shared_ptr<logging_observer>> others;
    // saver already holds one place, so the loop stops at max_observers - 1 others and leaves the
    // model exactly full.
    while (others.size() + 1 < models::fluxplay_engine_model::max_observers) {
        others.push_back(std::make_shared<logging_observer>());
        model->add_observer(others.back());
    }
    {
        // Building an adaptor on a full model does not fail; only adding an observer to it does.
        fluxplay_engine_adaptor adaptor(model);
        EXPECT_ANY_THROW(adaptor.add_observer(screen));
        // The refused observer must not stay behind in the adaptor either, so its own notification
        // reaches nobody.
        adaptor.notify_model_changed();
        EXPECT_TRUE(screen->heard.empty());
        // One freed place is enough for the same adaptor to accept screen after the earlier
        // refusal.
        model->remove_observer(others.back());
        adaptor.add_observer(screen);
    }
    model->notify_model_changed();
    EXPECT_TRUE(screen->heard.empty());
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
