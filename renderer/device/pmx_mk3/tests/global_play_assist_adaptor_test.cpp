/*
 * Exercises global_play_assist_adaptor between the shared play assist model and a device-side
 * observer. client listens to the model directly and counts, while device listens through an
 * adaptor and records the host model it can read during each call. Changes of the model reach
 * both, the adaptor's own notifications reach device alone, and an adaptor that is destroyed takes
 * its observer with it.
 */
#include "device/pmx_mk3/global_play_assist_adaptor.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

// What the device's observer saw of the model each time it was told.
class seeing_observer final : public abstract_global_play_assist_model::observer {
public:
    void model_changed(const abstract_global_play_assist_model& model) override
    {
        // Read inside the callback, so a notification sent before the new host was stored would
        // show up as a wrong entry.
        hosts.push_back(model.data().host_model);
    }
    std::vector<std::shared_ptr<models::fluxplay_model>> hosts;
};

class counting_client final : public models::global_play_assist_model::observer {
public:
    void model_changed(const models::global_play_assist_data& /*data*/) override { ++told; }
    int told = 0;
};

class GlobalPlayAssistAdaptor : public ::testing::Test {
protected:
    void SetUp() override { model->add_observer(client); }

    std::shared_ptr<models::global_play_assist_model> model =
        std::make_shared<models::global_play_assist_model>(std::make_shared<models::fluxplay_engine_model>());
    std::shared_ptr<counting_client> client = std::make_shared<counting_client>();
    std::shared_ptr<seeing_observer> device = std::make_shared<seeing_observer>();
    std::shared_ptr<models::fluxplay_model> host = std::make_shared<models::fluxplay_model>();
};

TEST_F(GlobalPlayAssistAdaptor, TheModelsChangesReachTheDeviceAndItsOwnNotificationNoClient)
{
    global_play_assist_adaptor adaptor(model);
    adaptor.add_observer(device);
    adaptor.add_observer(device);
    model->set_host_fluxplay_model(host);
    // The observer was added twice, yet one change gives one entry; the assertion also guards the
    // back() that follows.
    ASSERT_EQ(device->hosts.size(), 1U);
    EXPECT_EQ(device->hosts.back(), host);
    EXPECT_EQ(&adaptor.data(), &model->data());

    adaptor.notify_model_changed();
    EXPECT_EQ(device->hosts.size(), 2U);
    // The one count comes from set_host_fluxplay_model; the adaptor's notification adds an entry
    // for the device but none here.
    EXPECT_EQ(client->told, 1);

    adaptor.remove_observer(device);
    // Both sources are tried after the removal, a change of the model and the adaptor's own call,
    // and neither may add a third entry.
    model->set_host_fluxplay_model(nullptr);
    adaptor.notify_model_changed();
    EXPECT_EQ(device->hosts.size(), 2U);
}

TEST_F(GlobalPlayAssistAdaptor, AGoneAdaptorLeavesNothingInTheModel)
{
    {
        global_play_assist_adaptor adaptor(model);
        adaptor.add_observer(device);
    }
    model->notify_model_changed();
    EXPECT_TRUE(device->hosts.empty());
    // The client still hears the model, so the device's silence comes from the adaptor being gone
    // and not from a model that tells no one.
    EXPECT_EQ(client->told, 1);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
